/*
 * Checks a fixed, ordered list of page proportions through the free functions that look rows up by
 * index. Tables filled by the _data slots drive the checks of labels and kinds, derived sides and
 * fixed sheet sizes; the remaining slots loop over indices or the list itself. Derived lengths are
 * compared as millimetre text with two decimals, so noise in the last digits of a long double does
 * not matter. No slot leaves state for another, but they share the row numbers, written as
 * literals.
 */
#include <QTest>

#include "Failure.h"
#include "MillimetreText.h"
#include "PageProportion.h"
#include "TestSupport.h"

#include <cmath>

using namespace Geometry;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Geometry::ProportionKind)

class TestPageProportion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data namesake by name: the table is built first, then the
    // slot runs once for each row.
    void rowsInListOrder_data();
    void rowsInListOrder();
    void derivesTheOtherSide_data();
    void derivesTheOtherSide();
    void rowsWithoutRuleDeriveNothing();
    void fixedFormatsHandOutTheirSides_data();
    void fixedFormatsHandOutTheirSides();
    void unusualSidesPassThrough();
    void derivingBackGivesTheStartValue();
    void commandLinePagesFollowIso216();
};

// An empty optional becomes "none", so a missing result shows up as a plain text mismatch instead
// of being dereferenced. Bare long doubles convert implicitly and can be passed too.
static QString text(std::optional<long double> v)
{
    return v ? millimetreText(*v, u'.') : u"none"_s;
}

void TestPageProportion::rowsInListOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<ProportionKind>("kind");

    using K = ProportionKind;
    // The position here is the expected index. Inserting a row shifts all later ones, and with
    // them the literals in the other tests: 15 to 22 for A0 to A7, 23 and 24 for the last two
    // ratios.
    const QList<std::pair<QString, K>> rows = {
        {u"freies Verhältnis"_s, K::Free},
        {u"Goldener Schnitt"_s, K::Ratio},
        {u"2 (Breite) zu 3 (Höhe)"_s, K::Ratio},
        {u"3 (Breite) zu 4 (Höhe)"_s, K::Ratio},
        {u"3 (Breite) zu 5 (Höhe)"_s, K::Ratio},
        {u"1 (Breite) zu 2 (Höhe)"_s, K::Ratio},
        {u"8 (Breite) zu 15 (Höhe)"_s, K::Ratio},
        {u"9 (Breite) zu 16 (Höhe)"_s, K::Ratio},
        {u"5 (Breite) zu 8 (Höhe)"_s, K::Ratio},
        {u"1 (Breite) zu QWurzel 2 (Höhe)"_s, K::Ratio},
        {u"4 (Breite) zu 5 (Höhe)"_s, K::Ratio},
        {u"5 (Breite) zu 6 (Höhe)"_s, K::Ratio},
        {u"8 (Breite) zu 9 (Höhe)"_s, K::Ratio},
        {u"15 (Breite) zu 16 (Höhe)"_s, K::Ratio},
        {u"ZBR (FOLA)"_s, K::Ratio},
        {u"A0"_s, K::FixedFormat},
        {u"A1"_s, K::FixedFormat},
        {u"A2"_s, K::FixedFormat},
        {u"A3"_s, K::FixedFormat},
        {u"A4"_s, K::FixedFormat},
        {u"A5"_s, K::FixedFormat},
        {u"A6"_s, K::FixedFormat},
        {u"A7"_s, K::FixedFormat},
        {u"Dorisch"_s, K::Ratio},
        {u"Ionisch"_s, K::Ratio},
    };
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("row %d", i) << i << rows[i].first << rows[i].second;
    // Indices outside the list must yield an empty label and the free kind. With 25 rows, 25 is
    // the first index past the end.
    QTest::addRow("no current row") << -1 << QString() << K::Free;
    QTest::addRow("past the end") << 25 << QString() << K::Free;
}

void TestPageProportion::rowsInListOrder()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(ProportionKind, kind);
    QCOMPARE(LabelOf(index), label);
    QCOMPARE(KindOf(index), kind);
    // The two out-of-range rows must not reach the subscript below.
    if (index >= 0 && index < kProportionCount) {
        QCOMPARE(PageProportionList()[index].index, index);
        QCOMPARE(QString::fromUtf16(PageProportionList()[index].label), label);
    }
}

void TestPageProportion::derivesTheOtherSide_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("heightForWidth100");
    QTest::addColumn<QString>("widthForHeight100");

    // Each entry holds the row, the height for width 100 and the width for height 100. Row 2 is 2
    // to 3, so 100 × 3 / 2 = 150.00 and 100 × 2 / 3 = 66.67.
    const QList<std::tuple<int, QString, QString>> rows = {
        {1, u"161.80"_s, u"61.80"_s},  {2, u"150.00"_s, u"66.67"_s},  {3, u"133.33"_s, u"75.00"_s},
        {4, u"166.67"_s, u"60.00"_s},  {5, u"200.00"_s, u"50.00"_s},  {6, u"187.50"_s, u"53.33"_s},
        {7, u"177.78"_s, u"56.25"_s},  {8, u"160.00"_s, u"62.50"_s},  {9, u"141.42"_s, u"70.71"_s},
        {10, u"125.00"_s, u"80.00"_s}, {11, u"120.00"_s, u"83.33"_s}, {12, u"112.50"_s, u"88.89"_s},
        {13, u"106.67"_s, u"93.75"_s}, {14, u"161.83"_s, u"61.79"_s}, {23, u"218.18"_s, u"45.83"_s},
        {24, u"250.00"_s, u"40.00"_s},
    };
    for (const auto &[index, height, width] : rows)
        QTest::addRow("%s", qPrintable(LabelOf(index))) << index << height << width;
}

void TestPageProportion::derivesTheOtherSide()
{
    QFETCH(int, index);
    QTEST(text(HeightFromWidth(index, 100)), "heightForWidth100");
    QTEST(text(WidthFromHeight(index, 100)), "widthForHeight100");
}

void TestPageProportion::rowsWithoutRuleDeriveNothing()
{
    // These are the indices from -1 to 25 that the table of derived sides leaves out: the free
    // row, the fixed formats and both out-of-range cases.
    for (int index : {-1, 0, 15, 16, 17, 18, 19, 20, 21, 22, 25}) {
        QVERIFY(!HeightFromWidth(index, 100));
        QVERIFY(!WidthFromHeight(index, 100));
    }
}

void TestPageProportion::fixedFormatsHandOutTheirSides_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    // Each width is the next format's height. Index 4 gives row 19, A4, with 297 by 210.
    const QStringList heights = {u"1189"_s, u"841"_s, u"594"_s, u"420"_s,
                                 u"297"_s,  u"210"_s, u"148"_s, u"105"_s};
    const QStringList widths = {u"841"_s, u"594"_s, u"420"_s, u"297"_s,
                                u"210"_s, u"148"_s, u"105"_s, u"74"_s};
    for (int i = 0; i < 8; ++i)
        QTest::addRow("A%d", i) << 15 + i << heights[i] << widths[i];
}

void TestPageProportion::fixedFormatsHandOutTheirSides()
{
    QFETCH(int, index);
    const auto sides = FixedFormatOf(index);
    QVERIFY(sides);
    QTEST(sides->height, "height");
    QTEST(sides->width, "width");
}

void TestPageProportion::unusualSidesPassThrough()
{
    // Rows 14 and 23 border the fixed formats on either side.
    QVERIFY(!FixedFormatOf(0));
    QVERIFY(!FixedFormatOf(14));
    QVERIFY(!FixedFormatOf(23));
    QCOMPARE(text(HeightFromWidth(2, 0)), u"0.00"_s);
    QCOMPARE(text(HeightFromWidth(1, -100)), u"-161.80"_s);
    try {
        // Where long double reaches about 1.19e4932, the width itself still fits, but the height
        // at 2 to 3 would be 1.5e4932, so the call must throw.
        HeightFromWidth(2, 1e4932L);
        QFAIL("no overflow");
    } catch (const ArithmeticFailure &e) {
        QCOMPARE(e.message(), u"Gleitkommaüberlauf"_s);
    }
}

void TestPageProportion::derivingBackGivesTheStartValue()
{
    const auto height = HeightFromWidth(9, 100);
    QCOMPARE(text(height), u"141.42"_s);
    // Starts from the rounded text, not the full value: 141.42 / 1.41421 is about 99.999, which
    // still prints as 100.00.
    QCOMPARE(text(WidthFromHeight(9, parseMillimetre(text(height), u'.'))), u"100.00"_s);
    for (const PageProportion &p : PageProportionList()) {
        if (p.kind != ProportionKind::Ratio)
            continue;
        for (long double w : {1.0L, 74.0L, 210.0L, 841.0L}) {
            const long double back = *WidthFromHeight(p.index, *HeightFromWidth(p.index, w));
            QCOMPARE(text(back), text(w));
        }
    }
}

// The command line's pages: the A formats are the list's rows; the B series, which the window
// does not offer, stands with the free row, B0 at 1000 × 1414 mm, each next format its
// predecessor halved across the long side, rounded down to the millimetre.
void TestPageProportion::commandLinePagesFollowIso216()
{
    QStringList names;
    for (const PageProportion &row : PageProportionList())
        if (row.kind == ProportionKind::FixedFormat) {
            const std::optional<NamedPage> page = pageNamed(QString::fromUtf16(row.name));
            QVERIFY(page);
            QCOMPARE(page->proportionRow, row.index);
            QCOMPARE(page->sides.width, FixedFormatOf(row.index)->width);
            names.append(QString::fromUtf16(row.name));
        }
    long double width = 0, height = 0;
    for (int n = 0; n <= 10; ++n) {
        const QString name = u"B%1"_s.arg(n);
        names.append(name);
        // The lower-case lookup must succeed, yet the page reports its name in capitals.
        const std::optional<NamedPage> page = pageNamed(name.toLower());
        QVERIFY2(page, qPrintable(name));
        QCOMPARE(page->name, name);
        QCOMPARE(page->proportionRow, kFreeProportionRow);
        const long double w = parseMillimetre(page->sides.width, u'.');
        const long double h = parseMillimetre(page->sides.height, u'.');
        if (n == 0) {
            QCOMPARE(double(w), 1000.0);
            QCOMPARE(double(h), 1414.0);
        } else {
            // B1 must be 707 × 1000, from 1414 / 2 and B0's width; B3 is 353 wide, from 707 / 2 =
            // 353.5.
            QCOMPARE(double(h), double(width));
            QCOMPARE(double(w), std::floor(double(height) / 2));
        }
        width = w;
        height = h;
    }
    // Order counts too: the A formats in list order, then B0 to B10.
    QCOMPARE(pageNames(), names);
    QVERIFY(!pageNamed(u"B11"_s));
    QVERIFY(!pageNamed(u"golden"_s));
}

PAGINOR_TEST_MAIN_CORE(TestPageProportion)
#include "tst_pageproportion.moc"
