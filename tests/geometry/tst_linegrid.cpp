/*
 * Checks fitToLineGrid, which sets the type area to a whole number of lines, and writtenMargins,
 * which rounds the resulting top and bottom margins to hundredths. The height is the font size for
 * the first line plus one leading for each further line; it grows to the next whole line and the
 * bottom margin gives way. The tests start from one small page with easy numbers and cover exact
 * fits, refusals, line counts too large to hold, rounding and the default font size.
 */
#include <QTest>

#include "LineGrid.h"
#include "MillimetreText.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;
using Testing::ld;

Q_DECLARE_METATYPE(long double)

namespace {

// A 100 mm high page with a 70 mm type area 10 mm below its top edge.
TypeArea page()
{
    TypeArea t;
    // The parts add up to the page: 10 + 70 + 20 = 100 high and 8 + 56 + 16 = 80 wide. The
    // expected values below rest on these sums, so a change to one part needs another to match.
    t.seitenbreite = 80;
    t.seitenhoehe = 100;
    t.oben = 10;
    t.innen = 8;
    t.unten = 20;
    t.aussen = 16;
    t.satzspiegelbreite = 56;
    t.satzspiegelhoehe = 70;
    return t;
}

} // namespace

class TestLineGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsWholeLines_data();
    void fitsWholeLines();
    void holdsExactFits_data();
    void holdsExactFits();
    void refuses_data();
    void refuses();
    void tooManyLinesOverflow();
    void writtenMarginsHoldTheLines_data();
    void writtenMarginsHoldTheLines();
    void fontSizeDefaultsToFiveSixthsOfTheLeading();
};

void TestLineGrid::fitsWholeLines_data()
{
    QTest::addColumn<QByteArray>("leading");
    QTest::addColumn<QByteArray>("fontSize");
    // The counts are given as qint64 in the rows because Qt Test refuses a value whose type
    // differs from the column's.
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("bottom");

    // 4 + 13 * 5 = 69 falls short of 70: one line more, the bottom margin gives 4 mm.
    QTest::addRow("a line more") << QByteArray("5") << QByteArray("4") << qint64(15) << u"74.00"_s
                                 << u"16.00"_s;
    // 4 + 11 * 6 = 70, so twelve lines fit without a change to the bottom margin.
    QTest::addRow("exactly whole lines")
        << QByteArray("6") << QByteArray("4") << qint64(12) << u"70.00"_s << u"20.00"_s;
    // A leading equal to the height is still accepted: one line gives only 4 mm, the second brings
    // it to 4 + 70 = 74.
    QTest::addRow("leading as high as the type area")
        << QByteArray("70") << QByteArray("4") << qint64(2) << u"74.00"_s << u"16.00"_s;
    // The first line is 85 mm high and passes the 70 mm by itself, so no leading is added and 100
    // - 10 - 85 = 5 mm remain below.
    QTest::addRow("first line alone reaches the height")
        << QByteArray("10") << QByteArray("85") << qint64(1) << u"85.00"_s << u"5.00"_s;
    QTest::addRow("first line as high as the type area")
        << QByteArray("10") << QByteArray("70") << qint64(1) << u"70.00"_s << u"20.00"_s;
    // 3.5278 + 15 * 4.2333 = 67.03 falls short of 70, so a seventeenth line brings the height to
    // 71.26.
    QTest::addRow("12pt on 10pt") << QByteArray("4.2333333333333333333")
                                  << QByteArray("3.5277777777777777778") << qint64(17) << u"71.26"_s
                                  << u"18.74"_s;
}

void TestLineGrid::fitsWholeLines()
{
    QFETCH(QByteArray, leading);
    QFETCH(QByteArray, fontSize);
    // The leading comes first in the braces and the font size second; both are long double, so
    // swapping them would compile.
    const FittedTypeArea f =
        fitToLineGrid(page(), {ld(leading.constData()), ld(fontSize.constData())});
    QTEST(f.lines, "lines");
    QTEST(millimetreText(f.typeArea.satzspiegelhoehe, u'.'), "height");
    QTEST(millimetreText(f.typeArea.unten, u'.'), "bottom");
    // The rest of the page stays as the construction drew it.
    const TypeArea before = page();
    QCOMPARE(f.typeArea.oben, before.oben);
    QCOMPARE(f.typeArea.innen, before.innen);
    QCOMPARE(f.typeArea.aussen, before.aussen);
    QCOMPARE(f.typeArea.satzspiegelbreite, before.satzspiegelbreite);
    QCOMPARE(f.typeArea.seitenhoehe, before.seitenhoehe);
}

// Lines that fill the height exactly in decimals hold it, though binary arithmetic lands a
// few last bits to either side; a real shortfall, however small, takes a line more.
void TestLineGrid::holdsExactFits_data()
{
    QTest::addColumn<QByteArray>("leading"); // the first baseline as far down
    QTest::addColumn<long double>("height");
    QTest::addColumn<qint64>("lines");

    // The height comes from the construction itself, with whatever last bits its arithmetic
    // leaves, since a literal 198 would not test the tolerance. 33 * 6 = 198.
    const long double a4NinePart =
        computeTypeArea(210, 297, Construction::Paginor).satzspiegelhoehe;
    QTest::addRow("A4 nine-part, 6 mm") << QByteArray("6") << a4NinePart << qint64(33);
    QTest::addRow("0.1 mm in 0.3 mm") << QByteArray("0.1") << ld("0.3") << qint64(3);
    QTest::addRow("0.1 mm in 2.2 mm") << QByteArray("0.1") << ld("2.2") << qint64(22);
    QTest::addRow("0.1 mm in 3.4 mm") << QByteArray("0.1") << ld("3.4") << qint64(34);
    // 34 lines of 0.1 mm reach 3.4 mm, and the missing 0.000001 mm must count as a real shortfall.
    // The tolerance therefore has to lie between rounding noise and a nanometre.
    QTest::addRow("a nanometre short") << QByteArray("0.1") << ld("3.400001") << qint64(35);
    QTest::addRow("A4 nine-part, 6 mm and a nanometre")
        << QByteArray("6") << a4NinePart + 1e-6L << qint64(34);
}

void TestLineGrid::holdsExactFits()
{
    QFETCH(QByteArray, leading);
    QFETCH(long double, height);
    TypeArea t = page();
    t.seitenhoehe = 1000; // room for any of these
    t.satzspiegelhoehe = height;
    const long double l = ld(leading.constData());
    const FittedTypeArea f = fitToLineGrid(t, {l, l});
    QTEST(f.lines, "lines");
    // With the first line as high as the leading, the height is lines * l. It must be rebuilt from
    // the count, not kept as the height asked for.
    QCOMPARE(f.typeArea.satzspiegelhoehe, l + (f.lines - 1) * l);
}

void TestLineGrid::refuses_data()
{
    QTest::addColumn<QByteArray>("leading");
    QTest::addColumn<QByteArray>("fontSize");
    QTest::addColumn<QString>("message");

    const QString noLeading = u"Der Zeilenabstand muss größer als null sein"_s;
    QTest::addRow("zero leading") << QByteArray("0") << QByteArray("4") << noLeading;
    QTest::addRow("negative leading") << QByteArray("-5") << QByteArray("4") << noLeading;
    // NaN fails every ordered comparison, so a check for "zero or less" would let it through; the
    // leading has to be tested for being greater than zero.
    QTest::addRow("leading not a number") << QByteArray("nan") << QByteArray("4") << noLeading;
    // Negative zero equals zero and is refused like it.
    QTest::addRow("zero font size")
        << QByteArray("5") << QByteArray("-0") << u"Der Schriftgrad muss größer als null sein"_s;
    // The unrounded values decide: 70.004 exceeds 70 although the message shows both as 70,00.
    QTest::addRow("leading taller than the type area")
        << QByteArray("70.004") << QByteArray("4")
        << u"Der Zeilenabstand von 70,00 mm ist größer als der 70,00 mm hohe Satzspiegel"_s;
    // The first line alone, 10 + 250 mm, would also run off the page, but the leading is checked
    // against the type area first and its message wins.
    QTest::addRow("leading taller than the page")
        << QByteArray("300") << QByteArray("250")
        << u"Der Zeilenabstand von 300,00 mm ist größer als der 70,00 mm hohe Satzspiegel"_s;
    // 50 + 1 * 60 = 110 mm from 10 mm below the top edge of a 100 mm page.
    QTest::addRow("second line below the page")
        << QByteArray("60") << QByteArray("50")
        << u"Mit 2 Zeilen reicht der Satzspiegel über den unteren Seitenrand hinaus"_s;
    // 10 + 95 = 105 mm passes the 100 mm page with a single line, which has a message of its own.
    QTest::addRow("first line below the page")
        << QByteArray("10") << QByteArray("95")
        << u"Schon die erste Zeile reicht über den unteren Seitenrand hinaus"_s;
}

void TestLineGrid::refuses()
{
    QFETCH(QByteArray, leading);
    QFETCH(QByteArray, fontSize);
    QFETCH(QString, message);
    try {
        fitToLineGrid(page(), {ld(leading.constData()), ld(fontSize.constData())});
        QFAIL("fitted");
    } catch (const LineGridError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestLineGrid::tooManyLinesOverflow()
{
    // About 7e301 lines is a finite long double but far beyond qint64. With 1e-4940 below, the
    // quotient itself passes the long double range, so both a huge and an infinite count must be
    // caught before the conversion to an integer.
    QVERIFY_THROWS_EXCEPTION(ArithmeticFailure, fitToLineGrid(page(), {1e-300L, 1e-300L}));
    QVERIFY_THROWS_EXCEPTION(ArithmeticFailure, fitToLineGrid(page(), {1e-4940L, 1e-4940L}));
    // Some 2^52 lines still count.
    const FittedTypeArea f = fitToLineGrid(page(), {66.0L / 0x1p52L, 4});
    QVERIFY(f.lines > qint64(1) << 51 && f.lines <= (qint64(1) << 52) + 1);
}

// The top and bottom margins as written: the type area read back is never shorter than
// its lines, and neither margin is a hundredth or more off its exact value.
void TestLineGrid::writtenMarginsHoldTheLines_data()
{
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<QByteArray>("height"); // the lines'
    QTest::addColumn<QString>("writtenTop");
    QTest::addColumn<QString>("writtenBottom");

    // The exact bottom is 100 - 10 - 69.9939 = 20.0061. Rounded to the nearest it would be 20.01
    // and leave 69.99 mm, less than the lines need.
    QTest::addRow("bottom rounded down, not up")
        << QByteArray("10") << QByteArray("69.9939") << u"10,00"_s << u"20,00"_s;
    QTest::addRow("bottom rounded down as usual")
        << QByteArray("10") << QByteArray("69.9961") << u"10,00"_s << u"20,00"_s;
    QTest::addRow("exact hundredths stay")
        << QByteArray("10") << QByteArray("70") << u"10,00"_s << u"20,00"_s;
    // Rounded up to 10.01, the top leaves 20.004 mm, written 20.00, within a hundredth of
    // the exact 20.008.
    QTest::addRow("top rounded up")
        << QByteArray("10.006") << QByteArray("69.986") << u"10,01"_s << u"20,00"_s;
    // Under 10.01 the bottom could only be 20.00, 0.012 short of the exact 20.012: the top
    // gives way to 10.00, the bottom is 20.01.
    QTest::addRow("top rounded down to keep the bottom")
        << QByteArray("10.006") << QByteArray("69.982") << u"10,00"_s << u"20,01"_s;
    QTest::addRow("to the bottom edge")
        << QByteArray("10") << QByteArray("90") << u"10,00"_s << u"0,00"_s;
}

void TestLineGrid::writtenMarginsHoldTheLines()
{
    QFETCH(QByteArray, top);
    QFETCH(QByteArray, height);
    FittedTypeArea f{page(), 9};
    f.typeArea.oben = ld(top.constData());
    f.typeArea.satzspiegelhoehe = ld(height.constData());
    // The bottom is derived so that margins and height fill the 100 mm page exactly, as the checks
    // below assume.
    f.typeArea.unten = 100 - f.typeArea.oben - f.typeArea.satzspiegelhoehe;
    const WrittenMargins m = writtenMargins(f);
    QTEST(millimetreText(m.top), "writtenTop");
    QTEST(millimetreText(m.bottom), "writtenBottom");
    // There is no tolerance here: a type area short by even the last bit could lose a line when it
    // is read back. Rows that fill the page exactly, such as 10 + 70 + 20, rest on equality.
    QVERIFY(100 - m.top - m.bottom >= f.typeArea.satzspiegelhoehe);
    QVERIFY(std::fabs(m.top - f.typeArea.oben) < 0.01L);
    QVERIFY(std::fabs(m.bottom - f.typeArea.unten) < 0.01L);
}

void TestLineGrid::fontSizeDefaultsToFiveSixthsOfTheLeading()
{
    // A leading of 12pt, 4.2333 mm, gives a font size of 10pt, 3.5278 mm.
    QCOMPARE(millimetreText(defaultFontSize(ld("4.2333333333333333333")), u'.'), u"3.53"_s);
    QCOMPARE(double(defaultFontSize(12)), 10.0);
}

PAGINOR_TEST_MAIN_CORE(TestLineGrid)
#include "tst_linegrid.moc"
