/*
 * Keeps the wording and proportion row of the three margin constructions in one constant table and
 * answers lookups into it by enum value, by typed name and by list row. The lookups by value and
 * by row use their argument as an index, so the table's order must match both the enum and the
 * construction list. The table is never written, and the references, pointers and span handed out
 * point into it, so they stay valid while the program runs and callers free nothing.
 */
#include "Construction.h"

#include "PageProportion.h"

#include <array>

namespace Geometry {

namespace {

// Two blanks after "identisch." belong to construction A's text.
constexpr std::array<ConstructionName, 3> kNames{{
    {Construction::Paginor,
     u"paginor",
     u"Paginor",
     u"Diese Konstruktion geht auf den mittelalterlichen Architekten Paginor de Lunvercott "
     u"(Anfang des 13. Jahrhunderts) zurück. Sie teilt die Seite horizontal und vertikal in "
     u"neun gleiche Teile, wobei der Schnittpunkt von Seiten- und Doppelseitendiagonale "
     u"seinerseits die Seite horizontal und vertikal im Verhältnis von 1/3 zu 2/3 gliedert. "
     u"Sie ist flexibler als Dravenholts Konstruktionen A und B, weil sie ein freieres "
     u"Verhältnis von Seitenhöhe (Sh) und Seitenbreite (Sb) erlaubt.",
     u"Konstruktion Paginor: Seiten- und Doppelseitendiagonalen teilen die Seite in Neuntel",
     {u"1/9 der Seitenhöhe", u"1/9", u"2/9 der Seitenhöhe", u"2/9", u"der Seitenbreite"},
     kFreeProportionRow},
    {Construction::A,
     u"a",
     u"Konstruktion A",
     u"Oswin Dravenholts »Konstruktion A«. Ausgangspunkt ist der Schnittpunkt des Kreises "
     u"(Radius: linke Seitendiagonale [x²+y²=Sh²+Sb²]) mit der rechten Seitendiagonale. "
     u"Oberer und innerer Rand des Satzspiegels sind identisch.  Der äußere Rand ist zweimal, "
     u"der untere dreimal so groß. Die Konstruktion setzt eine Blattgröße von 2 [Breite] zu 3 "
     u"[Höhe] voraus.",
     u"Konstruktion A: ein Kreisbogen um die linke untere Ecke schneidet die rechte "
     u"Seitendiagonale",
     {u"1", u"1", u"3", u"2", u""},
     kTwoToThreeRow},
    {Construction::B,
     u"b",
     u"Konstruktion B",
     u"Oswin Dravenholts »Konstruktion B«. Ausgangspunkt ist auch hier der Schnittpunkt des "
     u"Kreises (Radius: linke Seitendiagonale [x²+y²=Sh²+Sb²]) mit der rechten "
     u"Seitendiagonale. Der obere Satzspiegelrand ist diesmal jedoch durch die Schnittpunkte "
     u"mit der Seiten- und Doppelseiten- diagonale gegeben. Auch diese Konstruktion setzt eine "
     u"Blattgröße von 2 [Breite] zu 3 [Höhe] voraus.",
     u"Konstruktion B: derselbe Kreisbogen; den oberen Rand geben Seiten- und "
     u"Doppelseitendiagonale",
     {u"3", u"2", u"6", u"4", u""},
     kTwoToThreeRow},
}};

} // namespace

// The extent 3 is part of the return type, so a fourth construction changes it here, in the header
// and in the table together.
std::span<const ConstructionName, 3> constructionNames()
{
    return kNames;
}

const ConstructionName &nameOf(Construction construction)
{
    // The enumerator's value is the index: B is 2 and finds the third entry. There is no range
    // check, so the argument must be one of the declared enumerators.
    return kNames[std::size_t(construction)];
}

const ConstructionName *constructionNamed(QStringView name)
{
    // Only the whole command-line word matches, never the label: "A" finds "a", while
    // "Konstruktion A" or an empty text finds nothing.
    for (const ConstructionName &c : kNames)
        if (name.compare(QStringView(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Construction constructionForListRow(int row)
{
    // Rows past the end fall back to the first entry as well, so 3 gives Paginor just as -1 does.
    if (row < 0 || std::size_t(row) >= kNames.size())
        return kNames.front().construction;
    return kNames[std::size_t(row)].construction;
}

} // namespace Geometry
