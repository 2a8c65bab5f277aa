/*
 * Checks the computation of margins and type area from a page's width and height under three
 * constructions. The rows keep the sides as text that ld() parses as long double, which lets
 * lengths far beyond double's range, such as 1e4000, reach computeTypeArea. That function either
 * returns finite numbers, negative ones included, or throws an ArithmeticFailure with a kind and a
 * message. Fixed rows pin both outcomes, a sweep over extreme sides looks for infinities and NaNs,
 * and a comparison with ninths bounds the rounding error.
 */
#include <QTest>

#include "Failure.h"
#include "MillimetreText.h"
#include "PageProportion.h"
#include "TestSupport.h"
#include "TypeArea.h"

#include <cmath>

using namespace Geometry;
using namespace Qt::StringLiterals;
using Testing::ld;
using Kind = ArithmeticFailure::Kind;

Q_DECLARE_METATYPE(Geometry::Construction)
Q_DECLARE_METATYPE(Geometry::ArithmeticFailure::Kind)

class TestTypeArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void computesMargins_data();
    void computesMargins();
    void failsAtTheFirstFailingOperation_data();
    void failsAtTheFirstFailingOperation();
    void resultsAreFiniteOrFail();
    void ninePartAgreesWithNinths();
    void listRowsChooseTheConstruction();
};

static QString twoDecimals(long double v)
{
    return millimetreText(v, u'.');
}

void TestTypeArea::computesMargins_data()
{
    QTest::addColumn<QByteArray>("sb");
    QTest::addColumn<QByteArray>("sh");
    QTest::addColumn<Construction>("construction");
    QTest::addColumn<QString>("oben");
    QTest::addColumn<QString>("innen");
    QTest::addColumn<QString>("unten");
    QTest::addColumn<QString>("aussen");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("hoehe");

    // Expected values follow the order top, inner, bottom, outer, type area width, type area
    // height. addRow takes a printf format, so the name goes in through %s.
    const auto row = [](const char *name, const char *sb, const char *sh, Construction c, QString o,
                        QString i, QString u, QString a, QString b, QString h) {
        QTest::addRow("%s", name) << QByteArray(sb) << QByteArray(sh) << c << o << i << u << a << b
                                  << h;
    };
    using C = Construction;
    // Inner 120 / 9 = 13.33 and outer twice that; top 180 / 9 = 20 and bottom 40; two thirds of
    // each side are left, 80 by 120.
    row("120x180 nine-part", "120", "180", C::Paginor, u"20.00"_s, u"13.33"_s, u"40.00"_s,
        u"26.67"_s, u"80.00"_s, u"120.00"_s);
    // Inner, outer and bottom stand as 1:2:3 in both A and B. A sets the top equal to the inner
    // margin, B to one and a half times it: 13.85 against 20.77.
    row("120x180 A", "120", "180", C::A, u"13.85"_s, u"13.85"_s, u"41.54"_s, u"27.69"_s, u"78.46"_s,
        u"124.62"_s);
    row("120x180 B", "120", "180", C::B, u"20.77"_s, u"13.85"_s, u"41.54"_s, u"27.69"_s, u"78.46"_s,
        u"117.69"_s);
    row("A4 nine-part", "210", "297", C::Paginor, u"33.00"_s, u"23.33"_s, u"66.00"_s, u"46.67"_s,
        u"140.00"_s, u"198.00"_s);
    row("A4 A", "210", "297", C::A, u"32.99"_s, u"32.99"_s, u"98.97"_s, u"65.98"_s, u"111.03"_s,
        u"165.04"_s);
    row("A4 B", "210", "297", C::B, u"49.49"_s, u"32.99"_s, u"98.97"_s, u"65.98"_s, u"111.03"_s,
        u"148.54"_s);
    row("landscape nine-part", "150", "100", C::Paginor, u"11.11"_s, u"16.67"_s, u"22.22"_s,
        u"33.33"_s, u"100.00"_s, u"66.67"_s);
    // The bottom margin alone takes the full height of 100, so 100 − 33.33 − 100 leaves −33.33; a
    // negative type area counts as a result, not a failure.
    row("landscape A", "150", "100", C::A, u"33.33"_s, u"33.33"_s, u"100.00"_s, u"66.67"_s,
        u"50.00"_s, u"-33.33"_s);
    row("landscape B", "150", "100", C::B, u"50.00"_s, u"33.33"_s, u"100.00"_s, u"66.67"_s,
        u"50.00"_s, u"-50.00"_s);
    // The height is twice the width, above √3 ≈ 1.73, and the margins turn negative; the type area
    // then exceeds the page: 100 + 13.33 + 26.67 = 140.
    row("taller than root 3 A", "100", "200", C::A, u"-13.33"_s, u"-13.33"_s, u"-40.00"_s,
        u"-26.67"_s, u"140.00"_s, u"253.33"_s);
    row("square 120 A", "120", "120", C::A, u"40.00"_s, u"40.00"_s, u"120.00"_s, u"80.00"_s,
        u"0.00"_s, u"-40.00"_s);
    // Zero height gives plain zeros here, while the nine-part construction is expected to fail on
    // it.
    row("zero height A", "100", "0", C::A, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"100.00"_s,
        u"0.00"_s);
    row("negative width nine-part", "-100", "150", C::Paginor, u"16.67"_s, u"-11.11"_s, u"33.33"_s,
        u"-22.22"_s, u"-66.67"_s, u"100.00"_s);
}

void TestTypeArea::computesMargins()
{
    QFETCH(QByteArray, sb);
    QFETCH(QByteArray, sh);
    QFETCH(Construction, construction);
    const TypeArea t = computeTypeArea(ld(sb.constData()), ld(sh.constData()), construction);
    QCOMPARE(t.seitenbreite, ld(sb.constData()));
    QCOMPARE(t.seitenhoehe, ld(sh.constData()));
    QTEST(twoDecimals(t.oben), "oben");
    QTEST(twoDecimals(t.innen), "innen");
    QTEST(twoDecimals(t.unten), "unten");
    QTEST(twoDecimals(t.aussen), "aussen");
    QTEST(twoDecimals(t.satzspiegelbreite), "breite");
    QTEST(twoDecimals(t.satzspiegelhoehe), "hoehe");
}

void TestTypeArea::failsAtTheFirstFailingOperation_data()
{
    QTest::addColumn<QByteArray>("sb");
    QTest::addColumn<QByteArray>("sh");
    QTest::addColumn<Construction>("construction");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");

    const QString byZero = u"Gleitkommadivision durch Null"_s;
    const QString invalid = u"Ungültige Gleitkommaoperation"_s;
    const QString overflow = u"Gleitkommaüberlauf"_s;
    using C = Construction;
    // A nonzero height over a zero width is a division by zero; with both sides zero the quotient
    // 0/0 is undefined and is reported as invalid instead.
    QTest::addRow("zero width nine-part")
        << QByteArray("0") << QByteArray("150") << C::Paginor << Kind::DivisionByZero << byZero;
    QTest::addRow("zero width A") << QByteArray("0") << QByteArray("150") << C::A
                                  << Kind::DivisionByZero << byZero;
    QTest::addRow("zero width B") << QByteArray("0") << QByteArray("150") << C::B
                                  << Kind::DivisionByZero << byZero;
    QTest::addRow("zero height nine-part")
        << QByteArray("100") << QByteArray("0") << C::Paginor << Kind::InvalidOperation << invalid;
    QTest::addRow("both zero nine-part")
        << QByteArray("0") << QByteArray("0") << C::Paginor << Kind::InvalidOperation << invalid;
    QTest::addRow("both zero A") << QByteArray("0") << QByteArray("0") << C::A
                                 << Kind::InvalidOperation << invalid;
    QTest::addRow("both zero B") << QByteArray("0") << QByteArray("0") << C::B
                                 << Kind::InvalidOperation << invalid;
    // The square of 120 is among the computed rows, so the outcome depends on size and not on
    // proportion alone; rows cannot be rescaled freely.
    QTest::addRow("square 100 A") << QByteArray("100") << QByteArray("100") << C::A
                                  << Kind::InvalidOperation << invalid;
    QTest::addRow("square 100 B") << QByteArray("100") << QByteArray("100") << C::B
                                  << Kind::InvalidOperation << invalid;
    // 1e4000 itself fits an 80-bit long double, whose limit is about 1.19e4932; a product of two
    // such sides, 1e8000, does not.
    QTest::addRow("huge nine-part")
        << QByteArray("1e4000") << QByteArray("1e4000") << C::Paginor << Kind::Overflow << overflow;
    QTest::addRow("huge A") << QByteArray("1e4000") << QByteArray("1e4000") << C::A
                            << Kind::Overflow << overflow;
    // Finite when parsed, but twice 1e4932 is past the limit.
    QTest::addRow("width doubles beyond range")
        << QByteArray("1e4932") << QByteArray("100") << C::Paginor << Kind::Overflow << overflow;
}

void TestTypeArea::failsAtTheFirstFailingOperation()
{
    QFETCH(QByteArray, sb);
    QFETCH(QByteArray, sh);
    QFETCH(Construction, construction);
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    try {
        computeTypeArea(ld(sb.constData()), ld(sh.constData()), construction);
        QFAIL("no failure");
    } catch (const ArithmeticFailure &e) {
        QCOMPARE(e.kind(), kind);
        QCOMPARE(e.message(), message);
    }
}

// Whatever sides reach the computation, it answers with finite numbers or one failure.
void TestTypeArea::resultsAreFiniteOrFail()
{
    // Sixteen sides in both directions and three constructions make 768 computations. 1e-4950 is
    // subnormal in an 80-bit long double; the square of 1e2400 still fits, that of 1e2470 no
    // longer does.
    const char *sides[] = {"0",      "-0.0",   "1e-4950", "1e-300",   "0.001", "1",
                           "99.99",  "100",    "-100",    "297",      "1e300", "1e2400",
                           "1e2470", "1e4000", "-1e4931", "1.18e4932"};
    int failures = 0;
    for (const char *sb : sides) {
        for (const char *sh : sides) {
            for (Construction c : {Construction::Paginor, Construction::A, Construction::B}) {
                try {
                    const TypeArea t = computeTypeArea(ld(sb), ld(sh), c);
                    for (long double v : {t.oben, t.innen, t.unten, t.aussen, t.satzspiegelbreite,
                                          t.satzspiegelhoehe})
                        QVERIFY2(std::isfinite(v),
                                 qPrintable(QLatin1String(sb) + u" x "_s + QLatin1String(sh)));
                } catch (const ArithmeticFailure &) {
                    // The kind does not matter here; a different exception type would escape and
                    // fail the test.
                    ++failures;
                }
            }
        }
    }
    QVERIFY(failures > 0); // the spread does reach the failing cases
}

// In exact arithmetic the nine-part construction divides the page into ninths; the
// computed values may differ only in the last bits (here: the last four) of the spread's
// size, the magnitude whose differences the construction takes.
void TestTypeArea::ninePartAgreesWithNinths()
{
    for (const PageProportion &p : PageProportionList()) {
        // Twenty widths from 10 to about 3960; growing by 1.37 rather than 2 changes the mantissa
        // as well as the exponent.
        for (long double width = 10.0L; width < 5000.0L; width *= 1.37L) {
            const auto height = HeightFromWidth(p.index, width);
            if (!height)
                continue;
            const long double sb = width, sh = *height;
            const TypeArea t = computeTypeArea(sb, sh, Construction::Paginor);
            const long double spread = std::max(2 * sb, sh);
            const auto close = [&](long double actual, long double expected) {
                // Counted in units of the spread, not of the expected value. For 210 by 297 the
                // spread is 420, whose last bit is worth 16 times that of the inner margin 23.33,
                // so a small margin gets a wider allowance than its own size would give.
                const long double ulps = Testing::ulpsApart(actual, expected, spread);
                // QVERIFY reports just the expression, so the row and width are logged here.
                if (ulps > 16)
                    qWarning("row %d width %Lg: %Lg ulps", p.index, width, ulps);
                return ulps <= 16;
            };
            QVERIFY(close(t.innen, sb / 9));
            QVERIFY(close(t.aussen, 2 * sb / 9));
            QVERIFY(close(t.oben, sh / 9));
            QVERIFY(close(t.unten, 2 * sh / 9));
            QVERIFY(close(t.satzspiegelbreite, 2 * sb / 3));
            QVERIFY(close(t.satzspiegelhoehe, 2 * sh / 3));
        }
    }
}

void TestTypeArea::listRowsChooseTheConstruction()
{
    // −1, Qt's value for no current row, gets the same construction as the first row.
    QCOMPARE(constructionForListRow(-1), Construction::Paginor);
    QCOMPARE(constructionForListRow(0), Construction::Paginor);
    QCOMPARE(constructionForListRow(1), Construction::A);
    QCOMPARE(constructionForListRow(2), Construction::B);
}

PAGINOR_TEST_MAIN_CORE(TestTypeArea)
#include "tst_typearea.moc"
