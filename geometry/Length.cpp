#include "Length.h"

#include "CheckedReal.h"
#include "MillimetreText.h"
#include "Units.h"

#include <algorithm>

namespace Geometry {

namespace {

using R = CheckedReal;

struct Unit
{
    QStringView name;
    long double (*toMillimetres)(long double);
    // The same as a fraction of whole numbers: millimetres = number × factor ÷ divisor.
    int factor;
    int divisor;
};

const Unit kUnits[] = {
    {u"mm", [](long double v) { return v; }, 1, 1},
    {u"cm", [](long double v) { return (R(v) * R(10)).value(); }, 10, 1},
    {u"in", millimetresFromInches, kTenthMillimetresPerInch, 10},
    {u"pt", millimetresFromPoints, kTenthMillimetresPerInch, 10 * kPointsPerInch},
    {u"texpt", millimetresFromTexPoints, 10 * kTenthMillimetresPerInch, kHundredthTexPointsPerInch},
};

// "mm, cm, in, pt und texpt"
QString unitList()
{
    QStringList names = lengthUnitNames();
    const QString last = names.takeLast();
    return names.join(u", ") + QStringLiteral(" und ") + last;
}

[[noreturn]] void rejectAsNoLength(QStringView text)
{
    throw LengthError(
        QStringLiteral("'%1' ist keine gültige Länge").arg(quotedValue(text.toString())));
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number and the unit as typed.
struct Spelled
{
    QStringView number, unit;
};

Spelled spelled(QStringView text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    // The unit is the run of letters at the end; an exponent's "e" always has digits after it.
    qsizetype unitStart = text.size();
    while (unitStart > 0 && isAsciiLetter(text[unitStart - 1]))
        --unitStart;
    return {text.first(unitStart), text.sliced(unitStart)};
}

const Unit *unitNamed(QStringView name)
{
    for (const Unit &u : kUnits)
        if (name.compare(u.name, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

// Significant digits where a quotient does not end: more than an extended value holds, so the
// text reads back as the value nearest the exact one.
constexpr qsizetype kSignificantDigits = 21;

// A number the millimetre grammar has read, times factor ÷ divisor, in decimal digits: exact
// where the quotient ends, otherwise rounded to kSignificantDigits.
QString exactMillimetreText(QStringView number, int factor, int divisor, QChar separator)
{
    number = number.trimmed();
    qsizetype i = 0;
    const bool negative = !number.isEmpty() && number.front() == u'-';
    if (!number.isEmpty() && (number.front() == u'-' || number.front() == u'+'))
        ++i;
    QString digits; // the value is digits × 10^exponent
    qint64 exponent = 0;
    for (; i < number.size() && isAsciiDigit(number[i]); ++i)
        digits.append(number[i]);
    if (i < number.size() && (number[i] == u'.' || number[i] == u',')) {
        for (++i; i < number.size() && isAsciiDigit(number[i]); ++i, --exponent)
            digits.append(number[i]);
    }
    if (i < number.size() && (number[i] == u'e' || number[i] == u'E')) {
        ++i;
        const bool down = i < number.size() && number[i] == u'-';
        if (i < number.size() && (number[i] == u'-' || number[i] == u'+'))
            ++i;
        // Only a zero, or a number that reads as zero, has an exponent this large.
        constexpr qint64 kFarEnough = qint64(1) << 40;
        qint64 written = 0;
        for (; i < number.size() && isAsciiDigit(number[i]); ++i)
            written = std::min(kFarEnough, written * 10 + (number[i].unicode() - u'0'));
        exponent += down ? -written : written;
    }

    // digits × factor, from the last digit up.
    QString product;
    int carry = 0;
    for (qsizetype d = digits.size() - 1; d >= 0; --d) {
        const int v = (digits[d].unicode() - u'0') * factor + carry;
        product.prepend(QChar(char16_t(u'0' + v % 10)));
        carry = v / 10;
    }
    for (; carry > 0; carry /= 10)
        product.prepend(QChar(char16_t(u'0' + carry % 10)));

    // ÷ divisor, long division, going on past the last digit until it ends or is precise enough.
    QString quotient;
    int remainder = 0;
    for (qsizetype d = 0;
         d < product.size() || (remainder != 0 && quotient.size() < kSignificantDigits); ++d) {
        if (d >= product.size())
            --exponent;
        remainder = remainder * 10 + (d < product.size() ? product[d].unicode() - u'0' : 0);
        const int q = remainder / divisor;
        remainder %= divisor;
        if (!quotient.isEmpty() || q != 0)
            quotient.append(QChar(char16_t(u'0' + q)));
    }
    if (2 * remainder >= divisor && remainder != 0) {
        qsizetype d = quotient.size() - 1;
        for (; d >= 0 && quotient[d] == u'9'; --d)
            quotient[d] = u'0';
        if (d >= 0)
            quotient[d] = QChar(char16_t(quotient[d].unicode() + 1));
        else
            quotient.prepend(u'1');
    }

    if (quotient.isEmpty())
        return negative ? QStringLiteral("-0") : QStringLiteral("0");
    while (quotient.back() == u'0') {
        quotient.chop(1);
        ++exponent;
    }

    // Plain digits while they stay short enough to read, the exponent beyond.
    constexpr qint64 kPlainZeros = 20;
    const qint64 count = quotient.size();
    QString text;
    if (exponent >= 0 && exponent <= kPlainZeros)
        text = quotient + QString(exponent, u'0');
    else if (exponent < 0 && -exponent < count)
        text = quotient.insert(count + exponent, separator);
    else if (exponent < 0 && -exponent - count <= kPlainZeros)
        text = QStringLiteral("0") + separator + QString(-exponent - count, u'0') + quotient;
    else
        text = quotient + u'E' + QString::number(exponent);
    return negative ? u'-' + text : text;
}

} // namespace

long double parseNumber(QStringView text)
{
    const auto exponent =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'e' || c == u'E'; });
    if (std::none_of(text.begin(), exponent, isAsciiDigit))
        throw ConversionError(text.toString());
    QString pointed = text.toString();
    pointed.replace(u',', u'.');
    return parseMillimetre(pointed, u'.');
}

QStringList lengthUnitNames()
{
    QStringList names;
    for (const Unit &u : kUnits)
        names.append(u.name.toString());
    return names;
}

long double parseLength(QStringView text)
{
    const Spelled s = spelled(text);
    long double value = 0;
    try {
        value = parseNumber(s.number);
    } catch (const ConversionError &) {
        rejectAsNoLength(text);
    }
    if (s.unit.isEmpty())
        throw LengthError(QStringLiteral("'%1' hat keine Einheit; möglich sind %2")
                              .arg(quotedValue(text.toString()), unitList()));
    const Unit *unit = unitNamed(s.unit);
    if (!unit)
        throw LengthError(QStringLiteral("Unbekannte Einheit '%1'; möglich sind %2")
                              .arg(quotedValue(s.unit.toString()), unitList()));
    try {
        return unit->toMillimetres(value);
    } catch (const ArithmeticFailure &) {
        rejectAsNoLength(text); // a number in range whose millimetres are not
    }
}

bool hasUnit(QStringView text)
{
    const Spelled s = spelled(text);
    if (s.unit.isEmpty())
        return false;
    try {
        parseNumber(s.number);
        return true;
    } catch (const ConversionError &) {
        return false;
    }
}

QString lengthAsMillimetreText(QStringView text, QChar decimalSeparator)
{
    parseLength(text);
    const Spelled s = spelled(text);
    const Unit &unit = *unitNamed(s.unit);
    const QString written =
        exactMillimetreText(s.number, unit.factor, unit.divisor, decimalSeparator);
    try {
        parseMillimetre(written, decimalSeparator);
    } catch (const ConversionError &) {
        rejectAsNoLength(text); // exactly, just beyond the range the rounded value stays in
    }
    return written;
}

} // namespace Geometry
