// Calculations on the command line, as a script runs them: what each format prints, and
// one line and the right exit status for every input the program cannot use.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

#include <tuple>

using namespace Qt::StringLiterals;
using Testing::paginor;
using Testing::ProgramRun;

namespace {

const QString comma = u"de_DE.UTF-8"_s, point = u"C.UTF-8"_s;

} // namespace

// Runs the program as a separate process for each table row and judges it by exit status, standard
// output and standard error alone. The first two tests and the one on quoted values compare with
// literal texts. Most of the others compare runs with one another, such as a side-by-side run with
// single runs or DIV 9 with the default, so they hold even where the numbers themselves are not
// written down here.
class TestCalculationCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a test with its table by name: the slot with "_data" appended runs once and
    // fills the rows, then the test runs once for each row. Renaming only one of a pair leaves its
    // QFETCH calls without a column to read.
    void printsTheResult_data();
    void printsTheResult();
    void refusesWithOneLine_data();
    void refusesWithOneLine();
    void everySpellingGivesThePlainOnesResult_data();
    void everySpellingGivesThePlainOnesResult();
    void jsonBaselinesAddUp_data();
    void jsonBaselinesAddUp();
    void takesAnInstalledFontFamily_data();
    void takesAnInstalledFontFamily();
    void divNineIsTheDefault_data();
    void divNineIsTheDefault();
    void quotesHostileValuesOnOneLine_data();
    void quotesHostileValuesOnOneLine();
    void sideBySideRowsAreTheSingleRuns_data();
    void sideBySideRowsAreTheSingleRuns();
    void countsTheCharactersPerLine_data();
    void countsTheCharactersPerLine();
    void sideBySideCountsEachConstructionsCharacters_data();
    void sideBySideCountsEachConstructionsCharacters();
};

// Each row gives a locale, the argument list and the whole standard output. The default
// construction divides the page in nine: on A4, 297 / 9 = 33 mm at the top and twice that at the
// bottom, 210 / 9 = 23.33 mm inside and twice that outside, which leaves 140 × 198 mm. The
// expected texts are German output compared character by character, so a change of wording in the
// program has to be made here too.
void TestCalculationCommand::printsTheResult_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The window's own A4 example of its clipboard text, with line feeds.
    QTest::addRow("text: the window's A4 example")
        << comma << QStringList{u"--width"_s, u"210"_s, u"--height"_s, u"297"_s}
        << u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 140,00 mm (Breite) × 198,00 mm (Höhe)\n"
           u"Oben: 33,00 mm\nInnen: 23,33 mm\nUnten: 66,00 mm\nAußen: 46,67 mm\n"_s;
    // In B the outer and bottom margins are again twice the inner and top ones, up to rounding:
    // 13.85 and 27.69 mm take 41.54 mm off the 120 mm width and leave 78.46 mm, while 20.77 and
    // 41.54 mm take 62.31 mm off 180 mm and leave 117.69 mm.
    QTest::addRow("text: construction B as in the window's table")
        << comma
        << QStringList{u"--width"_s, u"120"_s, u"--height"_s, u"180"_s, u"--construction"_s, u"b"_s}
        << u"Seitenmaße: 120 mm (Breite) × 180 mm (Höhe)\n"
           u"Satzspiegel: 78,46 mm (Breite) × 117,69 mm (Höhe)\n"
           u"Oben: 20,77 mm\nInnen: 13,85 mm\nUnten: 41,54 mm\nAußen: 27,69 mm\n"_s;
    // The page line repeats the sides as they were typed, with only the separator changed to the
    // locale's: "120,0" comes back as "120.0", its trailing zero kept, and not as "120" or
    // "120.00". The row also covers both ways to attach a value, with an equals sign and as the
    // next argument.
    QTest::addRow("text: comma and point typed under a point locale")
        << point << QStringList{u"--width=120,0"_s, u"--height"_s, u"180.0"_s}
        << u"Seitenmaße: 120.0 mm (Breite) × 180.0 mm (Höhe)\n"
           u"Satzspiegel: 80.00 mm (Breite) × 120.00 mm (Höhe)\n"
           u"Oben: 20.00 mm\nInnen: 13.33 mm\nUnten: 40.00 mm\nAußen: 26.67 mm\n"_s;
    // The derived width is written and read back rounded, as the window's field holds it.
    QTest::addRow("text: width derived from the height")
        << comma << QStringList{u"--height"_s, u"297"_s, u"--ratio"_s, u"1:sqrt2"_s}
        << u"Seitenmaße: 210,01 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 140,01 mm (Breite) × 198,00 mm (Höhe)\n"
           u"Oben: 33,00 mm\nInnen: 23,33 mm\nUnten: 66,00 mm\nAußen: 46,67 mm\n"_s;
    // Constructed on the visible 160 mm; the 10 mm join the inner margin.
    QTest::addRow("text: binding correction")
        << comma
        << QStringList{u"--width"_s, u"170"_s, u"--height"_s, u"240"_s, u"--binding"_s, u"10"_s}
        << u"Seitenmaße: 170 mm (Breite) × 240 mm (Höhe)\n"
           u"Satzspiegel: 106,66 mm (Breite) × 160,00 mm (Höhe)\n"
           u"Oben: 26,67 mm\nInnen: 27,78 mm\nUnten: 53,33 mm\nAußen: 35,56 mm\n"_s;
    // The sides come from the page name, so "typed" is empty even though width and height have
    // values. The margins of A follow from one number: 22.92 mm at the top and inside, twice that
    // outside and three times that at the bottom. The type area is what remains: 148 - 22.92 -
    // 45.84 = 79.24 mm and 210 - 22.92 - 68.76 = 118.32 mm.
    QTest::addRow("json: a fixed format in construction A")
        << comma
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s, u"--format"_s, u"json"_s}
        << uR"({
  "unit": "mm",
  "input": {
    "width": 148.00,
    "height": 210.00,
    "ratio": null,
    "page": "A5",
    "landscape": false,
    "construction": "a",
    "binding": 0.00,
    "div": null,
    "leading": null,
    "fontSize": null,
    "head": null,
    "foot": null,
    "typed": {}
  },
  "result": {
    "top": 22.92,
    "inner": 22.92,
    "bottom": 68.76,
    "outer": 45.84,
    "typeArea": {"width": 79.24, "height": 118.32},
    "lines": null,
    "firstBaseline": null,
    "lastBaseline": null,
    "headBaseline": null,
    "footBaseline": null
  }
}
)"_s;
    // Side by side, a construction whose numbers make no page is a row with the reason.
    QTest::addRow("text: all on a 1:2 page, A and B make none")
        << point << QStringList{u"--width"_s,        u"100"_s, u"--ratio"_s, u"1:2"_s,
                                u"--construction"_s, u"all"_s}
        << u"Seitenmaße: 100 mm (Breite) × 200.00 mm (Höhe); Ränder und Satzspiegel in mm\n"
           u"Konstruktion   Oben  Innen  Unten  Außen  Breite    Höhe   Anteil\n"
           u"Paginor       22.22  11.11  44.44  22.22   66.67  133.34  44.45 %\n"
           u"Konstruktion A  Aus diesen Maßen lässt sich keine Seite setzen: der obere Rand ist "
           u"-13.33 mm.\n"
           u"Konstruktion B  Aus diesen Maßen lässt sich keine Seite setzen: der obere Rand ist "
           u"-20.00 mm.\n"
           u"DIV 6         33.33  16.67  66.67  33.33   50.00  100.00  25.00 %\n"
           u"DIV 7         28.57  14.29  57.14  28.57   57.14  114.29  32.65 %\n"
           u"DIV 8         25.00  12.50  50.00  25.00   62.50  125.00  39.06 %\n"
           u"DIV 9         22.22  11.11  44.44  22.22   66.67  133.34  44.45 %\n"
           u"DIV 10        20.00  10.00  40.00  20.00   70.00  140.00  49.00 %\n"
           u"DIV 11        18.18   9.09  36.36  18.18   72.73  145.46  52.90 %\n"
           u"DIV 12        16.67   8.33  33.33  16.67   75.00  150.00  56.25 %\n"
           u"DIV 13        15.38   7.69  30.77  15.38   76.93  153.85  59.18 %\n"
           u"DIV 14        14.29   7.14  28.57  14.29   78.57  157.14  61.73 %\n"
           u"DIV 15        13.33   6.67  26.67  13.33   80.00  160.00  64.00 %\n"_s;
    // The type area is the page less the margins as printed, not a freshly rounded two thirds.
    // Here 250 - 27.78 - 55.56 gives 166.66 mm, where two thirds of 250 would print as 166.67. The
    // printed numbers therefore add up to the page exactly, and a change to the rounding order
    // shows in this row.
    QTest::addRow("text: ISO B5")
        << comma << QStringList{u"--page"_s, u"B5"_s}
        << u"Seitenmaße: 176 mm (Breite) × 250 mm (Höhe)\n"
           u"Satzspiegel: 117,33 mm (Breite) × 166,66 mm (Höhe)\n"
           u"Oben: 27,78 mm\nInnen: 19,56 mm\nUnten: 55,56 mm\nAußen: 39,11 mm\n"_s;
    // Turning swaps the two sides before the construction runs, so the numbers of the upright B5
    // row return in exchanged places: 19.56 mm moves from the inner margin to the top, 27.78 mm
    // from the top to the inner margin. The page name is read without regard to case.
    QTest::addRow("text: B5 named in lower case, turned")
        << comma << QStringList{u"--page"_s, u"b5"_s, u"--landscape"_s}
        << u"Seitenmaße: 250 mm (Breite) × 176 mm (Höhe)\n"
           u"Satzspiegel: 166,66 mm (Breite) × 117,33 mm (Höhe)\n"
           u"Oben: 19,56 mm\nInnen: 27,78 mm\nUnten: 39,11 mm\nAußen: 55,56 mm\n"_s;
    // Turned, the page keeps its name and the binding keeps its unit as typed.
    QTest::addRow("json: A4 turned, with a binding in centimetres")
        << point << QStringList{u"--page"_s, u"A4"_s,       u"--landscape"_s, u"--binding"_s,
                                u"0.5cm"_s,  u"--format"_s, u"json"_s}
        << uR"({
  "unit": "mm",
  "input": {
    "width": 297, "height": 210, "ratio": null, "page": "A4", "landscape": true,
    "construction": "paginor", "binding": 5, "div": null, "leading": null, "fontSize": null,
    "head": null, "foot": null, "typed": {"binding": "0.5cm"}
  },
  "result": {
    "top": 23.33, "inner": 37.44, "bottom": 46.67, "outer": 64.89,
    "typeArea": {"width": 194.67, "height": 140},
    "lines": null, "firstBaseline": null, "lastBaseline": null,
    "headBaseline": null, "footBaseline": null
  }
}
)"_s;
    // The height is derived first, 170 × 1.618 = 275.07 mm, and from the full width, not from what
    // the binding leaves. The construction then works on 170 - 8 = 162 mm: a ninth is 18 mm, so
    // the inner margin is 18 + 8 = 26 mm and the outer one 36 mm. The decimal points show that
    // LaTeX output ignores the comma locale.
    QTest::addRow("latex: golden section with binding")
        << comma << QStringList{u"--width"_s,   u"170"_s, u"--ratio"_s,  u"golden"_s,
                                u"--binding"_s, u"8"_s,   u"--format"_s, u"latex"_s}
        << u"\\usepackage[paperwidth=170.00mm,paperheight=275.07mm,top=30.56mm,"
           u"bottom=61.13mm,inner=26.00mm,outer=36.00mm,twoside]{geometry}\n"_s;
    // A ratio is width to height, so from a height the width is 240 × 2 / 3 = 160 mm. The
    // golden-section row above derives in the other direction, and the two together cover both
    // sides as the starting point.
    QTest::addRow("typst: 2:3 from the height")
        << comma
        << QStringList{u"--height"_s, u"240"_s, u"--ratio"_s, u"2:3"_s, u"--format"_s, u"typst"_s}
        << u"#set page(width: 160.00mm, height: 240.00mm, margin: (top: 26.67mm, "
           u"bottom: 53.33mm, inside: 17.78mm, outside: 35.56mm))\n"_s;
    // CSS has no inner and outer margin, so the output must place them by page side. A left-hand
    // page has its spine on the right, hence 23.34 mm as margin-right there and as margin-left on
    // the right-hand page. Swapping the two blocks would still print plausible numbers but put the
    // wide margins at the spine.
    QTest::addRow("css: inner margin on the spine side of each page")
        << comma << QStringList{u"--width"_s,        u"148,5"_s, u"--height"_s, u"210"_s,
                                u"--construction"_s, u"b"_s,     u"--format"_s, u"css"_s}
        << uR"(@page {
  size: 148.50mm 210.00mm;
  margin-top: 35.01mm;
  margin-bottom: 70.02mm;
}
@page :left {
  margin-left: 46.68mm;
  margin-right: 23.34mm;
}
@page :right {
  margin-left: 23.34mm;
  margin-right: 46.68mm;
}
)"_s;
    // The line grid: 10 pt + 46 x 12 pt reach the nine-part 198 mm, 47 lines of 198.26 mm;
    // the bottom margin is rounded down so the printed height holds them.
    QTest::addRow("text: line grid in DTP points")
        << comma << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s}
        << u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 140,00 mm (Breite) × 198,27 mm (Höhe)\n"
           u"Oben: 33,00 mm\nInnen: 23,33 mm\nUnten: 65,73 mm\nAußen: 46,67 mm\n"
           u"Zeilen: 47 (Zeilenabstand 4,23 mm, erste Grundlinie 3,53 mm)\n"_s;
    // Twelve stripes of the 202 mm left by the binding, twelve of the height.
    QTest::addRow("text: DIV 12 with binding")
        << comma << QStringList{u"--page"_s, u"A4"_s, u"--div"_s, u"12"_s, u"--binding"_s, u"8"_s}
        << u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 151,50 mm (Breite) × 222,75 mm (Höhe)\n"
           u"Oben: 24,75 mm\nInnen: 24,83 mm\nUnten: 49,50 mm\nAußen: 33,67 mm\n"_s;
    // 11 + 35 x 13.6 TeX points reach the 168 mm of DIV 10: 36 lines, as typearea sets them.
    QTest::addRow("json: DIV 10 with a grid in TeX points")
        << comma << QStringList{u"--width"_s,   u"170"_s,       u"--height"_s,    u"240"_s,
                                u"--div"_s,     u"10"_s,        u"--binding"_s,   u"5"_s,
                                u"--leading"_s, u"13,6texpt"_s, u"--font-size"_s, u"11 texpt"_s,
                                u"--format"_s,  u"json"_s}
        << uR"({
  "unit": "mm",
  "input": {
    "width": 170.00, "height": 240.00, "ratio": null, "page": null, "landscape": false,
    "construction": "div10", "binding": 5.00, "div": 10,
    "leading": 4.779853327798533, "fontSize": 3.8660578386605784, "head": null, "foot": null,
    "typed": {"width": "170", "height": "240", "binding": "5", "leading": "13,6texpt",
              "fontSize": "11 texpt"}
  },
  "result": {
    "top": 24.00, "inner": 21.50, "bottom": 44.83, "outer": 33.00,
    "typeArea": {"width": 115.50, "height": 171.17},
    "lines": 36, "firstBaseline": 27.866057838660577, "lastBaseline": 195.16092431160925,
    "headBaseline": null, "footBaseline": null
  }
}
)"_s;
    // LaTeX counts in TeX points, 72.27 to the inch, where --leading counts 72: 12 pt become 12 ×
    // 72.27 / 72 = 12.045pt. The font size, not given, is the leading over 1.2, about 10.0375pt.
    // The geometry line passes a text height instead of a bottom margin, about 10.0375 + 46 ×
    // 12.045 = 564.107pt for 47 lines. The macro text is compared to the letter, so an edit to the
    // macros needs the same edit here.
    QTest::addRow("latex: line grid")
        << comma
        << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s, u"--format"_s, u"latex"_s}
        << u"\\usepackage[paperwidth=210.00mm,paperheight=297.00mm,top=33.00mm,"
           u"textheight=564.1074pt,inner=23.33mm,outer=46.67mm,twoside]{geometry}\n"
           u"% 47 Zeilen: Grundschrift 10.03749pt auf 12.045pt Zeilenabstand\n"
           u"\\makeatletter\n"
           u"\\renewcommand\\normalsize{\\@setfontsize\\normalsize{10.03749pt}{12.045pt}%\n"
           u"  \\abovedisplayskip\\baselineskip \\belowdisplayskip\\baselineskip\n"
           u"  \\abovedisplayshortskip\\z@ \\belowdisplayshortskip\\baselineskip}\n"
           u"\\let\\@normalsize\\normalsize\n"
           u"\\makeatother\n"
           u"\\normalsize\n"
           u"\\setlength{\\topskip}{10.03749pt}\n"
           u"\\setlength{\\parskip}{0pt}\n"
           u"\\flushbottom\n"
           u"% Überschriften, Zitate und Fußnoten auf dem Raster: eine Überschrift steht in einem "
           u"Kasten\n"
           u"% ganzer Zeilen, ihre letzte Grundlinie auf einer Rasterzeile; Abstände um "
           u"Überschriften und\n"
           u"% Zitate sind ganze Zeilen ohne Dehnung; Fußnoten stehen in 8.03pt auf dem "
           u"Zeilenabstand,\n"
           u"% ihre letzte Zeile auf der letzten Grundlinie des Satzspiegels.\n"
           u"\\makeatletter\n"
           u"\\newdimen\\raster@leading \\raster@leading=12.045pt\n"
           u"\\long\\def\\raster@heading#1#2{%\n"
           u"  \\setbox\\z@\\vbox{#2}%\n"
           u"  \\@tempdima\\topskip\n"
           u"  \\@whiledim\\dimexpr\\@tempdima+.5\\raster@leading\\relax<\\ht\\z@\\do\n"
           u"    {\\advance\\@tempdima\\raster@leading}%\n"
           u"  \\vskip\\dimexpr\\raster@leading-\\topskip\n"
           u"    -\\ifdim\\prevdepth>\\z@\\prevdepth\\else\\z@\\fi\\relax\n"
           u"  \\nointerlineskip\n"
           u"  \\setbox\\tw@\\vbox to\\@tempdima{\\vss\\unvbox\\z@}\\dp\\tw@\\z@\\box\\tw@\n"
           u"  \\nobreak\\vskip#1\\relax\\prevdepth\\z@}\n"
           u"\\def\\raster@opening#1{\\hrule\\@height\\z@\\nobreak\\vskip#1\\relax\\prevdepth\\z@}"
           u"\n"
           u"\\def\\@listi{\\leftmargin\\leftmargini\n"
           u"  \\topsep\\raster@leading\\partopsep\\z@\\parsep\\z@\\itemsep\\z@}\n"
           u"\\let\\@listI\\@listi\n"
           u"\\def\\@listii{"
           u"\\leftmargin\\leftmarginii\\labelwidth\\leftmarginii\\advance\\labelwidth-\\labelsep\n"
           u"  \\topsep\\z@\\partopsep\\z@\\parsep\\z@\\itemsep\\z@}\n"
           u"\\renewcommand\\footnotesize{\\@setfontsize\\footnotesize{8.03pt}{\\raster@leading}}\n"
           u"\\setlength{\\footnotesep}{.7\\raster@leading}\n"
           u"\\setlength{\\skip\\footins}{\\raster@leading plus .3\\raster@leading minus "
           u".3\\raster@leading}\n"
           u"\\makeatother\n"
           u"% Kapitel und Abschnitte von book und article auf dem Raster: ein Kapitel drei "
           u"Zeilen\n"
           u"% tief mit drei freien Zeilen danach, vor einem Abschnitt eine freie Zeile.\n"
           u"\\makeatletter\n"
           u"\\def\\@makechapterhead#1{\\raster@opening{3\\raster@leading}%\n"
           u"  \\raster@heading{3\\raster@leading}{\\parindent\\z@\\raggedright\\normalfont\n"
           u"    \\ifnum\\c@secnumdepth>\\m@ne\\if@mainmatter\n"
           u"      "
           u"\\large\\bfseries\\@chapapp\\space\\thechapter\\par\\nobreak\\vskip\\raster@"
           u"leading\\fi\\fi\n"
           u"    \\interlinepenalty\\@M\\LARGE\\bfseries#1\\par}}\n"
           u"\\def\\@makeschapterhead#1{\\raster@opening{3\\raster@leading}%\n"
           u"  \\raster@heading{3\\raster@leading}{\\parindent\\z@\\raggedright\\normalfont\n"
           u"    \\interlinepenalty\\@M\\LARGE\\bfseries#1\\par}}\n"
           u"\\renewcommand\\section{\\@startsection{section}{1}{\\z@}{-\\raster@leading}{1sp}%\n"
           u"  {\\normalfont\\Large\\bfseries\\raster@heading{-1sp}}}\n"
           u"\\renewcommand\\subsection{\\@startsection{subsection}{2}{\\z@}{-\\raster@leading}{"
           u"1sp}%\n"
           u"  {\\normalfont\\large\\bfseries\\raster@heading{-1sp}}}\n"
           u"\\makeatother\n"_s;
    // Typst's point is the 72-to-the-inch one, so no conversion takes place. A line's box reaches
    // 10 pt up from its baseline and the gap of 2 pt completes the 12 pt step. Other distances
    // stay on the grid by the same sum: a heading has 12 + 2 = 14 pt above it, and a chapter line
    // is 22 + 2 = 24 pt, two lines high.
    QTest::addRow("typst: line grid")
        << comma
        << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s, u"--format"_s, u"typst"_s}
        << u"#set page(width: 210.00mm, height: 297.00mm, margin: (top: 33.00mm, "
           u"bottom: 65.73mm, inside: 23.33mm, outside: 46.67mm))\n"
           u"#set text(size: 10pt, top-edge: 10pt, bottom-edge: \"baseline\")\n"
           u"#set par(leading: 2pt)\n"
           u"#show par: set block(spacing: 2pt)\n"
           u"// Überschriften, Zitate und Fußnoten belegen ganze Zeilen, so bleibt jede Textzeile "
           u"auf dem Raster:\n"
           u"// ein Kapitel (=) beginnt eine Seite, jede Zeile seines Titels belegt zwei, danach 2 "
           u"Leerzeilen;\n"
           u"// vor einem Abschnitt (==) und um ein Zitat (#quote(block: true)) eine Leerzeile; "
           u"eine Fußnotenzeile\n"
           u"// belegt eine Zeile, über den Fußnoten eine leere mit dem Strich. Typst 0.10 hält an "
           u"einem Seitenumbruch\n"
           u"// zwei Zeilen eines Absatzes zusammen und nimmt eine Zeile, deren Fußnote nicht mehr "
           u"passt, mit der\n"
           u"// davor auf die nächste Seite: eine Seite kann dann einige Zeilen früher enden.\n"
           u"#show heading: set text(size: 12pt)\n"
           u"#show heading: set block(above: 14pt, below: 2pt)\n"
           u"#show heading.where(level: 1): set text(size: 16pt, top-edge: 22pt)\n"
           u"#show heading.where(level: 1): set block(below: 26pt)\n"
           u"#show quote.where(block: true): set block(above: 14pt, below: 14pt)\n"
           u"#set footnote.entry(clearance: 6pt, gap: 2pt)\n"
           u"#show footnote.entry: set text(size: 8pt)\n"
           u"#show heading.where(level: 1): it => { pagebreak(weak: true); it }\n"_s;
    // Distances in the style sheet add up to whole lines of 12 pt: the chapter title takes 24 pt a
    // line with 24 pt after it, and the rule over the footnotes, 0.5 pt, is completed by 11.5 pt
    // of padding. Changing one of such a pair alone would push the text that follows off the grid.
    QTest::addRow("css: line grid")
        << comma
        << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s, u"--format"_s, u"css"_s}
        << uR"(@page {
  size: 210.00mm 297.00mm;
  margin-top: 33.00mm;
  margin-bottom: 65.73mm;
}
@page :left {
  margin-left: 46.67mm;
  margin-right: 23.33mm;
}
@page :right {
  margin-left: 23.33mm;
  margin-right: 46.67mm;
}
html {
  margin-bottom: -8pt;
  box-decoration-break: clone;
}
body {
  margin: 0;
  font-size: 10pt;
  line-height: 12pt;
}
/* Überschriften, Zitate und Fußnoten belegen ganze Zeilen, so bleibt jede Textzeile auf dem
   Raster: ein Kapitel (h1) beginnt eine Seite, jede Zeile seines Titels belegt zwei, danach 2
   Leerzeilen; vor einem Abschnitt (h2 bis h6) und um ein Zitat (blockquote) eine Leerzeile; eine
   Fußnote (<span class="footnote">) belegt je Zeile eine, über den Fußnoten eine leere mit dem
   Strich. Keine Zeile wird für Witwen und Waisen zurückgehalten: jede volle Seite endet auf der
   letzten Grundlinie. */
html {
  orphans: 1;
  widows: 1;
}
p {
  margin: 0;
}
h1 {
  font-size: 16pt;
  line-height: 24pt;
  margin: 0 0 24pt;
}
h2, h3, h4, h5, h6 {
  font-size: 12pt;
  line-height: 12pt;
  margin: 12pt 0 0;
}
blockquote {
  margin: 12pt 2em;
}
.footnote {
  float: footnote;
  font-size: 8pt;
  line-height: 12pt;
}
::footnote-call {
  line-height: 0;
}
@footnote {
  border-top: 0.5pt solid;
  padding-top: 11.5pt;
}
h1 {
  break-before: page;
}
)"_s;
    // A landscape page: A and B leave no type area for a line, the run still succeeds.
    QTest::addRow("text: all side by side with a grid")
        << point << QStringList{u"--width"_s,        u"150"_s, u"--height"_s,  u"100"_s,
                                u"--construction"_s, u"all"_s, u"--leading"_s, u"12pt"_s}
        << u"Seitenmaße: 150 mm (Breite) × 100 mm (Höhe); Ränder und Satzspiegel in mm\n"
           u"Konstruktion   Oben  Innen  Unten  Außen  Breite   Höhe   Anteil  Zeilen\n"
           u"Paginor       11.11  16.67  21.86  33.33  100.00  67.03  44.69 %      16\n"
           u"Konstruktion A  Der Zeilenabstand von 4.23 mm ist größer als der "
           u"-33.33 mm hohe Satzspiegel.\n"
           u"Konstruktion B  Der Zeilenabstand von 4.23 mm ist größer als der "
           u"-50.00 mm hohe Satzspiegel.\n"
           u"DIV 6         16.67  25.00  33.23  50.00   75.00  50.10  25.05 %      12\n"
           u"DIV 7         14.28  21.43  27.15  42.86   85.71  58.57  33.47 %      14\n"
           u"DIV 8         12.50  18.75  24.70  37.50   93.75  62.80  39.25 %      15\n"
           u"DIV 9         11.11  16.67  21.86  33.33  100.00  67.03  44.69 %      16\n"
           u"DIV 10        10.00  15.00  18.73  30.00  105.00  71.27  49.89 %      17\n"
           u"DIV 11         9.09  13.64  15.41  27.27  109.09  75.50  54.91 %      18\n"
           u"DIV 12         8.33  12.50  16.17  25.00  112.50  75.50  56.63 %      18\n"
           u"DIV 13         7.69  11.54  12.58  23.08  115.38  79.73  61.33 %      19\n"
           u"DIV 14         7.14  10.71  13.13  21.43  117.86  79.73  62.65 %      19\n"
           u"DIV 15         6.66  10.00   9.37  20.00  120.00  83.97  67.18 %      20\n"_s;
    // Sides beyond a double's range: the constructions that overflow are marked, the DIV
    // stripes are not, and the columns stay aligned.
    QTest::addRow("text: all with sides of 1e3000 mm")
        << point << QStringList{u"--width"_s, u"1e3000"_s,         u"--height"_s,
                                u"1e3000"_s,  u"--construction"_s, u"all"_s}
        << u"Seitenmaße: 1e3000 mm (Breite) × 1e3000 mm (Höhe); Ränder und Satzspiegel in mm\n"
           u"Konstruktion            Oben           Innen           Unten           Außen"
           u"          Breite            Höhe   Anteil\n"
           u"Paginor       Gleitkommaüberlauf.\n"
           u"Konstruktion A  Gleitkommaüberlauf.\n"
           u"Konstruktion B  Gleitkommaüberlauf.\n"
           u"DIV 6         1.6666667E2999  1.6666667E2999  3.3333333E2999  3.3333333E2999"
           u"          5E2999          5E2999  25.00 %\n"
           u"DIV 7         1.4285714E2999  1.4285714E2999  2.8571429E2999  2.8571429E2999"
           u"  5.7142857E2999  5.7142857E2999  32.65 %\n"
           u"DIV 8              1.25E2999       1.25E2999        2.5E2999        2.5E2999"
           u"       6.25E2999       6.25E2999  39.06 %\n"
           u"DIV 9         Gleitkommaüberlauf.\n"
           u"DIV 10                1E2999          1E2999          2E2999          2E2999"
           u"          7E2999          7E2999  49.00 %\n"
           u"DIV 11        9.0909091E2998  9.0909091E2998  1.8181818E2999  1.8181818E2999"
           u"  7.2727273E2999  7.2727273E2999  52.89 %\n"
           u"DIV 12        8.3333333E2998  8.3333333E2998  1.6666667E2999  1.6666667E2999"
           u"        7.5E2999        7.5E2999  56.25 %\n"
           u"DIV 13        7.6923077E2998  7.6923077E2998  1.5384615E2999  1.5384615E2999"
           u"  7.6923077E2999  7.6923077E2999  59.17 %\n"
           u"DIV 14        7.1428571E2998  7.1428571E2998  1.4285714E2999  1.4285714E2999"
           u"  7.8571429E2999  7.8571429E2999  61.73 %\n"
           u"DIV 15        6.6666667E2998  6.6666667E2998  1.3333333E2999  1.3333333E2999"
           u"          8E2999          8E2999  64.00 %\n"_s;
}

// Runs one row and expects success. A type area, margin or line count that moves by one hundredth
// or one line fails here, as nothing is compared with a tolerance.
void TestCalculationCommand::printsTheResult()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const ProgramRun r = paginor(arguments, locale);
    // Standard error comes before the exit status because the first failing QCOMPARE ends the
    // test: when the program refuses a row, the report then shows its message rather than only "1
    // is not 0".
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    // Looks for an argument that is exactly "json". Parsing both sides makes key order, line
    // breaks and forms such as 148.00 and 148 irrelevant, which lets the expected texts be laid
    // out for reading. The other formats are compared as raw text because their spacing and line
    // feeds are part of what a script receives.
    if (arguments.contains(u"json"_s)) // the same values, however the writer spaces them
        QCOMPARE(QJsonDocument::fromJson(r.standardOutput.toUtf8()),
                 QJsonDocument::fromJson(expected.toUtf8()));
    else
        QCOMPARE(r.standardOutput, expected);
}

// Each row holds the arguments, the exit status, the message without the program's name or line
// feed, and the locale. Status 2 stands for a command line that cannot be understood or whose
// options do not fit together. Status 1 stands for one that reads well but ends without a result,
// as with a failed calculation, a page that cannot be set or a font that is not installed.
void TestCalculationCommand::refusesWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("locale");

    // Cuts the command line at each single blank, so an argument that contains a blank cannot be
    // written this way, and two blanks in a row would produce an empty argument. Rows that need a
    // blank inside an argument call addRow with a list instead. The name goes through "%s" since
    // addRow takes a printf format and a percent sign in a name would otherwise be read as one.
    const auto rowUnder = [](const QString &locale, const char *name, const QString &arguments,
                             int exitCode, const QString &message) {
        QTest::addRow("%s", name) << arguments.split(u' ') << exitCode << message << locale;
    };
    // The usual way to add a row, under the point locale. Numbers inside the messages below are
    // therefore written as "210.00 mm"; only the German rows at the end go through rowUnder with
    // the comma locale.
    const auto row = [&](const char *name, const QString &arguments, int exitCode,
                         const QString &message) {
        rowUnder(point, name, arguments, exitCode, message);
    };
    const QString sidesMissing =
        u"Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben."_s;
    // The message for text that is no number at all. Passing both values to one arg() call fills
    // %1 and %2 in a single pass, so a percent sequence inside the quoted text could not be taken
    // for a placeholder.
    const auto unreadable = [](const QString &option, const QString &text) {
        return u"Falsche Eingabe in %1: '%2' ist kein gültiger Gleitkommawert."_s.arg(option, text);
    };

    // Unreadable numbers and bad combinations: exit status 2.
    const QString units = u"möglich sind mm, cm, in, pt und texpt"_s;
    // The names in the order the messages list them. The A and the B rows share it, since an
    // unknown page is answered with the whole list whichever series it resembles. Adding a page
    // size to the program changes this string and the copy in the right-to-left row further down.
    const QString pages =
        u"A0, A1, A2, A3, A4, A5, A6, A7, B0, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10"_s;
    // A number followed by letters is read as a number with a unit, so "1x" is answered with the
    // list of units. Text that does not begin with a number, such as "nan" or "mm" below, is
    // reported as unreadable instead. The two messages tell the user which part to correct.
    row("letters", u"--width 1x --height 3"_s, 2,
        u"Falsche Eingabe in --width: Unbekannte Einheit 'x'; "_s + units + u'.');
    row("nan", u"--width nan --height 3"_s, 2, unreadable(u"--width"_s, u"nan"_s));
    row("inf", u"--width 3 --height inf"_s, 2, unreadable(u"--height"_s, u"inf"_s));
    // 1e5000 lies beyond what the program can hold and is refused on reading. The rows with 1e3000
    // and 1e4932 are read without complaint and fail later, or not at all, which is why they
    // expect other messages and status 1 or 0.
    row("beyond the range", u"--width 1e5000 --height 3"_s, 2,
        unreadable(u"--width"_s, u"1e5000"_s));
    // Either sign may be the decimal separator, but a number has only one. With grouping signs not
    // accepted, "1.000,5" cannot be silently read as 1 or as 1000.5.
    row("thousands separator", u"--width 1.000,5 --height 3"_s, 2,
        unreadable(u"--width"_s, u"1.000,5"_s));
    row("unknown unit", u"--width 210 --height 3px"_s, 2,
        u"Falsche Eingabe in --height: Unbekannte Einheit 'px'; "_s + units + u'.');
    row("unit without a number", u"--width mm --height 3"_s, 2, unreadable(u"--width"_s, u"mm"_s));
    row("unit before the number", u"--width in5 --height 3"_s, 2,
        unreadable(u"--width"_s, u"in5"_s));
    // A lone separator is no zero, which would end in a division.
    row("decimal point alone", u"--width . --height 3"_s, 2, unreadable(u"--width"_s, u"."_s));
    row("decimal comma alone", u"--width 210 --height ,"_s, 2, unreadable(u"--height"_s, u","_s));
    row("separator and unit", u"--page A4 --binding ,mm"_s, 2,
        unreadable(u"--binding"_s, u",mm"_s));
    row("separator and exponent", u"--width .e5 --height 3"_s, 2,
        unreadable(u"--width"_s, u".e5"_s));
    // An empty value counts as a side not given, so the answer is the missing-side message and not
    // the one for an unreadable number.
    row("empty value", u"--width= --height 3"_s, 2, sidesMissing);
    // A number this long is unreadable because of its size, and it also checks that the message
    // does not repeat it in full: the expected line holds the first 40 nines and an ellipsis.
    const QString digits(100000, u'9');
    row("100,000 digits", u"--width "_s + digits + u" --height 3"_s, 2,
        unreadable(u"--width"_s, digits.left(40) + u'…'));
    row("one side only", u"--width 210"_s, 2, sidesMissing);
    row("only a format", u"--format json"_s, 2, sidesMissing);
    row("repeated option", u"--width 1 --width 2 --height 3"_s, 2,
        u"Die Option --width steht mehrfach da."_s);
    row("page and ratio", u"--page A4 --ratio golden"_s, 2,
        u"--page und --ratio schließen einander aus."_s);
    row("page and a side", u"--page A4 --width 210"_s, 2,
        u"--page legt beide Seiten fest; --width und --height passen nicht dazu."_s);
    // A ratio turns one side into the other, so it needs exactly one. With none there is nothing
    // to start from, and with two, as in the next row, the ratio would contradict or merely repeat
    // the sides. Both cases share one message.
    row("ratio without a side", u"--ratio golden"_s, 2,
        u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
    row("ratio with both sides", u"--ratio golden --width 1 --height 2"_s, 2,
        u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
    row("unknown ratio", u"--ratio 7:9 --width 3"_s, 2,
        u"Unbekannter Wert für --ratio: '7:9' (möglich: golden, 2:3, 3:4, 3:5, 1:2, 8:15, 9:16, "
        u"5:8, 1:sqrt2, 4:5, 5:6, 8:9, 15:16, zbr, dorisch, ionisch)."_s);
    row("unknown page", u"--page A8"_s, 2,
        u"Unbekannter Wert für --page: 'A8' (möglich: "_s + pages + u")."_s);
    // The landscape option changes nothing about how the name is checked: the answer is about B11,
    // as --landscape together with a page is a permitted pair.
    row("unknown B format", u"--page B11 --landscape"_s, 2,
        u"Unbekannter Wert für --page: 'B11' (möglich: "_s + pages + u")."_s);
    row("landscape alone", u"--landscape"_s, 2, u"--landscape gilt nur mit --page."_s);
    row("landscape with the sides", u"--width 297 --height 210 --landscape"_s, 2,
        u"--landscape gilt nur mit --page."_s);
    row("landscape with a ratio", u"--width 297 --ratio 1:sqrt2 --landscape"_s, 2,
        u"--landscape gilt nur mit --page."_s);
    // Here --landscape is in order, as a page is named, and the conflict is between the page and
    // the extra side. The height of 210 mm even agrees with the turned A4 and is refused all the
    // same: the rule goes by which options are present and not by their values.
    row("landscape page and a side", u"--page A4 --landscape --height 210"_s, 2,
        u"--page legt beide Seiten fest; --width und --height passen nicht dazu."_s);
    row("unknown construction", u"--page A4 --construction c"_s, 2,
        u"Unbekannter Wert für --construction: 'c' (möglich: paginor, a, b, all)."_s);
    row("unknown format", u"--page A4 --format docx"_s, 2,
        u"Unbekannter Wert für --format: 'docx' (möglich: text, json, latex, koma, typst, css, "
        u"svg, pdf, proof, scribus, odt)."_s);
    row("spread for text", u"--page A4 --spread"_s, 2,
        u"--spread gilt nur für die Zeichnungen: svg und pdf."_s);
    row("marks for JSON", u"--page A4 --format json --marks"_s, 2,
        u"--marks gilt nur für --format latex, koma, typst, css, svg, pdf oder scribus."_s);
    // CSS accepts marks but not spreads, so the message must name --spread. The row catches a
    // check that treats the two drawing options as one.
    row("spread for CSS, which takes marks", u"--page A4 --format css --marks --spread"_s, 2,
        u"--spread gilt nur für die Zeichnungen: svg und pdf."_s);
    row("negative binding", u"--page A4 --binding -1"_s, 2,
        u"Die Bundzugabe darf nicht negativ sein."_s);
    const QString bleedFormats =
        u"--bleed gilt nur für --format latex, koma, typst, css, svg, pdf oder scribus."_s;
    // qPrintable points into a temporary that lives until the end of the full statement. That is
    // long enough here, because addRow builds its own copy of the name before row() returns.
    // Storing the pointer in a variable first would leave it dangling.
    for (const char *format : {"json", "odt"})
        row(qPrintable(u"bleed for "_s + QLatin1String(format)),
            u"--page A4 --bleed 3 --format "_s + QLatin1String(format), 2, bleedFormats);
    // Without --format the output is text, and the format rules apply to that default exactly as
    // if it had been typed.
    row("bleed for the default format", u"--page A4 --bleed 3"_s, 2, bleedFormats);
    row("negative bleed", u"--page A4 --format scribus --bleed -0,5"_s, 2,
        u"Der Beschnitt darf nicht negativ sein."_s);
    row("unreadable bleed", u"--page A4 --format scribus --bleed 3,0,0mm"_s, 2,
        unreadable(u"--bleed"_s, u"3,0,0mm"_s));
    row("bleed in an unknown unit", u"--page A4 --format scribus --bleed 3px"_s, 2,
        u"Falsche Eingabe in --bleed: Unbekannte Einheit 'px'; "_s + units + u'.');
    row("negative bleed in points", u"--page A4 --format scribus --bleed -1pt"_s, 2,
        u"Der Beschnitt darf nicht negativ sein."_s);
    row("binding in an unknown unit", u"--page A4 --binding 8PX"_s, 2,
        u"Falsche Eingabe in --binding: Unbekannte Einheit 'PX'; "_s + units + u'.');
    row("negative binding in inches", u"--page A4 --binding -0,1in"_s, 2,
        u"Die Bundzugabe darf nicht negativ sein."_s);
    row("binding of a unit alone", u"--page A4 --binding cm"_s, 2,
        unreadable(u"--binding"_s, u"cm"_s));
    row("div in millimetres", u"--page A4 --div 12mm"_s, 2,
        u"Falsche Eingabe in --div: '12mm' ist keine ganze Zahl von 4 bis 50."_s);
    row("page number for text", u"--page A4 --foot 10mm"_s, 2,
        u"--foot gilt nur für --format json, latex, koma, typst, css, svg, pdf, scribus oder "
        u"odt."_s);
    // The underscore stands where the family's name has a blank, because row() would cut the
    // argument in two. The spelling does not matter in these rows: what is reported is the
    // combination of options, not the family.
    row("font for SVG", u"--page A4 --font Liberation_Serif --format svg"_s, 2,
        u"--font gilt nur für --format text, json, latex, koma, typst, css, proof, scribus oder "
        u"odt."_s);
    // For text and JSON a font serves to count characters, and that takes a size: from
    // --font-size, or from --leading divided by 1.2. With neither, the font could have no effect,
    // so it is refused instead of ignored.
    row("font for text without a grid", u"--page A4 --font Liberation_Serif"_s, 2,
        u"Zu --font gehört für --format text --leading oder --font-size."_s);
    row("font for JSON side by side without a grid",
        u"--page A4 --font Liberation_Serif --construction all --format json"_s, 2,
        u"Zu --font gehört für --format json --leading oder --font-size."_s);
    // fontconfig's matching would put another family in place of any of these.
    row("font not installed", u"--page A4 --font Nichtda --format odt"_s, 1,
        u"Die Schriftfamilie 'Nichtda' ist nicht installiert."_s);
    // Written as a list because the family contains blanks. The name joins a family and a style,
    // and only a family name is accepted, so this is status 1 like a font that does not exist.
    QTest::addRow("font named by family and style")
        << QStringList{u"--page"_s,  u"A5"_s,     u"--format"_s,
                       u"scribus"_s, u"--font"_s, u"Liberation Serif Bold"_s}
        << 1 << u"Die Schriftfamilie 'Liberation Serif Bold' ist nicht installiert."_s << point;
    QTest::addRow("font family's first word")
        << QStringList{u"--page"_s, u"A5"_s, u"--format"_s, u"odt"_s, u"--font"_s, u"Liberation"_s}
        << 1 << u"Die Schriftfamilie 'Liberation' ist nicht installiert."_s << point;
    row("pages for Writer", u"--page A4 --pages 3 --format odt"_s, 2,
        u"--pages gilt nur für --format scribus."_s);
    row("no pages", u"--page A4 --pages 0 --format scribus"_s, 2,
        u"Falsche Eingabe in --pages: '0' ist keine ganze Zahl von 1 bis 9999."_s);
    // Once a leading is given, a bare number after --foot or --head counts lines, and half a line
    // would leave the grid. A length remains possible, but needs its unit, which is what the
    // message says.
    row("half a line of foot", u"--page A5 --leading 13pt --foot 1,5 --format latex"_s, 2,
        u"Falsche Eingabe in --foot: '1,5' ist keine ganze Zahl von Zeilen; eine Länge braucht "
        u"ihre Einheit."_s);
    // The head's baseline has to lie above the first line's letters, so its distance must exceed
    // the font size: 13 pt / 1.2 = 10.83 pt, or 3.82 mm. The given 3 mm would put it inside the
    // type area.
    row("head in the type area", u"--page A5 --leading 13pt --head 3mm --format latex"_s, 2,
        u"Der Kolumnentitel stünde im Satzspiegel: --head muss größer sein als 3.82 mm."_s);
    // With no leading there are no lines to count, so the bare 30 means millimetres. The limit is
    // the top margin, a ninth of A5's 210 mm: 23.33 mm.
    row("head above the page", u"--page A5 --head 30 --format latex"_s, 2,
        u"Der Kolumnentitel stünde über der Seite: --head muss kleiner sein als 23.33 mm."_s);
    // Here 12 counts lines of 13 pt, together about 55 mm. The grid holds 31 lines, its last
    // baseline at 23.33 + 3.82 + 30 × 4.586 = 164.74 mm, so 210 - 164.74 = 45.26 mm remain below
    // it.
    row("page number below the page", u"--page A5 --leading 13pt --foot 12 --format latex"_s, 2,
        u"Die Pagina stünde unter der Seite: --foot muss kleiner sein als 45.26 mm."_s);
    row("no foot", u"--page A5 --foot 0 --format latex"_s, 2, u"--foot muss größer als 0 sein."_s);
    // Equality already fails: 210 - 210 leaves no width to construct on. The message prints the
    // binding with two decimals but quotes the page width as typed, so the same length appears as
    // "210.00 mm" and "210 mm" in one line.
    row("binding as wide as the page", u"--width 210 --height 297 --binding 210"_s, 2,
        u"Die Bundzugabe von 210.00 mm lässt von der Seitenbreite (210 mm) nichts übrig."_s);

    // The DIV family, the line grid and the side-by-side run.
    row("leading without a unit", u"--page A4 --leading 12"_s, 2,
        u"Falsche Eingabe in --leading: '12' hat keine Einheit; "_s + units + u'.');
    // Leading and font size have their own messages. A bare number is not taken as millimetres,
    // since 12 would far more likely be meant as points, and unreadable text is called an invalid
    // length rather than an invalid floating-point number.
    row("leading in an unknown unit", u"--page A4 --leading 12px"_s, 2,
        u"Falsche Eingabe in --leading: Unbekannte Einheit 'px'; "_s + units + u'.');
    row("leading nan", u"--page A4 --leading nan"_s, 2,
        u"Falsche Eingabe in --leading: 'nan' ist keine gültige Länge."_s);
    // "nan" followed by a unit must not get past the number check: a leading that is not a number
    // would compare false with every limit and slip through tests such as "greater than zero".
    row("leading nan with a unit", u"--page A4 --leading nanpt"_s, 2,
        u"Falsche Eingabe in --leading: 'nanpt' ist keine gültige Länge."_s);
    row("leading of a separator in points", u"--page A4 --leading ,pt"_s, 2,
        u"Falsche Eingabe in --leading: ',pt' ist keine gültige Länge."_s);
    row("font size without a unit", u"--page A4 --leading 12pt --font-size 10"_s, 2,
        u"Falsche Eingabe in --font-size: '10' hat keine Einheit; "_s + units + u'.');
    row("negative leading", u"--page A4 --leading -12pt"_s, 2,
        u"Der Zeilenabstand muss größer als null sein."_s);
    // The leading is checked before any construction runs. Otherwise a side-by-side run might
    // repeat the same complaint in each row and still end with status 0.
    row("zero leading", u"--page A4 --leading 0mm --construction all"_s, 2,
        u"Der Zeilenabstand muss größer als null sein."_s);
    row("zero font size", u"--page A4 --leading 12pt --font-size 0,0pt"_s, 2,
        u"Der Schriftgrad muss größer als null sein."_s);
    row("font size without leading", u"--page A4 --font-size 10pt"_s, 2,
        u"Zu --font-size gehört --leading."_s);
    // Without a grid the size only counts characters; Typst would set the font without it.
    row("font size without leading for Typst",
        u"--page A4 --font Liberation_Serif --font-size 10pt --format typst"_s, 2,
        u"Zu --font-size gehört --leading."_s);
    // The results write hundredths of a millimetre; Writer's twips would make 0.005 mm zero.
    row("leading below a hundredth for Writer", u"--page A4 --leading 0.005mm --format odt"_s, 2,
        u"Falsche Eingabe in --leading: '0.005mm' ist kleiner als 0.01 mm."_s);
    row("leading of 1e-15 mm", u"--page A4 --leading 1e-15mm"_s, 2,
        u"Falsche Eingabe in --leading: '1e-15mm' ist kleiner als 0.01 mm."_s);
    // Scribus moves a line taller than the baseline grid's step to the grid line after next.
    row("font larger than the leading for Scribus",
        u"--page A4 --leading 10pt --font-size 10.1pt --format scribus"_s, 2,
        u"Für --format scribus darf --font-size nicht größer sein als --leading: jede Zeile "
        u"rückte sonst auf die übernächste Grundlinie."_s);
    row("font size below a hundredth", u"--page A4 --leading 12pt --font-size 0,004mm"_s, 2,
        u"Falsche Eingabe in --font-size: '0,004mm' ist kleiner als 0.01 mm."_s);
    // The limit is the type area before the grid is laid into it: 297 × 2 / 3 = 198 mm on A4. A
    // leading beyond it leaves no room for a second line.
    row("leading taller than the type area", u"--page A4 --leading 200mm"_s, 2,
        u"Der Zeilenabstand von 200.00 mm ist größer als der 198.00 mm hohe Satzspiegel."_s);
    row("leading taller than the page", u"--page A4 --leading 30cm"_s, 2,
        u"Der Zeilenabstand von 300.00 mm ist größer als der 198.00 mm hohe Satzspiegel."_s);
    // The first baseline lies one font size below the top margin, and 1e3 cm is 10 m. The leading
    // of one inch passes its own check, so only the position of the first line can catch this
    // input.
    row("first line below the page", u"--page A4 --div 12 --leading 1in --font-size 1e3cm"_s, 2,
        u"Schon die erste Zeile reicht über den unteren Seitenrand hinaus."_s);
    // The rows from here to the Arabic-Indic digit fix what counts as a DIV: ASCII digits only,
    // without sign, fraction or unit, and a value from 4 to 50. Leading zeros are skipped and do
    // not help a value outside that range, so "0051" fails while
    // everySpellingGivesThePlainOnesResult accepts "0050".
    row("div 3", u"--page A4 --div 3"_s, 2,
        u"Falsche Eingabe in --div: '3' ist keine ganze Zahl von 4 bis 50."_s);
    row("div 51", u"--page A4 --div 51"_s, 2,
        u"Falsche Eingabe in --div: '51' ist keine ganze Zahl von 4 bis 50."_s);
    row("div 9.5", u"--page A4 --div 9.5"_s, 2,
        u"Falsche Eingabe in --div: '9.5' ist keine ganze Zahl von 4 bis 50."_s);
    row("div with a sign", u"--page A4 --div +9"_s, 2,
        u"Falsche Eingabe in --div: '+9' ist keine ganze Zahl von 4 bis 50."_s);
    row("div of zeros", u"--page A4 --div 000"_s, 2,
        u"Falsche Eingabe in --div: '000' ist keine ganze Zahl von 4 bis 50."_s);
    row("div 51 after zeros", u"--page A4 --div 0051"_s, 2,
        u"Falsche Eingabe in --div: '0051' ist keine ganze Zahl von 4 bis 50."_s);
    // A digit nine in Unicode, but not an ASCII one. Library functions that accept any decimal
    // digit would read it as 9, which lies within the range, so the check has to look at the
    // characters themselves.
    row("div in Arabic-Indic digits", u"--page A4 --div ٩"_s, 2,
        u"Falsche Eingabe in --div: '٩' ist keine ganze Zahl von 4 bis 50."_s);
    row("div with a construction", u"--page A4 --div 9 --construction paginor"_s, 2,
        u"--div und --construction schließen einander aus."_s);
    row("div with all", u"--page A4 --div 9 --construction all"_s, 2,
        u"--div und --construction schließen einander aus."_s);
    // A DIV worked out from the font needs the family and the leading; the font size may be left
    // out, as it follows from the leading. The next rows show that a font size alone cannot
    // replace the leading, although it is enough for counting characters.
    row("div calc without a font", u"--page A4 --div calc --leading 12pt"_s, 2,
        u"Zu --div calc gehört --font."_s);
    row("div calc without a size", u"--page A4 --div calc --font Serif"_s, 2,
        u"Zu --div calc gehört --leading."_s);
    row("div calc with a font size alone", u"--page A4 --div calc --font Serif --font-size 10pt"_s,
        2, u"Zu --div calc gehört --leading."_s);
    row("div calc with a construction", u"--page A4 --div calc --construction a"_s, 2,
        u"--div und --construction schließen einander aus."_s);
    // With all options in place the calculation gets as far as looking for the family, and the
    // refusal becomes status 1. The two rows above, where the leading is absent, end with status
    // 2.
    row("div calc in a font not installed",
        u"--page A4 --div calc --leading 12pt --font Keine-Solche"_s, 1,
        u"Die Schriftfamilie 'Keine-Solche' ist nicht installiert."_s);
    // These formats describe one page set-up, and a side-by-side run has a whole table of them.
    // Text and JSON are the two that can hold several rows.
    for (const char *format : {"latex", "koma", "typst", "css"})
        row(qPrintable(u"all as "_s + QLatin1String(format)),
            u"--page A4 --construction all --format "_s + QLatin1String(format), 2,
            u"--construction all gibt es nur mit --format text oder json."_s);

    // Calculations that fail as in the window: exit status 1.
    row("square page in A", u"--width 100 --height 100 --construction a"_s, 1,
        u"Ungültige Gleitkommaoperation."_s);
    // On a square page, A and B arrive at an undefined operation, reported in the window's words.
    // A page that is only almost square, 210 × 211 mm further down, does give numbers, but a
    // negative type area.
    row("square page in B", u"--width 100 --height 100 --construction b"_s, 1,
        u"Ungültige Gleitkommaoperation."_s);
    // Zero is a readable number, so this is not an input mistake: it fails in the calculation with
    // status 1. Negative zero in the next row must behave alike, though it carries a sign.
    row("zero width", u"--width 0 --height 150"_s, 1, u"Gleitkommadivision durch Null."_s);
    row("negative zero", u"--width -0 --height 297"_s, 1, u"Gleitkommadivision durch Null."_s);
    // The width itself can still be held, but multiplying it by the ratio cannot. The overflow has
    // to be reported rather than become an infinite height.
    row("derived side beyond the range", u"--width 1e4932 --ratio ionisch"_s, 1,
        u"Gleitkommaüberlauf."_s);
    // Side by side, a page on which every construction fails ends as the default one does.
    for (const char *format : {"text", "json"}) {
        // Builds the arguments, the format and a row name that contains the format, since the same
        // pages run as text and as JSON. Status 1 holds only because no construction succeeds on
        // these pages. On the 1:2 page of printsTheResult, A and B fail as well, but the other
        // rows have results and the run ends with 0.
        const auto allRow = [&](const char *name, const QString &page, const QString &message) {
            row(qPrintable(u"all as %1: %2"_s.arg(QLatin1String(format), QLatin1String(name))),
                page + u" --construction all --format "_s + QLatin1String(format), 1, message);
        };
        allRow("zero width", u"--width 0 --height 297"_s, u"Gleitkommadivision durch Null."_s);
        allRow("negative zero width", u"--width -0 --height 297"_s,
               u"Gleitkommadivision durch Null."_s);
        // Not the same message as for a zero width: the height takes part in the calculation at
        // another place and leads to an undefined operation instead of a division by zero.
        allRow("zero height", u"--width 210 --height 0"_s, u"Ungültige Gleitkommaoperation."_s);
        allRow("derived side beyond the range", u"--width 1e4932 --ratio ionisch"_s,
               u"Gleitkommaüberlauf."_s);
        // The height is above zero, 0.000283 × 25.4 / 72 = 0.0001 mm, but prints as 0.00. What
        // counts is the printed value, so a page whose output would show no height is refused.
        allRow("a page 0 mm high", u"--height 0.000283pt --width 31.04in"_s,
               u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenhöhe ist 0.00 mm."_s);
        allRow(
            "negative width", u"--width -210 --height 297"_s,
            u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist -210.00 mm."_s);
    }
    // JSON's readers hold a number in a double; Qt would write a larger one as null.
    row("beyond a JSON number", u"--width 1e400 --height 1e400 --format json"_s, 1,
        u"Aus diesen Maßen lässt sich kein JSON schreiben: 6.6666667E399 ist für eine JSON-Zahl "
        u"zu groß."_s);
    // The text format prints results for these same sides, in printsTheResult. The number quoted
    // is the width DIV 6 leaves, 3 / 6 of 1e3000: the three constructions before it overflow there
    // and offer no number to write.
    row("all beyond a JSON number",
        u"--width 1e3000 --height 1e3000 --construction all --format json"_s, 1,
        u"Aus diesen Maßen lässt sich kein JSON schreiben: 5E2999 ist für eine "
        u"JSON-Zahl zu groß."_s);
    // Page set-ups the window would show but no typesetting system can set.
    row("negative type area for LaTeX",
        u"--width 150 --height 100 --construction a --format latex"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist -33.33 mm."_s);
    // TeX holds lengths below 16384pt, about 5758 mm. 6000 mm exceeds that, although the number
    // itself could be printed without trouble.
    row("beyond TeX's largest length", u"--width 6000 --height 9000 --format latex"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit 6000.00 mm "
        u"zu groß."_s);
    // The same page and construction as in the LaTeX row above. The refusal does not depend on the
    // format, and the rows for Scribus, Writer, text and JSON keep it that way.
    row("negative type area for Scribus",
        u"--width 150 --height 100 --construction a --format scribus"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist -33.33 mm."_s);
    row("negative type area for Writer",
        u"--width 150 --height 100 --construction a --format odt"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist -33.33 mm."_s);
    // What the window shows, no output reports as a result.
    const QString noPage = u"Aus diesen Maßen lässt sich keine Seite setzen: "_s;
    row("text: a landscape page in A", u"--width 150 --height 100 --construction a"_s, 1,
        noPage + u"die Satzspiegelhöhe ist -33.33 mm."_s);
    row("json: a landscape page in A", u"--width 150 --height 100 --construction a --format json"_s,
        1, noPage + u"die Satzspiegelhöhe ist -33.33 mm."_s);
    row("text: B4 turned in A", u"--page B4 --landscape --construction a"_s, 1,
        noPage + u"die Satzspiegelhöhe ist -83.33 mm."_s);
    // One millimetre more height than width avoids the square's undefined operation and still
    // yields a type area of negative height. The two kinds of failure lie directly beside each
    // other, which is why both are tabled.
    row("json: 210 × 211 in A", u"--width 210 --height 211 --construction a --format json"_s, 1,
        noPage + u"die Satzspiegelhöhe ist -67.67 mm."_s);
    row("json: a page 0 mm high", u"--height 0.000283pt --div 22 --width 31.04in --format json"_s,
        1, noPage + u"die Seitenhöhe ist 0.00 mm."_s);
    // The built-in ratios taller than the circle of A and B reaches.
    for (const auto &[ratio, a, b] : {std::tuple(u"1:2"_s, u"-13.33"_s, u"-20.00"_s),
                                      std::tuple(u"8:15"_s, u"-7.14"_s, u"-10.71"_s),
                                      std::tuple(u"9:16"_s, u"-2.29"_s, u"-3.43"_s),
                                      std::tuple(u"dorisch"_s, u"-22.22"_s, u"-33.34"_s),
                                      std::tuple(u"ionisch"_s, u"-37.36"_s, u"-56.03"_s)})
        for (const auto &[construction, format, top] :
             {std::tuple(u"a"_s, u"json"_s, a), std::tuple(u"b"_s, u"text"_s, b)})
            row(qPrintable(u"%1: %2 in %3"_s.arg(format, ratio, construction.toUpper())),
                u"--width 100 --ratio %1 --construction %2 --format %3"_s.arg(ratio, construction,
                                                                              format),
                1, noPage + u"der obere Rand ist %1 mm."_s.arg(top));
    // Writer hangs each line's box, a leading tall, from the top of the type area.
    row("no room below the grid's last line for Writer",
        u"--page A7 --div 40 --leading 4mm --font-size 1mm --format odt"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: für 26 Zeilen zu 4.00 mm braucht "
        u"Writer mehr als die 102.37 mm unter dem oberen Rand."_s);
    // No page size is at fault here: A4 is in order, and the bleed alone is too large, so the
    // message has to name the bleed. The number is shown as 1E9 rather than as a long row of
    // digits.
    row("bleed too large to write", u"--page A4 --format scribus --bleed 1e9"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: der Beschnitt ist mit 1E9 mm zu groß."_s);
    row("too large to write for CSS", u"--width 1e8 --height 2e8 --format css"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit 1E8 mm zu "
        u"groß."_s);
    // The grid takes lines until it reaches 198 mm. The first baseline lies 0.01 / 1.2 = 0.0083 mm
    // down, and 19800 steps of 0.01 mm are needed from there, which makes 19801 lines. The limit
    // is checked on that count before anything is drawn.
    row("more baselines than a drawing holds", u"--page A4 --leading 0.01mm --format svg"_s, 1,
        u"Eine Zeichnung fasst höchstens 10000 Grundlinien; dieses Zeilenraster hat 19801."_s);
    // Over 14,400 pt a side no viewer shows the sheet; far beyond, cairo recursed without end.
    const QString largestSheet = u"Eine Zeichnung misst höchstens 5080 mm (14400 pt) je Seite; "_s;
    // Each entry passes the limit by another route, so the check has to use the finished sheet and
    // not the page. A spread doubles the width, 2 × 3000000 = 6000000 mm; marks add 10 mm on both
    // sides, 3000020 mm; a bleed is added twice, 210 + 2 × 2500 = 5210 mm; a proof does both, 2 ×
    // 15000000 + 20 = 30000020 mm.
    for (const auto &[name, arguments, sheet] :
         {std::tuple("a tall page's stripes",
                     u"--width 1000 --height 9000000 --div 9 --format pdf"_s, u"9000000 mm hoch"_s),
          std::tuple("a wide spread", u"--width 3000000 --height 1059 --spread --format pdf"_s,
                     u"6000000 mm breit"_s),
          std::tuple("a wide page's slug", u"--width 3000000 --height 1059 --marks --format pdf"_s,
                     u"3000020 mm breit"_s),
          std::tuple("a wide page's stripes",
                     u"--width 3000000 --height 1059 --div 32 --format svg"_s,
                     u"3000000 mm breit"_s),
          std::tuple("a sheet a bleed widens", u"--page A4 --bleed 2500 --format svg"_s,
                     u"5210 mm breit"_s),
          std::tuple("a proof's spread", u"--width 15000000 --height 800 --format proof"_s,
                     u"30000020 mm breit"_s)})
        row(name, arguments, 1, largestSheet + u"diese wäre "_s + sheet + u'.');
    // The sheet is within the size limit here, a spread of two 2500 mm pages and 5000 mm high, so
    // a second limit on the contents must catch it. The count is part of the expected line, so a
    // change in how a proof is filled changes this number.
    row("a proof of more characters than a drawing holds",
        u"--width 2500 --height 5000 --leading 2mm --font-size 1.5mm --format proof"_s, 1,
        u"Eine Zeichnung fasst höchstens 8000000 Formen und Schriftzeichen; diese hätte "
        u"14821133."_s);
    // A message is German text: its numbers take the locale's separator, as the text
    // format's do, while the page set-up it refuses would have written a point.
    rowUnder(comma, "German: negative type area",
             u"--width 150 --height 100 --construction a "
             u"--format typst"_s,
             1,
             u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist "
             u"-33,33 mm."_s);
    // The same cause as the 6000 mm row, with a length of five digits: the message writes
    // "20000,00", with the locale's decimal comma but no grouping sign.
    rowUnder(comma, "German: beyond TeX's largest length",
             u"--width 20000 --height 30000 --format latex"_s, 1,
             u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit "
             u"20000,00 mm zu groß."_s);
    // The comma also stands in a number with an exponent, and 1,5e9 comes back as "1,5E9". Input
    // in this form can therefore be copied from a message and typed again.
    rowUnder(comma, "German: too large to write for CSS",
             u"--width 1,5e9 --height 3e9 --format css"_s, 1,
             u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit "
             u"1,5E9 mm zu groß."_s);
    // The refusals with status 2 follow the locale too, not only the failed calculations. The page
    // width, quoted as typed, has no separator to change.
    rowUnder(comma, "German: binding as wide as the page",
             u"--width 210 --height 297 --binding 210"_s, 2,
             u"Die Bundzugabe von 210,00 mm lässt von der Seitenbreite (210 mm) nichts "
             u"übrig."_s);
}

// Checks the three things a script relies on: nothing on standard output, so a redirected file
// holds no half result; exactly one line on standard error, introduced by the program's name; and
// the exit status. The row's message is compared in full, so an additional warning from a library
// would fail the test as well.
void TestCalculationCommand::refusesWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, locale);

    const ProgramRun r = paginor(arguments, locale);
    QCOMPARE(r.standardOutput, QString());
    QCOMPARE(r.standardError, u"paginor: "_s + message + u'\n');
    QCOMPARE(r.exitCode, exitCode);
    // The status says the same where the line cannot be written.
    QCOMPARE(Testing::paginorWithoutStandardError(arguments, locale).exitCode, exitCode);
}

// Every length option in every unit gives what its value in millimetres gives; a page side
// keeps the value exactly, so even its printed field text is the same. A DIV's leading zeros
// change nothing.
void TestCalculationCommand::everySpellingGivesThePlainOnesResult_data()
{
    // Two argument lists per row, which must print the same: the typed one with a unit or leading
    // zeros, and the plain one. Nine option settings with eight spellings each and five DIV values
    // make 77 rows.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("plain");

    // One way to write a length, for the two lengths the options need. A page side of 12.7 mm
    // would be a very small page, and a binding or font size of 254 mm would not fit, so each
    // option takes the one that suits it.
    struct Spelling
    {
        const char *name;
        QString small, large; // 12.7 mm and 254 mm
    };
    // The values are chosen so that each unit meets the millimetre value exactly: 0.5 in × 25.4 =
    // 12.7 mm, 36 pt × 25.4 / 72 = 12.7 mm and 36.135 texpt × 25.4 / 72.27 = 12.7 mm. Ten inches,
    // 720 pt and 722.7 texpt are 254 mm in the same way. A value that needed rounding could make
    // the outputs differ without any mistake in the program.
    const Spelling spellings[] = {
        {"millimetres", u"12.7mm"_s, u"254mm"_s},
        {"centimetres", u"1.27cm"_s, u"25.4cm"_s},
        {"inches", u"0.5in"_s, u"10in"_s},
        {"DTP points", u"36pt"_s, u"720pt"_s},
        {"TeX points", u"36.135texpt"_s, u"722.7texpt"_s},
        {"upper case", u"36PT"_s, u"720PT"_s},
        {"decimal comma", u"1,27cm"_s, u"25,4cm"_s},
        {"blank before the unit", u"0.5 in"_s, u"10 in"_s},
    };
    // An option under test together with the arguments that make it valid. Those stand in front
    // and the tested option is appended, so both lists of a row differ in their last item only.
    struct Option
    {
        QString name;
        QStringList around;
        bool side;     // 254 mm, where the others take 12.7 mm
        bool unitless; // a bare number is millimetres
    };
    // The surrounding arguments keep each length within its limits: a head at 12.7 mm stays inside
    // A4's top margin of 33 mm, and a font of 12.7 mm fits the leading of 13 mm. --width occurs
    // twice because a side is used directly in one entry and to derive the other side in the next.
    // The row names stay distinct through the first surrounding argument.
    const Option options[] = {
        {u"--width"_s, {u"--height"_s, u"300"_s}, true, true},
        {u"--height"_s, {u"--width"_s, u"120"_s}, true, true},
        {u"--width"_s, {u"--ratio"_s, u"golden"_s}, true, true},
        {u"--binding"_s, {u"--page"_s, u"A4"_s}, false, true},
        {u"--bleed"_s, {u"--page"_s, u"A4"_s, u"--format"_s, u"scribus"_s}, false, true},
        {u"--leading"_s, {u"--page"_s, u"A4"_s}, false, false},
        {u"--font-size"_s, {u"--page"_s, u"A4"_s, u"--leading"_s, u"13mm"_s}, false, false},
        {u"--head"_s, {u"--page"_s, u"A4"_s, u"--format"_s, u"latex"_s}, false, true},
        {u"--foot"_s, {u"--page"_s, u"A4"_s, u"--format"_s, u"latex"_s}, false, true},
    };
    for (const Option &o : options) {
        // The plain value: a bare number where the option takes millimetres by default, otherwise
        // with "mm", since leading and font size refuse a number without a unit. For those two,
        // the "millimetres" spelling is the plain one and its row compares two identical command
        // lines.
        const QString millimetres =
            (o.side ? u"254"_s : u"12.7"_s) + (o.unitless ? QString() : u"mm"_s);
        for (const Spelling &s : spellings)
            QTest::addRow("%s %s in %s", qPrintable(o.name), qPrintable(o.around.first()), s.name)
                << o.around + QStringList{o.name, o.side ? s.large : s.small}
                << o.around + QStringList{o.name, millimetres};
    }

    // Ends in --div so that each row only appends a value. JSON shows the DIV as a number, which
    // would betray a value read wrongly even if the margins happened to round alike.
    const QStringList page = {u"--page"_s, u"A4"_s, u"--format"_s, u"json"_s, u"--div"_s};
    // The value after 40 zeros must be found by skipping them. A reader that limits the number of
    // digits, or collects them in a fixed space, would pass the short entries and fail this one.
    const QList<QPair<QString, QString>> divs = {
        {u"09"_s, u"9"_s},    {u"009"_s, u"9"_s},
        {u"0009"_s, u"9"_s},  {QString(40, u'0') + u"12"_s, u"12"_s},
        {u"0050"_s, u"50"_s},
    };
    for (const auto &[zeros, div] : divs)
        QTest::addRow("--div %s", qPrintable(zeros))
            << page + QStringList{zeros} << page + QStringList{div};
}

// The outputs have to be identical to the last character. That is possible because the lengths run
// in formats that do not repeat the typed text; JSON's "typed" part would differ between 0.5in and
// 12.7.
void TestCalculationCommand::everySpellingGivesThePlainOnesResult()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, plain);

    // The plain run is checked for success first. If both runs were refused, both would print
    // nothing and the comparison at the end would pass without showing anything.
    const ProgramRun expected = paginor(plain, comma);
    QCOMPARE(expected.exitCode, 0);
    const ProgramRun r = paginor(typed, comma);
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.standardOutput, expected.standardOutput);
}

// Combines five pages with four leadings to twenty rows. The third column gives the leading in
// millimetres, worked out here and not taken from the program.
void TestCalculationCommand::jsonBaselinesAddUp_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("leading");
    QTest::addColumn<double>("millimetres");

    // The pages differ in where the grid starts and how much it must fill: upright, turned,
    // another construction, another DIV with a binding. The last one gives head and foot as bare
    // numbers, which count lines because each row also has a leading.
    const QList<QPair<const char *, QStringList>> pages = {
        {"A4", {u"--page"_s, u"A4"_s}},
        {"B5 turned", {u"--page"_s, u"B5"_s, u"--landscape"_s}},
        {"120mm x 190 in construction B",
         {u"--width"_s, u"120mm"_s, u"--height"_s, u"190"_s, u"--construction"_s, u"b"_s}},
        {"A6 in DIV 12 with binding",
         {u"--page"_s, u"A6"_s, u"--div"_s, u"12"_s, u"--binding"_s, u"3mm"_s}},
        {"A5 with head and foot in lines",
         {u"--page"_s, u"A5"_s, u"--head"_s, u"2"_s, u"--foot"_s, u"1"_s}},
    };
    // A DTP point is 25.4 / 72 mm and a TeX point 25.4 / 72.27 mm, so 13pt are 4.5861 mm and
    // 12texpt 4.2175 mm. These have no end in decimal form, so a leading rounded to hundredths in
    // JSON would not pass the test's narrow limit.
    const QList<QPair<QString, double>> leadings = {
        {u"13pt"_s, 13 * 25.4 / 72},
        {u"4.2mm"_s, 4.2},
        {u"12texpt"_s, 12 * 25.4 / 72.27},
        {u"0,5cm"_s, 5},
    };
    for (const auto &[name, page] : pages)
        for (const auto &[leading, millimetres] : leadings)
            QTest::addRow("%s, %s", name, qPrintable(leading)) << page << leading << millimetres;
}

// JSON's grid lengths carry all their digits: the first baseline and the leadings reach the
// last one, and the lengths keep the text they were typed as.
void TestCalculationCommand::jsonBaselinesAddUp()
{
    QFETCH(QStringList, page);
    QFETCH(QString, leading);
    QFETCH(double, millimetres);

    // Runs without naming a locale. The leading "0,5cm" has to be read all the same, since the
    // separator typed does not depend on one.
    const ProgramRun r =
        paginor(page + QStringList{u"--leading"_s, leading, u"--format"_s, u"json"_s});
    QCOMPARE(r.standardError, QString());
    const QJsonObject document = QJsonDocument::fromJson(r.standardOutput.toUtf8()).object();
    const QJsonObject input = document[u"input"_s].toObject();
    const QJsonObject result = document[u"result"_s].toObject();
    const double step = input[u"leading"_s].toDouble();
    const double fontSize = input[u"fontSize"_s].toDouble();
    const double first = result[u"firstBaseline"_s].toDouble();
    const double last = result[u"lastBaseline"_s].toDouble();
    const int lines = result[u"lines"_s].toInt();

    // The limit of 1e-12 mm leaves room only for the rounding of a double, so it fails if the
    // leading was shortened on its way. Seventeen digits in the failure text are enough to tell
    // any two doubles apart, where the default six would show both as equal.
    QVERIFY2(qAbs(step - millimetres) < 1e-12, qPrintable(QString::number(step, 'g', 17)));
    // The original spelling is kept beside the converted value, for instance "0,5cm" with its
    // comma next to the number 5.
    QCOMPARE(input[u"typed"_s][u"leading"_s].toString(), leading);
    // A member that is absent from the JSON reads as 0, so this also catches a missing count. With
    // one line, the sum below would hold whatever the leading was.
    QVERIFY(lines > 1);
    // A grid of n lines has n - 1 steps. In the DIV 10 row of printsTheResult this reads 27.866 +
    // 35 × 4.77985 = 195.161 mm. A leading cut to 4.78 would miss that by 0.005 mm, five times
    // what is allowed here.
    QVERIFY(qAbs(first + (lines - 1) * step - last) < 0.001);
    // The grid hangs from the top margin as printed, in hundredths, and not from the unrounded
    // one: 24.00 + 3.866 = 27.866 mm in the same example. Starting from an unrounded margin could
    // be off by up to 0.005 mm and fail.
    QVERIFY(qAbs(result[u"top"_s].toDouble() + fontSize - first) < 0.001);
    // The printed type area holds the last line.
    QVERIFY(last <= input[u"height"_s].toDouble() - result[u"bottom"_s].toDouble() + 1e-9);
    // Head and foot are null on the other pages, so only the last page enters here. Its head is 2
    // lines and its foot 1, and those numbers are built into the checks: two leadings above the
    // first baseline and one below the last. A further page with other counts would need them as
    // columns.
    if (input[u"head"_s].isDouble()) {
        QVERIFY(qAbs(input[u"head"_s].toDouble() - 2 * step) < 1e-12);
        QVERIFY(qAbs(first - 2 * step - result[u"headBaseline"_s].toDouble()) < 0.001);
        QVERIFY(qAbs(last + step - result[u"footBaseline"_s].toDouble()) < 0.001);
    }
}

// The rows need Liberation Serif and TeX Gyre Pagella installed where the tests run. The third
// column is a piece of the output that contains the family as the format writes it.
void TestCalculationCommand::takesAnInstalledFontFamily_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("written"); // as fontconfig spells it

    QTest::addRow("Writer, as fontconfig spells it")
        << u"odt"_s << u"Liberation Serif"_s << u"style:font-name=\"Liberation Serif\""_s;
    // The lower-case name must lead to the installed spelling in the file. Copying the typed name
    // would leave it to the reading program whether it finds the font.
    QTest::addRow("Writer, in lower case")
        << u"odt"_s << u"liberation serif"_s << u"style:font-name=\"Liberation Serif\""_s;
    // Scribus is given the family together with its style, so "Regular" has to be added to what
    // was typed, besides correcting the capitals.
    QTest::addRow("Scribus, in capitals")
        << u"scribus"_s << u"TEX GYRE PAGELLA"_s << u"FONT=\"TeX Gyre Pagella Regular\""_s;
}

// Searches the output for the font's name and leaves the rest of the document to other tests. A
// failure prints the whole output, as the text actually written is what one needs to see.
void TestCalculationCommand::takesAnInstalledFontFamily()
{
    QFETCH(QString, format);
    QFETCH(QString, family);
    QFETCH(QString, written);

    const ProgramRun r = paginor({u"--page"_s, u"A5"_s, u"--leading"_s, u"12pt"_s, u"--format"_s,
                                  format, u"--font"_s, family});
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.standardOutput.contains(written), qPrintable(r.standardOutput));
}

// Each page is combined with each set of extras, which makes 28 rows. Both decimal signs occur in
// the widths although the test runs them all under the comma locale.
void TestCalculationCommand::divNineIsTheDefault_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Widths of 532.575 mm and 7.245 mm on a 297 mm page lie where plain ninths print the
    // inner margin one hundredth off the nine-part construction.
    const QStringList pages[] = {
        {u"--page"_s, u"A4"_s},
        {u"--page"_s, u"A5"_s},
        {u"--width"_s, u"170"_s, u"--height"_s, u"240"_s},
        {u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s},
        {u"--width"_s, u"297"_s, u"--height"_s, u"210"_s},
        {u"--width"_s, u"532,575"_s, u"--height"_s, u"297"_s},
        {u"--width"_s, u"7.245"_s, u"--height"_s, u"297"_s},
    };
    // The first entry is empty, so each page also runs as it is. A binding of 8 or 12.5 mm is
    // wider than the 7.245 mm page, so those rows are refusals, and DIV 9 has to refuse them in
    // the same words.
    const QStringList extras[] = {
        {},
        {u"--binding"_s, u"8"_s},
        {u"--leading"_s, u"12pt"_s},
        {u"--binding"_s, u"12,5"_s, u"--leading"_s, u"13.6texpt"_s, u"--font-size"_s, u"11texpt"_s},
    };
    for (const QStringList &page : pages)
        for (const QStringList &extra : extras)
            QTest::addRow("%s", qPrintable((page + extra).join(u' '))) << page + extra;
}

// Every format prints the same for DIV 9 as for the default; JSON differs only in the
// names it gives the construction.
void TestCalculationCommand::divNineIsTheDefault()
{
    QFETCH(QStringList, arguments);
    for (const QString &format : {u"text"_s, u"latex"_s, u"typst"_s, u"css"_s, u"json"_s}) {
        // The format is added here and --div only for the second run, so the two command lines
        // differ in nothing but the DIV.
        const QStringList withFormat = arguments + QStringList{u"--format"_s, format};
        const ProgramRun byDefault = paginor(withFormat, comma);
        const ProgramRun div = paginor(withFormat + QStringList{u"--div"_s, u"9"_s}, comma);
        // Compared with each other and not with 0, since some rows are meant to be refused.
        QCOMPARE(div.exitCode, byDefault.exitCode);
        QCOMPARE(div.standardError, byDefault.standardError);
        // Outside JSON the two outputs must match to the letter. A refused JSON run takes this way
        // too: its standard output is no document to adapt, and both runs must leave the same text
        // there.
        if (format != u"json"_s || byDefault.exitCode != 0) {
            QCOMPARE(div.standardOutput, byDefault.standardOutput);
            continue;
        }
        // Turns the default's document into the one DIV 9 should give by changing just the two
        // names, so any other difference fails. The inner object is a copy, because toObject()
        // returns one, and must be put back into the document for the changes to count.
        QJsonObject expected = QJsonDocument::fromJson(byDefault.standardOutput.toUtf8()).object();
        QJsonObject input = expected[u"input"_s].toObject();
        input[u"construction"_s] = u"div9"_s;
        input[u"div"_s] = 9;
        expected[u"input"_s] = input;
        // Compared as objects, as the order and spacing of the members carry no meaning.
        QCOMPARE(QJsonDocument::fromJson(div.standardOutput.toUtf8()).object(), expected);
    }
}

// Every value a message quotes, wherever it comes from, stays on the message's one line:
// cut after 40 characters, with control characters, line breaks and direction controls
// shown as U+FFFD.
void TestCalculationCommand::quotesHostileValuesOnOneLine_data()
{
    // No locale column: the test runs each row under the point locale. Arguments are given as
    // lists because several contain characters that row() in the refusal table could not carry.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList a4 = {u"--page"_s, u"A4"_s};
    // Long enough that a message repeating it in full would flood a terminal or a log, and far
    // above the 40 characters that are quoted.
    const QString huge(100000, u'x');
    // The line break stands where a blank would be allowed, as in "10 in". It must not pass as
    // one, and in the message it has to be replaced, or the output would have a second line.
    QTest::addRow("line break in a length")
        << a4 + QStringList{u"--leading"_s, u"12\npt"_s} << 2
        << u"Falsche Eingabe in --leading: '12\uFFFDpt' ist keine gültige Länge."_s;
    // Ends in "m" and holds digits, but the control character makes it an invalid length and not
    // an unknown unit. Written out unchanged, the sequence would switch the terminal's colour.
    QTest::addRow("escape sequence in a unit")
        << a4 + QStringList{u"--leading"_s, u"12\x1b[31m"_s} << 2
        << u"Falsche Eingabe in --leading: '12\uFFFD[31m' ist keine gültige Länge."_s;
    // U+2028 is not an ASCII control character, yet programs that follow Unicode break the line at
    // it. A filter for codes below 32 alone would let it through.
    QTest::addRow("line separator in a unit")
        << a4 + QStringList{u"--font-size"_s, u"10p\u2028t"_s, u"--leading"_s, u"12pt"_s} << 2
        << u"Falsche Eingabe in --font-size: '10p\uFFFDt' ist keine gültige Länge."_s;
    // Letters only, so this one is an unknown unit and the list of units follows the shortened
    // quotation. Shortening the whole message instead would lose that list.
    QTest::addRow("100,000-character unit")
        << a4 + QStringList{u"--leading"_s, u"12"_s + huge} << 2
        << u"Falsche Eingabe in --leading: Unbekannte Einheit '%1…'; möglich sind mm, cm, in, "
           u"pt und texpt."_s.arg(huge.left(40));
    // The override would make a terminal show the rest of the line from right to left, the
    // program's own words included. It is also not stripped before the lookup, so the name does
    // not become A4.
    QTest::addRow("right-to-left override in a page name")
        << QStringList{u"--page"_s, u"\u202eA4"_s} << 2
        << u"Unbekannter Wert für --page: '\uFFFDA4' (möglich: A0, A1, A2, A3, A4, A5, A6, "
           u"A7, B0, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10)."_s;
    // An unreadable side goes through the floating-point message and not the one for lengths, so
    // quoting is checked on that route as well. The sequence would clear the screen if it were
    // printed unchanged.
    QTest::addRow("escape sequence in a side")
        << QStringList{u"--width"_s, u"\x1b[2J210"_s, u"--height"_s, u"297"_s} << 2
        << u"Falsche Eingabe in --width: '\uFFFD[2J210' ist kein gültiger Gleitkommawert."_s;
    // A width that reads as 210 mm, quoted as typed.
    const QString zeros = QString(100000, u'0') + u"210"_s;
    // The width is valid, and the binding of 300 mm is what fails. The quotation therefore comes
    // from an accepted value, not a refused one, and still has to be cut after 40 characters, all
    // of them zeros here.
    QTest::addRow("100,000-digit width in the binding's message")
        << QStringList{u"--width"_s, zeros, u"--height"_s, u"297"_s, u"--binding"_s, u"300"_s} << 2
        << u"Die Bundzugabe von 300.00 mm lässt von der Seitenbreite (%1… mm) nichts "
           u"übrig."_s.arg(zeros.left(40));
    // A folder that does not exist makes opening the file fail, so the tests leave nothing behind,
    // and the refusal is status 1: the command line was in order.
    const QString missing = u"/nonexistent-folder/"_s;
    // The 40 characters count from the start of the path. The folder takes 20 of them, so 20 of
    // the name's letters are left before the ellipsis.
    QTest::addRow("100,000-character file name")
        << a4 + QStringList{u"--output"_s, missing + huge} << 1
        << u"Datei %1… kann nicht erstellt werden."_s.arg(QString(missing + huge).left(40));
    // Both characters are legal in file names on Unix, so such a name can reach the message
    // without a typing mistake. This path is shorter than 40 characters and shows the replacement
    // without the cut.
    QTest::addRow("line break and escape in a file name")
        << a4 + QStringList{u"--output"_s, missing + u"a\nb\x1b[2J"_s} << 1
        << u"Datei %1a\uFFFDb\uFFFD[2J kann nicht erstellt werden."_s.arg(missing);
}

// The same three checks as for the other refusals, with expected texts that hold U+FFFD where the
// argument held a control character. The comparison with the complete line also proves that there
// is only one.
void TestCalculationCommand::quotesHostileValuesOnOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const ProgramRun r = paginor(arguments, point);
    QCOMPARE(r.standardOutput, QString());
    QCOMPARE(r.standardError, u"paginor: "_s + message + u'\n');
    QCOMPARE(r.exitCode, exitCode);
}

void TestCalculationCommand::sideBySideRowsAreTheSingleRuns_data()
{
    QTest::addColumn<QStringList>("page");
    // With the grid the bottom margins differ from row to row, as each construction fills its own
    // height with whole lines.
    QTest::addRow("A4 with a grid") << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s};
    QTest::addRow("landscape with binding and a grid")
        << QStringList{u"--width"_s,   u"150"_s, u"--height"_s,    u"100"_s, u"--binding"_s, u"5"_s,
                       u"--leading"_s, u"4mm"_s, u"--font-size"_s, u"3mm"_s};
    // A and B end with an undefined operation here, so their rows hold an error, while the others
    // have results and the run still succeeds.
    QTest::addRow("square page") << QStringList{u"--width"_s, u"100"_s, u"--height"_s, u"100"_s};
    QTest::addRow("1:2, too tall for A and B")
        << QStringList{u"--width"_s, u"100"_s, u"--ratio"_s, u"1:2"_s};
    // Each side fits a double but their product of 1e600 does not. The share must come from the
    // quotients of the sides, or it would be infinite divided by infinite.
    QTest::addRow("sides of 1e300 mm, an area beyond a double")
        << QStringList{u"--width"_s, u"1e300"_s, u"--height"_s, u"1e300"_s};
}

// Each row of the side-by-side JSON is what the construction alone gives: the same result,
// or the message it ends with. The share is the printed type area over the page's area.
void TestCalculationCommand::sideBySideRowsAreTheSingleRuns()
{
    QFETCH(QStringList, page);
    const QStringList json = {u"--format"_s, u"json"_s};
    const ProgramRun all = paginor(page + json + QStringList{u"--construction"_s, u"all"_s});
    // Zero even where single constructions fail: their reasons stand in the rows, and the run
    // counts as a success as long as one construction gives a page.
    QCOMPARE(all.exitCode, 0);
    const QJsonObject document = QJsonDocument::fromJson(all.standardOutput.toUtf8()).object();
    const QJsonObject input = document[u"input"_s].toObject();
    const QJsonArray rows = document[u"results"_s].toArray();

    // The fixed order of the table: the default construction, A, B, then DIV 6 to 15, thirteen
    // rows in all. The rows are matched to these names by position.
    QStringList names = {u"paginor"_s, u"a"_s, u"b"_s};
    for (int div = 6; div <= 15; ++div)
        names.append(u"div%1"_s.arg(div));
    QCOMPARE(rows.size(), names.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A copy from which members are removed. take() reads a value and drops it, so what
        // remains at the end can be compared as a whole with the single run's result, and an
        // unexpected additional member fails the comparison.
        QJsonObject row = rows[i].toObject();
        QCOMPARE(row.take(u"construction"_s).toString(), names[i]);
        // "div12" becomes --div 12 by leaving out the first three letters. The others are passed
        // to --construction by the name they have in the JSON.
        const QStringList choice = names[i].startsWith(u"div"_s)
                                       ? QStringList{u"--div"_s, names[i].mid(3)}
                                       : QStringList{u"--construction"_s, names[i]};
        const ProgramRun single = paginor(page + json + choice);
        // The row holds the bare message; on its own the same construction prints it after the
        // program's name and with a line feed. Both are added back for the comparison, which keeps
        // the two texts word for word alike.
        if (row.contains(u"error"_s)) {
            QVERIFY(single.exitCode != 0);
            QCOMPARE(u"paginor: "_s + row[u"error"_s].toString() + u'\n', single.standardError);
            continue;
        }
        QCOMPARE(single.exitCode, 0);
        // Taken out before the comparison below, because a single run's result has no share.
        const double share = row.take(u"share"_s).toDouble();
        const QJsonObject result =
            QJsonDocument::fromJson(single.standardOutput.toUtf8())[u"result"_s].toObject();
        QCOMPARE(row, result);
        const QJsonObject typeArea = result[u"typeArea"_s].toObject();
        // Side over side, as a page's area may lie beyond a double.
        const double expectedShare =
            100 * (typeArea[u"width"_s].toDouble() / input[u"width"_s].toDouble()) *
            (typeArea[u"height"_s].toDouble() / input[u"height"_s].toDouble());
        // The share has two decimals, so it may be off by half a hundredth, and the small addition
        // covers the rounding of doubles. It is built from the printed sides: on the 100 × 200 mm
        // page, 66.67 × 133.34 / 20000 gives 44.45 %, where exact ninths would give 44.44 %.
        QVERIFY2(qAbs(share - expectedShare) <= 0.005 + 1e-9, qPrintable(names[i]));
    }
}

// The rows cover the ways a font size can come about: from the leading, given beside one, and
// given alone without a grid. The last row chooses the DIV from the font as well. The font is
// added by the test.
void TestCalculationCommand::countsTheCharactersPerLine_data()
{
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<QString>("locale");

    QTest::addRow("A4, the font size from the leading")
        << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s} << point;
    QTest::addRow("A5 at 11 texpt with binding, decimal comma")
        << QStringList{u"--page"_s,      u"A5"_s,      u"--leading"_s, u"13,6texpt"_s,
                       u"--font-size"_s, u"11texpt"_s, u"--binding"_s, u"8"_s}
        << comma;
    // The only row without a leading. The test treats it separately in two places, because
    // --font-size without --leading is refused once the font is gone.
    QTest::addRow("A5, a font size without a grid")
        << QStringList{u"--page"_s, u"A5"_s, u"--font-size"_s, u"10pt"_s} << point;
    QTest::addRow("DIV from the font")
        << QStringList{u"--page"_s, u"B5"_s, u"--leading"_s, u"12pt"_s, u"--div"_s, u"calc"_s}
        << point;
}

// The count stands in the text after the lines and before a chosen DIV, rounded from the
// number JSON gives; without --font, the text is what it was, line for line.
void TestCalculationCommand::countsTheCharactersPerLine()
{
    QFETCH(QStringList, page);
    QFETCH(QString, locale);
    const QStringList font = {u"--font"_s, u"Liberation Serif"_s};

    const ProgramRun json = paginor(page + font + QStringList{u"--format"_s, u"json"_s}, locale);
    QCOMPARE(json.standardError, QString());
    const QJsonObject result =
        QJsonDocument::fromJson(json.standardOutput.toUtf8())[u"result"_s].toObject();
    const double characters = result[u"charactersPerLine"_s].toDouble();
    // A missing member would read as 0, so the lower bound also proves that the number is there.
    // The wide range avoids fixing the exact count, which depends on the installed font's letter
    // widths.
    QVERIFY2(characters > 20 && characters < 200, qPrintable(json.standardOutput));

    const ProgramRun text = paginor(page + font, locale);
    QCOMPARE(text.standardError, QString());
    QStringList lines = text.standardOutput.split(u'\n');
    // Finds the complete line, so the number must be the rounded one and the line must hold
    // nothing else. Position 0 is excluded too, as the line before it is read next.
    const qsizetype counted = lines.indexOf(u"Zeichen je Zeile: ≈ %1"_s.arg(qRound(characters)));
    QVERIFY2(counted > 0, qPrintable(text.standardOutput));
    // With a grid the count follows the number of lines, and without one the outer margin, which
    // is then the last line of the ordinary text.
    QVERIFY(lines[counted - 1].startsWith(page.contains(u"--leading"_s) ? u"Zeilen: "_s
                                                                        : u"Außen: "_s));
    // With the line gone, the rest can be compared with a run without the font. The index now
    // points to the line that followed it, which the DIV check uses.
    lines.removeAt(counted);
    // The check expects 12 pt / 1.2 = 10 pt = 3.53 mm for a size that was not typed, and the
    // leading in the words of the command line. The DIV itself comes from the JSON run, so both
    // formats must have chosen the same one.
    if (page.contains(u"calc"_s)) {
        // The leading as typed, the font size left to the default (12 pt / 1.2) in millimetres.
        QCOMPARE(lines[counted],
                 u"DIV: %1 (aus der Schrift berechnet: Liberation Serif in 3.53 mm, "
                 u"Zeilenabstand 12pt)"_s.arg(result[u"div"_s].toInt()));
        return; // --div calc needs the font
    }
    // Without a grid, --font-size only measures the font.
    QStringList plainPage = page;
    // Removes two items, the option and its value. Left in, the run without a font would end with
    // the message that --font-size needs --leading.
    if (!page.contains(u"--leading"_s))
        plainPage.remove(plainPage.indexOf(u"--font-size"_s), 2);
    const ProgramRun plain = paginor(plainPage, locale);
    // split() keeps the empty piece after the last line feed, so join() restores the text exactly,
    // final line feed included.
    QCOMPARE(lines.join(u'\n'), plain.standardOutput);
    // Without a font the member is absent altogether and not null, unlike the grid's values. A
    // reader has to ask whether it is there.
    const ProgramRun plainJson = paginor(plainPage + QStringList{u"--format"_s, u"json"_s}, locale);
    QVERIFY(!plainJson.standardOutput.contains(u"charactersPerLine"_s));
}

void TestCalculationCommand::sideBySideCountsEachConstructionsCharacters_data()
{
    // The second column says whether --div calc is added to the side-by-side run. Rows with true
    // must name both --leading and --font-size, since the test reads both back from the arguments.
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<bool>("divFromFont");

    QTest::addRow("A4 at 12 pt") << QStringList{u"--page"_s, u"A4"_s, u"--leading"_s, u"12pt"_s}
                                 << false;
    QTest::addRow("A5 with binding, DIV from the font")
        << QStringList{u"--page"_s,      u"A5"_s,      u"--leading"_s, u"13.6texpt"_s,
                       u"--font-size"_s, u"11texpt"_s, u"--binding"_s, u"8"_s}
        << true;
    // A large font on a large page: typearea's calculation goes beyond DIV 15.
    QTest::addRow("A3 at 24 pt, DIV from the font beyond 15")
        << QStringList{u"--page"_s, u"A3"_s, u"--leading"_s, u"28pt"_s, u"--font-size"_s, u"24pt"_s}
        << true;
}

// Side by side, each construction counts what its own run counts, the text rounds what JSON
// gives, a wider type area holds more characters, and a DIV chosen from the font is the one
// marked among the rows.
void TestCalculationCommand::sideBySideCountsEachConstructionsCharacters()
{
    QFETCH(QStringList, page);
    QFETCH(bool, divFromFont);
    page << u"--font"_s << u"Liberation Serif"_s;
    const QStringList json = {u"--format"_s, u"json"_s};
    // A fixed DIV excludes --construction all, but "calc" may join it: it does not replace the
    // table, it marks a row in it.
    const QStringList all = QStringList{u"--construction"_s, u"all"_s} +
                            (divFromFont ? QStringList{u"--div"_s, u"calc"_s} : QStringList());

    // Stays empty when no DIV is asked for. Comparing a number with an empty optional gives false,
    // so the comparisons below need no separate case for that.
    std::optional<int> chosen;
    if (divFromFont) {
        // The chosen DIV is learnt from a run of its own, because it depends on the font's
        // measurements. The side-by-side run must then arrive at the same one.
        const ProgramRun calc = paginor(page + json + QStringList{u"--div"_s, u"calc"_s});
        QCOMPARE(calc.exitCode, 0);
        chosen =
            QJsonDocument::fromJson(calc.standardOutput.toUtf8())[u"result"_s][u"div"_s].toInt();
    }
    const ProgramRun sideBySide = paginor(page + json + all);
    QCOMPARE(sideBySide.standardError, QString());
    const QJsonArray rows =
        QJsonDocument::fromJson(sideBySide.standardOutput.toUtf8())[u"results"_s].toArray();
    QStringList names = {u"paginor"_s, u"a"_s, u"b"_s};
    // A chosen DIV above 15 gets an additional row at the end, and the values between are left
    // out: a choice of 17 would give 15 followed by 17. With no choice, value_or(0) leaves the end
    // at 15.
    for (int div = 6; div <= std::max(15, chosen.value_or(0)); ++div)
        if (div <= 15 || div == chosen)
            names.append(u"div%1"_s.arg(div));
    QCOMPARE(rows.size(), names.size());

    // QMap keeps its keys sorted, so its first and last values belong to the narrowest and the
    // widest type area, whatever the order of the rows.
    QMap<double, double> charactersByWidth;
    QList<double> characters;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        const QString name = row.take(u"construction"_s).toString();
        QCOMPARE(name, names[i]);
        row.remove(u"share"_s);
        const int div = name.startsWith(u"div"_s) ? name.mid(3).toInt() : 0;
        // Only the row of the chosen DIV has a "div" member. In the others take() finds nothing
        // and yields 0, and the constructions without a DIV have 0 on both sides as well.
        QCOMPARE(row.take(u"div"_s).toInt(), div == chosen ? div : 0);
        // The row's DIV is passed as a plain number, not as "calc". The single result therefore
        // has no "div" member, and matches the row once that has been taken out.
        const ProgramRun single = paginor(page + json +
                                          (div ? QStringList{u"--div"_s, QString::number(div)}
                                               : QStringList{u"--construction"_s, name}));
        QCOMPARE(row,
                 QJsonDocument::fromJson(single.standardOutput.toUtf8())[u"result"_s].toObject());
        const double width = row[u"typeArea"_s][u"width"_s].toDouble();
        characters.append(row[u"charactersPerLine"_s].toDouble());
        QVERIFY(characters.back() > 0);
        // The same width must give exactly the same count, as the font is the same for all rows.
        // The nine-part construction and DIV 9 meet here, for example.
        if (charactersByWidth.contains(width))
            QCOMPARE(characters.back(), charactersByWidth.value(width));
        charactersByWidth.insert(width, characters.back());
    }
    // Far apart, the measures differ by a dozen characters at least.
    QVERIFY(charactersByWidth.last() > charactersByWidth.first() + 12);

    // The same run as text, to compare its table with the unrounded numbers collected from JSON.
    const ProgramRun text = paginor(page + all);
    QCOMPARE(text.standardError, QString());
    QStringList lines = text.standardOutput.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines[1].endsWith(u"  Zeichen je Zeile"_s));
    // Returns the argument after the given option, in the spelling typed. The option has to be
    // present: indexOf() gives -1 otherwise, and the first argument would be returned without any
    // complaint.
    const auto typed = [&page](const QString &option) { return page.at(page.indexOf(option) + 1); };
    // The closing line about the chosen DIV is taken off the list while it is checked, so that the
    // count of lines below is the same with and without a choice. Both lengths are expected as
    // typed, since here the font size is given too.
    if (chosen)
        QCOMPARE(lines.takeLast(),
                 u"DIV: %1 (aus der Schrift berechnet: Liberation Serif in %2, Zeilenabstand %3)"_s
                     .arg(*chosen)
                     .arg(typed(u"--font-size"_s), typed(u"--leading"_s)));
    // Two heading lines and one line per construction. Checked before the loop, as fewer lines
    // would make the index below run past the end.
    QCOMPARE(lines.size(), 2 + characters.size());
    // The lines stand in the order of the JSON rows, so the same index serves both. Only the end
    // of each line is compared; its other columns are fixed by the tables of printsTheResult.
    for (qsizetype i = 0; i < characters.size(); ++i)
        QVERIFY2(lines[2 + i].endsWith(u"  ≈ %1"_s.arg(qRound(characters[i]))),
                 qPrintable(lines[2 + i]));
}

// The class has Q_OBJECT inside a .cpp file, so the code moc generates for it is included at the
// end, after the class is known. Without that include the meta-object would be undefined, and Qt
// Test finds the slots through it.
PAGINOR_TEST_MAIN_CORE(TestCalculationCommand)
#include "tst_calculationcommand.moc"
