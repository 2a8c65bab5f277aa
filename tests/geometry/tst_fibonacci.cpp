/*
 * Checks the line BuildFibonacciLine writes for two sides given as text: their sum, the height,
 * the width, then differences until one fails to shrink. A table pairs sides with expected terms;
 * the other tests cover a long series from nearly golden sides, which bad side is reported first,
 * and terms beyond the range of long double.
 */
#include <QTest>

#include "Failure.h"
#include "Fibonacci.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

class TestFibonacci : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheSeries_data();
    void writesTheSeries();
    void goldenSidesRunUntilRoundingStopsTheShrinking();
    void rejectsTheWidthFirst();
    void termsOutOfRangeFail();
};

static QString line(const QString &terms)
{
    return u"Fibonaccireihe: ... "_s + terms.split(u"; "_s).join(u"  "_s);
}

void TestFibonacci::writesTheSeries_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("terms");

    const QChar comma(u',');
    // 549,79 is 339,79 + 210; after the width, each term is the difference of the two before it.
    // 1,31 - 0,24 = 1,07 exceeds 0,24, so it is the last.
    QTest::addRow("golden 210") << u"210"_s << u"339,79"_s << comma
                                << u"549,79; 339,79; 210; 129,79; 80,21; 49,58; 30,63; 18,95; "
                                   u"11,68; 7,27; 4,41; 2,86; 1,55; 1,31; 0,24; 1,07"_s;
    QTest::addRow("near golden 100")
        << u"100"_s << u"161,80"_s << comma
        << u"261,80; 161,80; 100; 61,80; 38,20; 23,60; 14,60; 9,00; 5,60; 3,40; 2,20; 1,20; "
           u"1,00; 0,20; 0,80"_s;
    QTest::addRow("two to three") << u"100"_s << u"150,00"_s << comma
                                  << u"250,00; 150,00; 100; 50,00; 50,00"_s;
    // A width no smaller than the height ends the series there, with no difference taken.
    QTest::addRow("square") << u"100"_s << u"100"_s << comma << u"200,00; 100; 100"_s;
    QTest::addRow("landscape") << u"150"_s << u"100"_s << comma << u"250,00; 100; 150"_s;
    QTest::addRow("zero width") << u"0"_s << u"100"_s << comma << u"100,00; 100; 0; 100,00"_s;
    // The table splits at "; ", so the second blank before 100 belongs to the term: sides are
    // echoed as typed, computed terms get two decimals.
    QTest::addRow("sides as typed")
        << u" 100"_s << u"150,"_s << comma << u"250,00; 150,;  100; 50,00; 50,00"_s;
    QTest::addRow("decimal point")
        << u"100"_s << u"150.00"_s << QChar(u'.') << u"250.00; 150.00; 100; 50.00; 50.00"_s;
}

void TestFibonacci::writesTheSeries()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QChar, separator);
    QFETCH(QString, terms);
    QCOMPARE(BuildFibonacciLine(width, height, separator), line(terms));
}

void TestFibonacci::goldenSidesRunUntilRoundingStopsTheShrinking()
{
    const long double phi = (std::sqrt(5.0L) + 1) / 2;
    const QString height = QString::number(double(100 * phi), 'f', 15).replace(u'.', u',');
    const QStringList terms = BuildFibonacciLine(u"100"_s, height, u',').split(u"  "_s);
    QVERIFY2(terms.size() > 30 && terms.size() < 120, qPrintable(QString::number(terms.size())));
    // The height's rounding error grows with each subtraction while the terms shrink, until one is
    // larger than the term before it, by then 0,00.
    QCOMPARE(terms.at(terms.size() - 2), u"0,00"_s);
}

void TestFibonacci::rejectsTheWidthFirst()
{
    try {
        BuildFibonacciLine(u"1x"_s, u"abc"_s, u',');
        QFAIL("accepted");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), u"'1x' ist kein gültiger Gleitkommawert"_s);
    }
    QVERIFY_THROWS_EXCEPTION(ConversionError, BuildFibonacciLine(u"100"_s, u""_s, u','));
}

void TestFibonacci::termsOutOfRangeFail()
{
    QVERIFY_THROWS_EXCEPTION(ArithmeticFailure, BuildFibonacciLine(u"1e4932"_s, u"1e4932"_s, u','));
    // The sum is 0 here, but height minus width is 2e4932, beyond an 80-bit long double's limit of
    // about 1.19e4932.
    QVERIFY_THROWS_EXCEPTION(ArithmeticFailure,
                             BuildFibonacciLine(u"-1e4932"_s, u"1e4932"_s, u','));
}

PAGINOR_TEST_MAIN_CORE(TestFibonacci)
#include "tst_fibonacci.moc"
