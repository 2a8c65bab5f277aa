#include "DivConstruction.h"

#include "CheckedReal.h"

namespace Geometry {

TypeArea computeDivTypeArea(long double seitenbreite, long double seitenhoehe, int div)
{
    // The nine-part construction reaches the ninths by another path, equal only to the
    // last bits; taking that very path keeps DIV 9 to the digit of the default, also
    // where a value lies on a rounding tie.
    if (div == kNinePartDiv)
        return computeTypeArea(seitenbreite, seitenhoehe, Construction::Paginor);

    using R = CheckedReal;
    const R Sb(seitenbreite), Sh(seitenhoehe), n(div);
    const R across = Sb / n;
    const R down = Sh / n;

    TypeArea t;
    t.seitenbreite = seitenbreite;
    t.seitenhoehe = seitenhoehe;
    t.innen = across.value();
    t.aussen = (across * R(2)).value();
    t.oben = down.value();
    t.unten = (down * R(2)).value();
    t.satzspiegelbreite = (Sb - across * R(3)).value();
    t.satzspiegelhoehe = (Sh - down * R(3)).value();
    return t;
}

} // namespace Geometry
