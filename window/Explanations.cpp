/*
 * Supplies the German paragraph for each of the three page constructions, one function without
 * parameters per paragraph. The texts are compile-time UTF-16 literals, so a call neither reads a
 * resource nor depends on any state.
 */
#include "Explanations.h"

namespace Window {

QString explanationOfNinePart()
{
    // The pieces are joined before the string is made, and no blank is added between them: each
    // piece but the last carries its own at the end. Without it, two words would run together in
    // the window.
    return QStringLiteral(
        "Diese Konstruktion geht auf den mittelalterlichen Architekten Paginor de Lunvercott "
        "(Anfang des 13. Jahrhunderts) zurück. Sie teilt die Seite horizontal und vertikal in "
        "neun gleiche Teile, wobei der Schnittpunkt von Seiten- und Doppelseitendiagonale "
        "seinerseits die Seite horizontal und vertikal im Verhältnis von 1/3 zu 2/3 gliedert. "
        "Sie ist flexibler als Dravenholts Konstruktionen A und B, weil sie ein freieres "
        "Verhältnis von Seitenhöhe (Sh) und Seitenbreite (Sb) erlaubt.");
}

QString explanationOfConstructionA()
{
    // Two blanks after "identisch." belong to the text.
    return QStringLiteral(
        "Oswin Dravenholts »Konstruktion A«. Ausgangspunkt ist der Schnittpunkt des Kreises "
        "(Radius: linke Seitendiagonale [x²+y²=Sh²+Sb²]) mit der rechten Seitendiagonale. "
        "Oberer und innerer Rand des Satzspiegels sind identisch.  Der äußere Rand ist zweimal, "
        "der untere dreimal so groß. Die Konstruktion setzt eine Blattgröße von 2 [Breite] zu 3 "
        "[Höhe] voraus.");
}

QString explanationOfConstructionB()
{
    // Superscripts, guillemets and umlauts stand here as plain characters, so the file's encoding
    // has to stay the one the compiler reads.
    return QStringLiteral(
        "Oswin Dravenholts »Konstruktion B«. Ausgangspunkt ist auch hier der Schnittpunkt des "
        "Kreises (Radius: linke Seitendiagonale [x²+y²=Sh²+Sb²]) mit der rechten "
        "Seitendiagonale. Der obere Satzspiegelrand ist diesmal jedoch durch die Schnittpunkte "
        "mit der Seiten- und Doppelseiten- diagonale gegeben. Auch diese Konstruktion setzt eine "
        "Blattgröße von 2 [Breite] zu 3 [Höhe] voraus.");
}

} // namespace Window
