/*
 * Checks the step from the strings shown in the result fields to the six-line text.
 * ReadResultFields parses the strings into a TypeArea, whose width and height are what the shown
 * margins leave of the page, and BuildResultText joins both into lines. The tests vary one A4 set
 * and also pin down which bad field is reported first.
 */
#include <QTest>

#include "Failure.h"
#include "ResultFields.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Geometry::ResultFields)

class TestResultFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheSixLines();
    void typeAreaComesFromTheShownMargins();
    void stopsAtTheFirstFieldThatDoesNotParse_data();
    void stopsAtTheFirstFieldThatDoesNotParse();
};

static ResultFields a4()
{
    // Initialised by position: width, height, then top, inner, bottom and outer margin; a swap
    // would still compile.
    return {u"210"_s,      u"297"_s,      u"33,00 mm"_s, u"23,33 mm"_s,
            u"66,00 mm"_s, u"46,67 mm"_s, u"A4"_s,       u"Paginor"_s};
}

void TestResultFields::buildsTheSixLines()
{
    const ResultFields fields = a4();
    const QString text = BuildResultText(fields, ReadResultFields(fields));
    QCOMPARE(text, u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\r"
                   u"Satzspiegel: 140,00 mm (Breite) × 198,00 mm (Höhe)\r"
                   u"Oben: 33,00 mm\r"
                   u"Innen: 23,33 mm\r"
                   u"Unten: 66,00 mm\r"
                   u"Außen: 46,67 mm"_s);
    QVERIFY(!text.contains(u'\n'));
}

void TestResultFields::typeAreaComesFromTheShownMargins()
{
    ResultFields fields = a4();
    fields.seitenbreite = u"100"_s;
    fields.innen = u"11,11 mm"_s;
    fields.aussen = u"22,22 mm"_s;
    const Geometry::TypeArea t = ReadResultFields(fields);
    // 100 − 11.11 − 22.22 is 66.67, whereas two thirds of 100 would be 66.666…; comparing the
    // unrounded value tells the two apart.
    QCOMPARE(t.satzspiegelbreite, 100.0L - 11.11L - 22.22L);
    QVERIFY(BuildResultText(fields, t).contains(u"Satzspiegel: 66,67 mm (Breite)"_s));
    fields.seitenbreite = u"210,5"_s;
    QVERIFY(
        BuildResultText(fields, ReadResultFields(fields)).startsWith(u"Seitenmaße: 210,5 mm"_s));
}

void TestResultFields::stopsAtTheFirstFieldThatDoesNotParse_data()
{
    QTest::addColumn<ResultFields>("fields");
    QTest::addColumn<QString>("message");
    ResultFields placeholders = a4();
    placeholders.oben = u"Oben"_s;
    placeholders.innen = u"Innen"_s;
    placeholders.unten = u"Unten"_s;
    placeholders.aussen = u"Außen"_s;
    // 'In' is "Innen" less three characters, the length of " mm": the unit is cut off by length,
    // not by matching it.
    QTest::addRow("placeholders: inner first")
        << placeholders << u"'In' ist kein gültiger Gleitkommawert"_s;
    ResultFields outer = a4();
    outer.aussen = u"Au"_s;
    outer.unten = u"x mm"_s;
    // "Au" is shorter than the unit, so nothing is left to quote; the bad bottom margin would have
    // been quoted as 'x'.
    QTest::addRow("outer before bottom") << outer << u"'' ist kein gültiger Gleitkommawert"_s;
    ResultFields side = a4();
    side.seitenhoehe = u"1x"_s;
    // Page sides carry no unit, so the text is quoted whole.
    QTest::addRow("page side") << side << u"'1x' ist kein gültiger Gleitkommawert"_s;
}

void TestResultFields::stopsAtTheFirstFieldThatDoesNotParse()
{
    QFETCH(ResultFields, fields);
    QFETCH(QString, message);
    try {
        ReadResultFields(fields);
        QFAIL("parsed");
    } catch (const Geometry::ConversionError &e) {
        QCOMPARE(e.message(), message);
    }
}

PAGINOR_TEST_MAIN_CORE(TestResultFields)
#include "tst_resultfields.moc"
