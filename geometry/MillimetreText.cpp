#include "MillimetreText.h"

#include <QLocale>
#include <QVarLengthArray>

#include "DecimalExpansion.h"
#include "Failure.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <locale.h>

namespace Geometry {

namespace {

constexpr int kPrecision = 8;
constexpr int kDecimals = 2;

// Digits kept after rounding; digit i stands at the decimal position exponent - i.
struct Rounded
{
    std::array<char, kPrecision + 1> digits{};
    int count = 0;
    int exponent = 0;

    char digitAt(int position) const
    {
        const int i = exponent - position;
        return (i >= 0 && i < count) ? digits[i] : '0';
    }
};

// Half away from zero at the lowest position that the fixed form keeps: the second
// decimal, or fewer decimals once the integer part takes more of the eight digits.
Rounded roundForDisplay(const DecimalExpansion &e)
{
    const int integerDigits = e.exponent + 1;
    const int lowestPosition =
        integerDigits > kPrecision - kDecimals ? integerDigits - kPrecision : -kDecimals;
    const int keep = e.exponent - lowestPosition + 1;
    Rounded r;
    r.exponent = e.exponent;
    if (keep < 0)
        return r; // nothing reaches the kept positions: zero
    r.count = keep;
    for (int i = 0; i < keep; ++i)
        r.digits[i] = e.digits[i];
    if (e.digits[keep] < '5')
        return r;
    int i = keep - 1;
    for (; i >= 0 && r.digits[i] == '9'; --i)
        r.digits[i] = '0';
    if (i >= 0) {
        ++r.digits[i];
        return r;
    }
    // Carried past the first digit: one digit more, one position higher.
    for (int j = r.count; j > 0; --j)
        r.digits[j] = r.digits[j - 1];
    r.digits[0] = '1';
    ++r.count;
    ++r.exponent;
    return r;
}

bool isZero(const Rounded &r)
{
    for (int i = 0; i < r.count; ++i)
        if (r.digits[i] != '0')
            return false;
    return true;
}

// Room for a sign, eight integer digits, separator and two decimals, or the general form.
using TextBuffer = QVarLengthArray<QChar, 24>;

void appendGeneralForm(TextBuffer &out, const Rounded &r, QChar separator)
{
    int last = std::min(r.count, kPrecision) - 1;
    while (last > 0 && r.digits[last] == '0')
        --last;
    out.append(QLatin1Char(r.digits[0]));
    if (last > 0) {
        out.append(separator);
        for (int i = 1; i <= last; ++i)
            out.append(QLatin1Char(r.digits[i]));
    }
    out.append(QLatin1Char('E'));
    char exponent[8];
    const char *const end = std::to_chars(exponent, std::end(exponent), r.exponent).ptr;
    for (const char *c = exponent; c != end; ++c)
        out.append(QLatin1Char(*c));
}

void appendFixedForm(TextBuffer &out, const Rounded &r, QChar separator)
{
    for (int position = std::max(r.exponent, 0); position >= 0; --position)
        out.append(QLatin1Char(r.digitAt(position)));
    out.append(separator);
    for (int position = -1; position >= -kDecimals; --position)
        out.append(QLatin1Char(r.digitAt(position)));
}

locale_t cNumericLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QChar localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

QString millimetreText(long double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const Rounded r = roundForDisplay(expandDecimal(std::fabs(value)));
    TextBuffer out;
    if (value < 0 && !isZero(r))
        out.append(QLatin1Char('-'));
    if (r.exponent + 1 > kPrecision)
        appendGeneralForm(out, r, decimalSeparator);
    else
        appendFixedForm(out, r, decimalSeparator);
    return QString(out.constData(), out.size());
}

QString millimetreText(long double value)
{
    return millimetreText(value, localeDecimalSeparator());
}

QString millimetreTextWithUnit(long double value, QChar decimalSeparator)
{
    return millimetreText(value, decimalSeparator).append(kMillimetreUnit);
}

QString millimetreTextWithUnit(long double value)
{
    return millimetreText(value).append(kMillimetreUnit);
}

long double parseMillimetre(QStringView text, QChar decimalSeparator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    QVarLengthArray<char, 64> c; // the same number in the C locale's spelling
    const auto takeDigits = [&] {
        const qsizetype start = i;
        for (; i < n && isDigit(text[i]); ++i)
            c.append(char(text[i].unicode()));
        return i - start;
    };
    const auto takeSign = [&] {
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            c.append(char(text[i++].unicode()));
    };

    while (i < n && text[i] == u' ')
        ++i;
    takeSign();
    const qsizetype integerDigits = takeDigits();
    bool hasMantissa = integerDigits > 0;
    if (i < n && text[i] == decimalSeparator) {
        if (integerDigits == 0)
            c.append('0'); // "," and ",5" read as 0, and 0.5
        c.append('.');
        ++i;
        takeDigits();
        hasMantissa = true;
    }
    bool valid = hasMantissa;
    if (valid && i < n && (text[i] == u'e' || text[i] == u'E')) {
        c.append('e');
        ++i;
        takeSign();
        valid = takeDigits() > 0;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (!valid || i != n)
        throw ConversionError(text.toString());

    c.append('\0');
    // The C locale given explicitly, never the process's. std::from_chars would do as well
    // but for subnormal results, which g++ 12's leaves out as out of range.
    const long double value = strtold_l(c.constData(), nullptr, cNumericLocale());
    if (std::isinf(value))
        throw ConversionError(text.toString());
    return value;
}

long double parseMillimetre(QStringView text)
{
    return parseMillimetre(text, localeDecimalSeparator());
}

} // namespace Geometry
