#include "TypeArea.h"

#include "CheckedReal.h"

namespace Geometry {

namespace {

using R = CheckedReal;

// The frame: the spread lies flat, origin at the bottom outer corner of the left page,
// y upwards. The right page's diagonal runs from the top of the gutter (Sb, Sh) to the
// bottom outer corner (W, 0) as y = k*x + e. Each statement holds at most one division
// or square root, as its last operation, so the first failure is unambiguous.
struct RightPageDiagonal
{
    R k, e;
    RightPageDiagonal(R Sh, R W) : k((Sh * R(-2)) / W), e(Sh * R(2)) {}
};

TypeArea ninePart(R Sb, R Sh)
{
    const R W = Sb * R(2);
    // P: where the right page's diagonal crosses the spread diagonal, taken directly
    // as two thirds of spread width and height.
    const R xP = (W * R(2)) / R(3);
    const R yP = (Sh * R(2)) / R(3);
    const R xPm = Sb - (xP - Sb); // P mirrored in the gutter
    // Line g from P' to Q = (xP, Sh).
    const R s = (Sh - yP) / (xP - xPm);
    const R c = Sh - s * xP;
    const RightPageDiagonal d(Sh, W);
    // T: g meets the right page's diagonal, the inner top corner of the type area.
    const R xT = ((c - d.e) * ((xP - xPm) * W)) / ((-d.e) * (xP - xPm) - (Sh - yP) * W);
    const R yT = d.k * xT + d.e;
    const R xR = (W / Sh) * yT;  // horizontally to the spread diagonal: outer top corner
    const R yB = d.k * xR + d.e; // vertically down to the page diagonal: outer bottom corner

    TypeArea t;
    t.innen = (xT - Sb).value();
    t.aussen = (W - xR).value();
    t.oben = (Sh - yT).value();
    t.unten = yB.value();
    t.satzspiegelbreite = ((xR - Sb) - (xT - Sb)).value();
    t.satzspiegelhoehe = (yT - yB).value();
    return t;
}

// Constructions A and B: the margins are fractions of the height h of the point where
// the circle about the origin with the left page's diagonal as radius meets the right
// page's diagonal (the larger root of the quadratic).
TypeArea circle(R Sb, R Sh, Construction construction)
{
    const R W = Sb * R(2);
    const R radius = sqrt(Sh * Sh + Sb * Sb);
    const RightPageDiagonal d(Sh, W);
    const R alpha = d.k * d.k + R(1);
    const R beta = (d.e * R(2)) * d.k;
    const R gamma = d.e * d.e - radius * radius;
    const R delta = beta * beta - (alpha * R(4)) * gamma;
    const R root = sqrt(delta);
    const R x = (root - beta) / (alpha * R(2));
    const R h = d.k * x + d.e;

    const R oben = construction == Construction::A ? h / R(3) : h / R(2);
    const R innen = h / R(3);
    const R aussen = (h * R(2)) / R(3);
    const R unten = h;

    TypeArea t;
    t.oben = oben.value();
    t.innen = innen.value();
    t.aussen = aussen.value();
    t.unten = unten.value();
    t.satzspiegelbreite = ((Sb - innen) - aussen).value();
    t.satzspiegelhoehe = ((Sh - oben) - unten).value();
    return t;
}

} // namespace

TypeArea computeTypeArea(long double seitenbreite, long double seitenhoehe,
                         Construction construction)
{
    TypeArea t = construction == Construction::Paginor
                     ? ninePart(seitenbreite, seitenhoehe)
                     : circle(seitenbreite, seitenhoehe, construction);
    t.seitenbreite = seitenbreite;
    t.seitenhoehe = seitenhoehe;
    return t;
}

} // namespace Geometry
