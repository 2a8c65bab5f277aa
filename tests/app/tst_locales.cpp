// The window's and the command line's numbers under locales that bend numbers each their
// own way: every number a person reads takes the locale's decimal separator and no group
// separator, the page set-ups keep their point, and all hold the same values whatever the
// C library's locale would make of printf. Expected texts are written for a German reader;
// the locale's separator takes the place of each comma.

#include <QTest>

#include "Application.h"
#include "FormFixture.h"
#include "ProgramRun.h"
#include "TestLocales.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the numbers of the window and of the command line under each test locale, against
// expected texts written once with a comma. The data functions cross the locales with a table of
// cases, and the tests swap the comma for the locale's separator just before they compare. The
// window test switches the locale of its own process and fills in a form; the command line test
// starts the program under the locale and reads its streams and exit code. The swap replaces every
// comma in a text, so an expected text may hold no comma but a decimal one.
QString withSeparator(QString text, QChar separator)
{
    return text.replace(u',', separator);
}

} // namespace

class TestLocales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the data functions and the tests, so the test locales can be found
    // by the time any of them is switched to or handed to the program.
    void initTestCase() { Testing::findTestLocales(); }
    void windowWritesTheLocalesNumbers_data();
    void windowWritesTheLocalesNumbers();
    void commandLineWritesTheLocalesNumbers_data();
    void commandLineWritesTheLocalesNumbers();
};

void TestLocales::windowWritesTheLocalesNumbers_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("results");

    struct Page
    {
        const char *name;
        QString width, height;
        QStringList results;
    };
    // Each result follows from ninths of the page: inner margin width/9, top height/9, outer and
    // bottom twice that, type area two thirds of each side. For 6000 × 9000 that gives 666,67
    // inside, 1000,00 at the top, 1333,33 outside, 2000,00 at the bottom and 4000,00 × 6000,00
    // between them. The results stand in the order top, inner, bottom, outer, type area.
    const Page pages[] = {
        // Margins below 1/16 mm leave the exact expansion for the standard library's.
        {"below a millimetre",
         u"0,3"_s,
         u"0,45"_s,
         {u"0,05 mm"_s, u"0,03 mm"_s, u"0,10 mm"_s, u"0,07 mm"_s,
          u"Satzspiegel: 0,20 mm × 0,30 mm"_s}},
        {"thousands",
         u"6000"_s,
         u"9000"_s,
         {u"1000,00 mm"_s, u"666,67 mm"_s, u"2000,00 mm"_s, u"1333,33 mm"_s,
          u"Satzspiegel: 4000,00 mm × 6000,00 mm"_s}},
        {"general form",
         u"1200000000"_s,
         u"1800000000"_s,
         {u"2E8 mm"_s, u"1,3333333E8 mm"_s, u"4E8 mm"_s, u"2,6666667E8 mm"_s,
          u"Satzspiegel: 8E8 mm × 1,2E9 mm"_s}},
    };
    // Every locale meets every page, and the row's name joins both, so a failure tells which pair
    // broke.
    for (const Testing::TestLocale &l : Testing::kTestLocales)
        for (const Page &p : pages)
            QTest::addRow("%s, %s", l.name, p.name)
                << QByteArray(l.name) << l.separator << p.width << p.height << p.results;
}

// Typed and calculated in the window under the locale, C library and Qt alike.
void TestLocales::windowWritesTheLocalesNumbers()
{
    QFETCH(QByteArray, locale);
    QFETCH(QChar, separator);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QStringList, results);

    // Named so that it lives to the end of the test: the form is built, filled in, calculated and
    // read while the switch is in force. It has to come before the fixture.
    const Testing::LocaleSwitch under(locale.constData());
    QVERIFY(under.loaded);
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 0); // free proportion: both sides typed
    // The sides are typed with the locale's own separator, so reading numbers is tested as well as
    // writing them.
    f.enterSides(withSeparator(width, separator), withSeparator(height, separator));
    f.calculate();
    // Checked before the results: a message here means that the input was refused, which explains
    // more than differing texts would.
    QVERIFY(f.dialogs.messages.isEmpty());
    // QFETCH made a local copy of the list, so changing it in place leaves the row's data as it
    // was.
    for (QString &text : results)
        text = withSeparator(text, separator);
    QCOMPARE(f.resultTexts(), results);
}

void TestLocales::commandLineWritesTheLocalesNumbers_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("forReaders"); // false: a page set-up, whose commas stay
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");

    struct Run
    {
        const char *name;
        // Split at every single space when the row is added, so no argument may contain a space,
        // and two spaces in a row would make an empty argument.
        QString arguments;
        bool forReaders;
        int exitCode;
        QString standardOutput, standardError;
    };
    // Typed with a point under every locale; the swap of separators is never applied to arguments.
    // The texts for readers still show the locale's separator, so 0.3 comes back as 0,3 in the
    // German form.
    const QString small = u"--width 0.3 --height 0.45"_s;
    const Run runs[] = {
        {"text below a millimetre",
         small,
         true,
         0,
         u"Seitenmaße: 0,3 mm (Breite) × 0,45 mm (Höhe)\n"
         u"Satzspiegel: 0,20 mm (Breite) × 0,30 mm (Höhe)\n"
         u"Oben: 0,05 mm\nInnen: 0,03 mm\nUnten: 0,10 mm\nAußen: 0,07 mm\n"_s,
         {}},
        {"json below a millimetre",
         small + u" --format json"_s,
         false,
         0,
         uR"({
    "input": {
        "binding": 0,
        "construction": "paginor",
        "div": null,
        "fontSize": null,
        "foot": null,
        "head": null,
        "height": 0.45,
        "landscape": false,
        "leading": null,
        "page": null,
        "ratio": null,
        "typed": {
            "height": "0.45",
            "width": "0.3"
        },
        "width": 0.3
    },
    "result": {
        "bottom": 0.1,
        "firstBaseline": null,
        "footBaseline": null,
        "headBaseline": null,
        "inner": 0.03,
        "lastBaseline": null,
        "lines": null,
        "outer": 0.07,
        "top": 0.05,
        "typeArea": {
            "height": 0.3,
            "width": 0.2
        }
    },
    "unit": "mm"
}
)"_s,
         {}},
        {"latex below a millimetre",
         small + u" --format latex"_s,
         false,
         0,
         u"\\usepackage[paperwidth=0.30mm,paperheight=0.45mm,top=0.05mm,bottom=0.10mm,"
         u"inner=0.03mm,outer=0.07mm,twoside]{geometry}\n"_s,
         {}},
        {"text in thousands, typed with a comma",
         u"--width 6000,0 --height 9000"_s,
         true,
         0,
         u"Seitenmaße: 6000,0 mm (Breite) × 9000 mm (Höhe)\n"
         u"Satzspiegel: 4000,00 mm (Breite) × 6000,00 mm (Höhe)\n"
         u"Oben: 1000,00 mm\nInnen: 666,67 mm\nUnten: 2000,00 mm\nAußen: 1333,33 mm\n"_s,
         {}},
        {"refusal in thousands",
         u"--width 6000 --height 9000 --format latex"_s,
         true,
         1,
         {},
         u"paginor: Aus diesen Maßen lässt sich keine Seite setzen: die Seitenbreite ist mit "
         u"6000,00 mm zu groß.\n"_s},
        {"refusal of a binding",
         small + u" --binding 0.3"_s,
         true,
         2,
         {},
         u"paginor: Die Bundzugabe von 0,30 mm lässt von der Seitenbreite (0,3 mm) nichts "
         u"übrig.\n"_s},
    };
    for (const Testing::TestLocale &l : Testing::kTestLocales)
        for (const Run &r : runs)
            QTest::addRow("%s, %s", l.name, r.name)
                << QByteArray(l.name) << l.separator << r.arguments.split(u' ') << r.forReaders
                << r.exitCode << r.standardOutput << r.standardError;
}

// The program started with LC_ALL set to the locale; LOCPATH leads it to the test locales.
void TestLocales::commandLineWritesTheLocalesNumbers()
{
    QFETCH(QByteArray, locale);
    QFETCH(QChar, separator);
    QFETCH(QStringList, arguments);
    QFETCH(bool, forReaders);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    const Testing::ProgramRun r = Testing::paginor(arguments, QString::fromLatin1(locale));
    // Messages are for people whatever the format, so standard error is swapped in every row, even
    // where a page set-up was asked for. It is compared first, since an unexpected message says
    // most about a failed run.
    QCOMPARE(r.standardError, withSeparator(standardError, separator));
    // Page set-ups are compared unchanged: their commas separate entries, as in
    // top=0.05mm,bottom=0.10mm, and a swap would spoil the expected text.
    QCOMPARE(r.standardOutput,
             forReaders ? withSeparator(standardOutput, separator) : standardOutput);
    QCOMPARE(r.exitCode, exitCode);
}

PAGINOR_TEST_MAIN_WIDGETS(TestLocales)
#include "tst_locales.moc"
