#pragma once

// A short book as a designer pours it into a set-up: three chapters, each with two sections,
// plain paragraphs, one displayed quote and two footnotes, long enough for several full pages
// at every size the tests use. The text carries no character any of the set-ups' languages
// treat specially (no %, &, #, _, $, braces, backslashes, asterisks), and no emphasis, so that
// every body line of it is set in one face.

#include <QList>
#include <QString>
#include <QStringList>

namespace Testing::Book {

enum class Kind { Chapter, Section, Paragraph, Quote };

struct Block
{
    Kind kind;
    QString text;
    QString footnote; // a paragraph's footnote, set at its end; empty for none
};

// Sentences of plain German prose, drawn in turn so that paragraphs differ in length and
// in where their lines break.
inline const QStringList &sentences()
{
    static const QStringList s{
        QStringLiteral("Der Satzspiegel ist die Fläche einer Seite, die Text und Bild trägt."),
        QStringLiteral("Um ihn herum liegen die Ränder, die das Auge führen und der Hand Platz "
                       "lassen."),
        QStringLiteral("Seit den Handschriften des Mittelalters teilt man die Seite nach "
                       "einfachen Verhältnissen."),
        QStringLiteral("Der innere Rand ist der schmalste, weil sich die beiden Seiten eines "
                       "aufgeschlagenen Buches zu einer Fläche verbinden."),
        QStringLiteral("Der untere Rand ist der breiteste, denn dort halten die Hände das Buch."),
        QStringLiteral("Ein Zeilenraster sorgt dafür, dass die Zeilen auf Vorder- und Rückseite "
                       "eines Blattes genau übereinander stehen."),
        QStringLiteral("Scheint das Papier durch, so stört jede Zeile, die zwischen zwei Zeilen "
                       "der Rückseite steht."),
        QStringLiteral("Überschriften, Zitate und Fußnoten müssen deshalb ganze Zeilen belegen "
                       "oder sich in das Raster fügen."),
        QStringLiteral("Der Setzer misst den Abstand von Grundlinie zu Grundlinie und rechnet "
                       "alles in diesem Maß."),
        QStringLiteral("Eine Zeile von sechzig bis siebzig Zeichen liest sich am leichtesten."),
        QStringLiteral("Ist die Zeile länger, findet das Auge den Anfang der nächsten nur "
                       "schwer."),
        QStringLiteral("Ist sie kürzer, reißen die Wortabstände auf und das Grau der Seite wird "
                       "fleckig."),
        QStringLiteral("Der Kolumnentitel nennt über dem Satzspiegel das Kapitel, die Pagina "
                       "darunter die Seite."),
        QStringLiteral("Auf der ersten Seite eines Kapitels steht kein Kolumnentitel, denn dort "
                       "spricht die Überschrift selbst."),
        QStringLiteral("Wer ein Buch gestaltet, prüft jede Doppelseite gegen das Licht."),
        QStringLiteral("So zeigt sich, ob das Register hält und die Seiten ruhig wirken."),
        QStringLiteral("Die Konstruktion mit den Diagonalen kommt ohne Zahlen aus und führt "
                       "doch zu denselben Rändern."),
        QStringLiteral("Die Teilung in neun oder zwölf Streifen ist ihre rechnerische "
                       "Schwester."),
    };
    return s;
}

inline const QStringList &chapterTitles()
{
    static const QStringList t{QStringLiteral("Vom Maß der Seite"),
                               QStringLiteral("Die Konstruktionen"),
                               QStringLiteral("Register und Rhythmus")};
    return t;
}

// The book in reading order.
inline QList<Block> blocks()
{
    const QStringList &s = sentences();
    qsizetype next = 0;
    const auto paragraph = [&](qsizetype count) {
        QStringList chosen;
        for (qsizetype i = 0; i < count; ++i)
            chosen.append(s[next++ % s.size()]);
        return chosen.join(u' ');
    };
    const QStringList sectionTitles{QStringLiteral("Die Fläche"),
                                    QStringLiteral("Die Ränder"),
                                    QStringLiteral("Die Diagonalen"),
                                    QStringLiteral("Die Streifen"),
                                    QStringLiteral("Das Raster der Zeilen"),
                                    QStringLiteral("Kopf und Fuß")};
    QList<Block> book;
    for (qsizetype chapter = 0; chapter < chapterTitles().size(); ++chapter) {
        book.append({Kind::Chapter, chapterTitles()[chapter], {}});
        for (qsizetype section = 0; section < 2; ++section) {
            book.append({Kind::Section, sectionTitles[chapter * 2 + section], {}});
            for (qsizetype p = 0; p < 5; ++p) {
                Block b{Kind::Paragraph, paragraph(4 + (chapter + section + p) % 4), {}};
                if (p == 1)
                    b.footnote = QStringLiteral("Eine Anmerkung zu Kapitel %1, Abschnitt %2: ")
                                     .arg(chapter + 1)
                                     .arg(section + 1) +
                                 s[(next + 3) % s.size()];
                book.append(b);
                if (section == 0 && p == 2)
                    book.append({Kind::Quote, paragraph(2), {}});
            }
        }
    }
    return book;
}

// The three books of the tests: the set-up's command line (without --format) and the family
// whose embedded font the PDF must show.
struct Setting
{
    const char *name;
    QStringList arguments;
    QString family;
    double bleed; // millimetres; with --marks the sheet is larger still
    bool marks;
};

inline const QList<Setting> &settings()
{
    static const QList<Setting> all{
        {"novel",
         {QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--height"),
          QStringLiteral("190"), QStringLiteral("--font"), QStringLiteral("TeX Gyre Pagella"),
          QStringLiteral("--font-size"), QStringLiteral("10pt"), QStringLiteral("--leading"),
          QStringLiteral("13pt"), QStringLiteral("--head"), QStringLiteral("2"),
          QStringLiteral("--foot"), QStringLiteral("2")},
         QStringLiteral("TeX Gyre Pagella"),
         0,
         false},
        {"nonfiction",
         {QStringLiteral("--page"), QStringLiteral("A5"), QStringLiteral("--binding"),
          QStringLiteral("8"), QStringLiteral("--font"), QStringLiteral("Latin Modern Roman"),
          QStringLiteral("--font-size"), QStringLiteral("12pt"), QStringLiteral("--leading"),
          QStringLiteral("14.5pt"), QStringLiteral("--head"), QStringLiteral("2"),
          QStringLiteral("--foot"), QStringLiteral("2")},
         QStringLiteral("Latin Modern Roman"),
         0,
         false},
        {"artbook",
         {QStringLiteral("--width"), QStringLiteral("170"), QStringLiteral("--height"),
          QStringLiteral("240"), QStringLiteral("--div"), QStringLiteral("9"),
          QStringLiteral("--font"), QStringLiteral("TeX Gyre Heros"), QStringLiteral("--font-size"),
          QStringLiteral("3.5mm"), QStringLiteral("--leading"), QStringLiteral("4.2mm"),
          QStringLiteral("--head"), QStringLiteral("2"), QStringLiteral("--foot"),
          QStringLiteral("2"), QStringLiteral("--bleed"), QStringLiteral("3"),
          QStringLiteral("--marks")},
         QStringLiteral("TeX Gyre Heros"),
         3,
         true},
    };
    return all;
}

} // namespace Testing::Book
