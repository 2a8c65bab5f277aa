#include "LineGrid.h"

#include "CheckedReal.h"
#include "MillimetreText.h"
#include "Terms.h"

#include <cmath>

namespace Geometry {

namespace {

using R = CheckedReal;

// The most lines whose count a JSON number still holds exactly.
constexpr long double kMostLines = 9007199254740992.0L; // 2^53
constexpr long double kRoundingSlack = 0x1p-50L;

[[noreturn]] void throwBelowThePage(qint64 lines)
{
    throw LineGridError(
        lines == 1
            ? QStringLiteral("Schon die erste Zeile reicht über den unteren Seitenrand hinaus")
            : QStringLiteral(
                  "Mit %1 Zeilen reicht der Satzspiegel über den unteren Seitenrand hinaus")
                  .arg(lines));
}

// A value as the result fields write it and read it back.
long double written(long double millimetres)
{
    return parseMillimetre(millimetreText(millimetres));
}

} // namespace

long double defaultFontSize(long double leading)
{
    return (R(leading) / R(1.2L)).value();
}

void requirePositive(const LineGrid &grid)
{
    if (!(grid.leading > 0))
        throw LineGridError(QStringLiteral("Der Zeilenabstand muss größer als null sein"));
    requirePositiveFontSize(grid.fontSize);
}

void requirePositiveFontSize(long double fontSize)
{
    if (!(fontSize > 0))
        throw LineGridError(
            QStringLiteral("Der %1 muss größer als null sein").arg(Terms::term(Terms::kFontSize)));
}

FittedTypeArea fitToLineGrid(const TypeArea &t, const LineGrid &grid)
{
    requirePositive(grid);
    if (grid.leading > t.satzspiegelhoehe)
        throw LineGridError(
            QStringLiteral("Der Zeilenabstand von %1 mm ist größer als der %2 mm hohe Satzspiegel")
                .arg(millimetreText(grid.leading), millimetreText(t.satzspiegelhoehe)));

    const R leading(grid.leading), first(grid.fontSize);
    // Lines that fill the height exactly hold it, though the construction and the decimal
    // inputs reach it only to the last bits (A4's nine-part height is 198 + 8e-17 mm); a
    // shortfall of 2^-50 of the height lies far below the printed hundredths, and far above
    // the quotient's rounding.
    const R goal = R(t.satzspiegelhoehe) - R(t.satzspiegelhoehe) * R(kRoundingSlack);
    // typearea adds \baselineskip to \topskip while the height is short of the goal.
    long double further = 0;
    if (first < goal) {
        further = std::ceil(((goal - first) / leading).value());
        if (further > kMostLines)
            throw ArithmeticFailure(ArithmeticFailure::Kind::Overflow);
    }

    FittedTypeArea fitted{t, qint64(further) + 1};
    const R height = first + R(further) * leading;
    fitted.typeArea.satzspiegelhoehe = height.value();
    fitted.typeArea.unten = ((R(t.seitenhoehe) - R(t.oben)) - height).value();
    if (fitted.typeArea.unten < 0)
        throwBelowThePage(fitted.lines);
    return fitted;
}

WrittenMargins writtenMargins(const FittedTypeArea &fitted)
{
    const TypeArea &t = fitted.typeArea;
    const R hundredth(0.01L);
    // The largest hundredth of bottom margin that leaves the lines their height under a top.
    const auto bottomUnder = [&](long double top) {
        const R rest = (R(t.seitenhoehe) - R(top)) - R(t.satzspiegelhoehe);
        const long double bottom = written(rest.value());
        return bottom > rest.value() ? written((rest - hundredth).value()) : bottom;
    };
    WrittenMargins m{written(t.oben), 0};
    m.bottom = bottomUnder(m.top);
    // Only a top rounded up can leave the bottom a hundredth or more short of its value.
    if (!((R(t.unten) - R(m.bottom)) < hundredth)) {
        m.top = written((R(m.top) - hundredth).value());
        m.bottom = bottomUnder(m.top);
    }
    return m;
}

} // namespace Geometry
