// Lengths as the formats write them for typesetting programs, each read from the text a
// user types: TeX's points rounded down to its scaled point and printed as TeX prints a
// dimension, and DTP points to a millionth.

#include <QTest>

#include "Length.h"
#include "Numbers.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

class TestNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texPoints_data();
    void texPoints();
    void points_data();
    void points();
};

void TestNumbers::texPoints_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("written");

    // What TeX itself answers to \showthe for the same length.
    QTest::addRow("1in") << u"1in"_s << u"72.26999pt"_s;
    QTest::addRow("1cm") << u"1cm"_s << u"28.45274pt"_s;
    QTest::addRow("1mm") << u"1mm"_s << u"2.84526pt"_s;
    QTest::addRow("1 DTP point, TeX's bp") << u"1pt"_s << u"1.00374pt"_s;
    QTest::addRow("12 DTP points") << u"12pt"_s << u"12.045pt"_s;
    // A whole number of scaled points comes back as typed.
    QTest::addRow("10texpt") << u"10texpt"_s << u"10.0pt"_s;
    QTest::addRow("zero") << u"0mm"_s << u"0.0pt"_s;
    // Between two scaled points the lower one, so TeX reads back no more than the length,
    // even where TeX would round the typed decimal up: 13.6pt is 891289.6sp.
    QTest::addRow("13.6texpt") << u"13.6texpt"_s << u"13.59999pt"_s;
    QTest::addRow("just under a scaled point") << u"0.00001texpt"_s << u"0.0pt"_s;
    QTest::addRow("one scaled point") << u"0.0000153texpt"_s << u"0.00002pt"_s;
    QTest::addRow("a third of a point") << u"0.333333texpt"_s << u"0.33333pt"_s;
    QTest::addRow("TeX's largest dimension") << u"16383.99999texpt"_s << u"16383.99998pt"_s;
}

void TestNumbers::texPoints()
{
    QFETCH(QString, length);
    QFETCH(QString, written);
    QCOMPARE(Formats::texPoints(Geometry::parseLength(length)), written);
}

void TestNumbers::points_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("written");

    QTest::addRow("12pt") << u"12pt"_s << u"12pt"_s;
    QTest::addRow("1in") << u"1in"_s << u"72pt"_s;
    QTest::addRow("4,5mm") << u"4,5mm"_s << u"12.755906pt"_s;
    QTest::addRow("1texpt") << u"1texpt"_s << u"0.996264pt"_s;
    QTest::addRow("zero") << u"0mm"_s << u"0pt"_s;
}

void TestNumbers::points()
{
    QFETCH(QString, length);
    QFETCH(QString, written);
    QCOMPARE(Formats::points(Geometry::parseLength(length)), written);
}

PAGINOR_TEST_MAIN_CORE(TestNumbers)
#include "tst_numbers.moc"
