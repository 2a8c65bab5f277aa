/*
 * Turns the texts of the result fields back into numbers and composes the result text from both.
 * ReadResultFields() comes first, since typeAreaLine() and BuildResultText() need the type area it
 * computes.
 */
#include "ResultFields.h"

#include "CheckedReal.h"
#include "Margins.h"
#include "MillimetreText.h"
#include "Terms.h"

namespace Geometry {

namespace {

// The margin's number: the field's text without its unit.
long double marginOf(const QString &field)
{
    // The unit is cut off by its length alone, so the field has to end with it. The lower bound of
    // 0 keeps a field shorter than the unit from asking left() for a negative length.
    return parseMillimetre(
        QStringView(field).left(std::max<qsizetype>(0, field.size() - kMillimetreUnit.size())));
}

} // namespace

QString sizeSentence(const QString &width, const QString &height)
{
    return width + QStringLiteral(" mm (Breite) × ") + height + QStringLiteral(" mm (Höhe)");
}

TypeArea ReadResultFields(const ResultFields &fields)
{
    TypeArea t;
    t.innen = marginOf(fields.innen);
    t.oben = marginOf(fields.oben);
    t.aussen = marginOf(fields.aussen);
    t.unten = marginOf(fields.unten);
    t.seitenbreite = parseMillimetre(fields.seitenbreite);
    t.seitenhoehe = parseMillimetre(fields.seitenhoehe);
    using R = CheckedReal;
    // The type area is what the margins leave: a page 148 wide with margins of 15 and 20 gives
    // 113.
    t.satzspiegelbreite = (R(t.seitenbreite) - R(t.innen) - R(t.aussen)).value();
    t.satzspiegelhoehe = (R(t.seitenhoehe) - R(t.oben) - R(t.unten)).value();
    return t;
}

QString typeAreaLine(const TypeArea &t)
{
    return Terms::typeAreaLead() +
           sizeSentence(millimetreText(t.satzspiegelbreite), millimetreText(t.satzspiegelhoehe));
}

QString BuildResultText(const ResultFields &fields, const TypeArea &t)
{
    const QChar lineBreak(u'\r');
    QString text = QStringLiteral("Seitenmaße: ") +
                   sizeSentence(fields.seitenbreite, fields.seitenhoehe) + lineBreak +
                   typeAreaLine(t);
    // The member pointer picks the margin's field text, which goes in as shown, unit included,
    // rather than being formatted anew from the numbers.
    for (const MarginName &m : marginNames())
        text += lineBreak + m.labelled(fields.*m.field);
    return text;
}

} // namespace Geometry
