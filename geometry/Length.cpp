#include "Length.h"

#include "CheckedReal.h"
#include "MillimetreText.h"
#include "Units.h"

namespace Geometry {

namespace {

using R = CheckedReal;

struct Unit
{
    QStringView name;
    long double (*toMillimetres)(long double);
};

const Unit kUnits[] = {
    {u"mm", [](long double v) { return v; }},
    {u"cm", [](long double v) { return (R(v) * R(10)).value(); }},
    {u"in", millimetresFromInches},
    {u"pt", millimetresFromPoints},
    {u"texpt", millimetresFromTexPoints},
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

} // namespace

QStringList lengthUnitNames()
{
    QStringList names;
    for (const Unit &u : kUnits)
        names.append(u.name.toString());
    return names;
}

long double parseLength(QStringView text)
{
    QStringView spelled = text;
    while (!spelled.isEmpty() && spelled.back() == u' ')
        spelled.chop(1);
    // The unit is the run of letters at the end; an exponent's "e" always has digits after it.
    qsizetype unitStart = spelled.size();
    while (unitStart > 0 && isAsciiLetter(spelled[unitStart - 1]))
        --unitStart;
    const QStringView number = spelled.first(unitStart);
    const QStringView unitName = spelled.sliced(unitStart);

    QString pointed = number.toString();
    pointed.replace(u',', u'.');
    long double value = 0;
    try {
        value = parseMillimetre(pointed, u'.');
    } catch (const ConversionError &) {
        rejectAsNoLength(text);
    }
    if (unitName.isEmpty())
        throw LengthError(QStringLiteral("'%1' hat keine Einheit; möglich sind %2")
                              .arg(quotedValue(text.toString()), unitList()));
    for (const Unit &u : kUnits) {
        if (unitName.compare(u.name, Qt::CaseInsensitive) != 0)
            continue;
        try {
            return u.toMillimetres(value);
        } catch (const ArithmeticFailure &) {
            rejectAsNoLength(text); // a number in range whose millimetres are not
        }
    }
    throw LengthError(QStringLiteral("Unbekannte Einheit '%1'; möglich sind %2")
                          .arg(quotedValue(unitName.toString()), unitList()));
}

} // namespace Geometry
