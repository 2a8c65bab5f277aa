// Calculations on the command line, as a script runs them: what each format prints, and
// one line and the right exit status for every input the program cannot use.

#include <QJsonDocument>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::paginor;
using Testing::ProgramRun;

namespace {

const QString comma = u"de_DE.UTF-8"_s, point = u"C.UTF-8"_s;

} // namespace

class TestCalculationCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsTheResult_data();
    void printsTheResult();
    void refusesWithOneLine_data();
    void refusesWithOneLine();
};

void TestCalculationCommand::printsTheResult_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The window's own A4 example of its clipboard text, with line feeds.
    QTest::addRow("text: the window's A4 example") << comma
        << QStringList{u"--width"_s, u"210"_s, u"--height"_s, u"297"_s}
        << u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 140,00 mm (Breite) × 198,00 mm (Höhe)\n"
           u"Oben: 33,00 mm\nInnen: 23,33 mm\nUnten: 66,00 mm\nAußen: 46,67 mm\n"_s;
    QTest::addRow("text: construction B as in the window's table") << comma
        << QStringList{u"--width"_s, u"120"_s, u"--height"_s, u"180"_s, u"--construction"_s,
                       u"b"_s}
        << u"Seitenmaße: 120 mm (Breite) × 180 mm (Höhe)\n"
           u"Satzspiegel: 78,46 mm (Breite) × 117,69 mm (Höhe)\n"
           u"Oben: 20,77 mm\nInnen: 13,85 mm\nUnten: 41,54 mm\nAußen: 27,69 mm\n"_s;
    QTest::addRow("text: comma and point typed under a point locale") << point
        << QStringList{u"--width=120,0"_s, u"--height"_s, u"180.0"_s}
        << u"Seitenmaße: 120.0 mm (Breite) × 180.0 mm (Höhe)\n"
           u"Satzspiegel: 80.00 mm (Breite) × 120.00 mm (Höhe)\n"
           u"Oben: 20.00 mm\nInnen: 13.33 mm\nUnten: 40.00 mm\nAußen: 26.67 mm\n"_s;
    // The derived width is written and read back rounded, as the window's field holds it.
    QTest::addRow("text: width derived from the height") << comma
        << QStringList{u"--height"_s, u"297"_s, u"--ratio"_s, u"1:sqrt2"_s}
        << u"Seitenmaße: 210,01 mm (Breite) × 297 mm (Höhe)\n"
           u"Satzspiegel: 140,01 mm (Breite) × 198,00 mm (Höhe)\n"
           u"Oben: 33,00 mm\nInnen: 23,33 mm\nUnten: 66,00 mm\nAußen: 46,67 mm\n"_s;
    // Constructed on the visible 160 mm; the 10 mm join the inner margin.
    QTest::addRow("text: binding correction") << comma
        << QStringList{u"--width"_s, u"170"_s, u"--height"_s, u"240"_s, u"--binding"_s, u"10"_s}
        << u"Seitenmaße: 170 mm (Breite) × 240 mm (Höhe)\n"
           u"Satzspiegel: 106,66 mm (Breite) × 160,00 mm (Höhe)\n"
           u"Oben: 26,67 mm\nInnen: 27,78 mm\nUnten: 53,33 mm\nAußen: 35,56 mm\n"_s;
    QTest::addRow("json: a fixed format in construction A") << comma
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s, u"--format"_s,
                       u"json"_s}
        << uR"({
  "unit": "mm",
  "input": {
    "width": 148.00,
    "height": 210.00,
    "ratio": null,
    "page": "A5",
    "construction": "a",
    "binding": 0.00
  },
  "result": {
    "top": 22.92,
    "inner": 22.92,
    "bottom": 68.76,
    "outer": 45.84,
    "typeArea": {"width": 79.24, "height": 118.32}
  }
}
)"_s;
    // The window's table: a landscape page in A leaves a negative type-area height.
    QTest::addRow("json: the window's landscape page in A") << point
        << QStringList{u"--width"_s, u"150"_s, u"--height"_s, u"100"_s, u"--construction"_s,
                       u"A"_s, u"--format"_s, u"json"_s}
        << uR"({
  "unit": "mm",
  "input": {
    "width": 150.00,
    "height": 100.00,
    "ratio": null,
    "page": null,
    "construction": "a",
    "binding": 0.00
  },
  "result": {
    "top": 33.33,
    "inner": 33.33,
    "bottom": 100.00,
    "outer": 66.67,
    "typeArea": {"width": 50.00, "height": -33.33}
  }
}
)"_s;
    QTest::addRow("latex: golden section with binding") << comma
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s,
                       u"8"_s, u"--format"_s, u"latex"_s}
        << u"\\usepackage[paperwidth=170.00mm,paperheight=275.07mm,top=30.56mm,"
           u"bottom=61.13mm,inner=26.00mm,outer=36.00mm,twoside]{geometry}\n"_s;
    QTest::addRow("typst: 2:3 from the height") << comma
        << QStringList{u"--height"_s, u"240"_s, u"--ratio"_s, u"2:3"_s, u"--format"_s,
                       u"typst"_s}
        << u"#set page(width: 160.00mm, height: 240.00mm, margin: (top: 26.67mm, "
           u"bottom: 53.33mm, inside: 17.78mm, outside: 35.56mm))\n"_s;
    QTest::addRow("css: inner margin on the spine side of each page") << comma
        << QStringList{u"--width"_s, u"148,5"_s, u"--height"_s, u"210"_s, u"--construction"_s,
                       u"b"_s, u"--format"_s, u"css"_s}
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
}

void TestCalculationCommand::printsTheResult()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const ProgramRun r = paginor(arguments, locale);
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    if (arguments.contains(u"json"_s)) // the same values, however the writer spaces them
        QCOMPARE(QJsonDocument::fromJson(r.standardOutput.toUtf8()),
                 QJsonDocument::fromJson(expected.toUtf8()));
    else
        QCOMPARE(r.standardOutput, expected);
}

void TestCalculationCommand::refusesWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("locale");

    const auto rowUnder = [](const QString &locale, const char *name, const QString &arguments,
                             int exitCode, const QString &message) {
        QTest::addRow("%s", name) << arguments.split(u' ') << exitCode << message << locale;
    };
    const auto row = [&](const char *name, const QString &arguments, int exitCode,
                         const QString &message) {
        rowUnder(point, name, arguments, exitCode, message);
    };
    const QString sidesMissing = u"Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben."_s;
    const auto unreadable = [](const QString &option, const QString &text) {
        return u"Falsche Eingabe in %1: '%2' ist kein gültiger Gleitkommawert."_s.arg(option, text);
    };

    // Unreadable numbers and bad combinations: exit status 2.
    row("letters", u"--width 1x --height 3"_s, 2, unreadable(u"--width"_s, u"1x"_s));
    row("nan", u"--width nan --height 3"_s, 2, unreadable(u"--width"_s, u"nan"_s));
    row("inf", u"--width 3 --height inf"_s, 2, unreadable(u"--height"_s, u"inf"_s));
    row("beyond the range", u"--width 1e5000 --height 3"_s, 2,
        unreadable(u"--width"_s, u"1e5000"_s));
    row("thousands separator", u"--width 1.000,5 --height 3"_s, 2,
        unreadable(u"--width"_s, u"1.000,5"_s));
    row("unit", u"--width 210mm --height 3"_s, 2, unreadable(u"--width"_s, u"210mm"_s));
    row("empty value", u"--width= --height 3"_s, 2, sidesMissing);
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
    row("ratio without a side", u"--ratio golden"_s, 2,
        u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
    row("ratio with both sides", u"--ratio golden --width 1 --height 2"_s, 2,
        u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
    row("unknown ratio", u"--ratio 7:9 --width 3"_s, 2,
        u"Unbekannter Wert für --ratio: '7:9' (möglich: golden, 2:3, 3:4, 3:5, 1:2, 8:15, 9:16, "
        u"5:8, 1:sqrt2, 4:5, 5:6, 8:9, 15:16, zbr, dorisch, ionisch)."_s);
    row("unknown page", u"--page A8"_s, 2,
        u"Unbekannter Wert für --page: 'A8' (möglich: A0, A1, A2, A3, A4, A5, A6, A7)."_s);
    row("unknown construction", u"--page A4 --construction c"_s, 2,
        u"Unbekannter Wert für --construction: 'c' (möglich: paginor, a, b)."_s);
    row("unknown format", u"--page A4 --format pdf"_s, 2,
        u"Unbekannter Wert für --format: 'pdf' (möglich: text, json, latex, typst, css)."_s);
    row("negative binding", u"--page A4 --binding -1"_s, 2,
        u"Die Bindekorrektur darf nicht negativ sein."_s);
    row("binding as wide as the page", u"--width 210 --height 297 --binding 210"_s, 2,
        u"Die Bindekorrektur von 210.00 mm lässt von der Seitenbreite (210 mm) nichts übrig."_s);

    // Calculations that fail as in the window: exit status 1.
    row("square page in A", u"--width 100 --height 100 --construction a"_s, 1,
        u"Ungültige Gleitkommaoperation."_s);
    row("square page in B", u"--width 100 --height 100 --construction b"_s, 1,
        u"Ungültige Gleitkommaoperation."_s);
    row("zero width", u"--width 0 --height 150"_s, 1, u"Gleitkommadivision durch Null."_s);
    row("negative zero", u"--width -0 --height 297"_s, 1, u"Gleitkommadivision durch Null."_s);
    row("derived side beyond the range", u"--width 1e4932 --ratio ionisch"_s, 1,
        u"Gleitkommaüberlauf."_s);
    // Page set-ups the window would show but no typesetting system can set.
    row("negative type area for LaTeX", u"--width 150 --height 100 --construction a --format latex"_s,
        1, u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist -33.33 mm."_s);
    row("beyond TeX's largest length", u"--width 6000 --height 9000 --format latex"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit 6000.00 mm "
        u"zu groß."_s);
    row("too large to write for CSS", u"--width 1e8 --height 2e8 --format css"_s, 1,
        u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit 1E8 mm zu "
        u"groß."_s);
    // A message is German text: its numbers take the locale's separator, as the text
    // format's do, while the page set-up it refuses would have written a point.
    rowUnder(comma, "German: negative type area", u"--width 150 --height 100 --construction a "
                                                  u"--format typst"_s,
             1, u"Aus diesen Maßen lässt sich keine Seite setzen: die Satzspiegelhöhe ist "
                u"-33,33 mm."_s);
    rowUnder(comma, "German: beyond TeX's largest length",
             u"--width 20000 --height 30000 --format latex"_s, 1,
             u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit "
             u"20000,00 mm zu groß."_s);
    rowUnder(comma, "German: too large to write for CSS", u"--width 1,5e9 --height 3e9 --format css"_s,
             1, u"Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit "
                u"1,5E9 mm zu groß."_s);
    rowUnder(comma, "German: binding as wide as the page",
             u"--width 210 --height 297 --binding 210"_s, 2,
             u"Die Bindekorrektur von 210,00 mm lässt von der Seitenbreite (210 mm) nichts "
             u"übrig."_s);
}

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
}

PAGINOR_TEST_MAIN_CORE(TestCalculationCommand)
#include "tst_calculationcommand.moc"
