#include <QRandomGenerator>
#include <QTest>

#include "DecimalExpansion.h"
#include "PrintfExpansion.h"
#include "TestLocales.h"
#include "TestSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace Geometry;
using Testing::expandDecimalWithPrintf;
using Testing::ld;

class TestDecimalExpansion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Testing::findTestLocales(); }
    void agreesWithTheCLibrary_data();
    void agreesWithTheCLibrary();
    void agreesOnRandomValuesOfEveryMagnitude();
    void ignoresTheProcessLocale_data();
    void ignoresTheProcessLocale();
};

void TestDecimalExpansion::agreesWithTheCLibrary_data()
{
    QTest::addColumn<QByteArray>("value");
    // Edges of the exact path, powers of ten where the digit count changes, values
    // whose 18th digit is a tie or carries into a new leading digit.
    for (const char *v :
         {"0.0625", "0.06249999999", "0.1", "0.015", "1", "2.675", "9.5", "10", "99.99",
          "999999.995", "999999999999999999.5", "99999999999999999.96", "72057594037927935",
          "72057594037927936", "0", "1e-4951", "1e300", "1.18973149535723176502e4932", "123456789"})
        QTest::addRow("%s", v) << QByteArray(v);
}

// Both paths, the exact one and the standard library's, against printf.
void TestDecimalExpansion::agreesWithTheCLibrary()
{
    QFETCH(QByteArray, value);
    const long double v = ld(value.constData());
    for (long double neighbour : {std::nextafter(v, 0.0L), v, std::nextafter(v, INFINITY)}) {
        if (!std::isfinite(neighbour))
            continue;
        QCOMPARE(expandDecimal(neighbour), expandDecimalWithPrintf(neighbour));
        QCOMPARE(expandDecimalWithToChars(neighbour), expandDecimalWithPrintf(neighbour));
    }
}

void TestDecimalExpansion::agreesOnRandomValuesOfEveryMagnitude()
{
    QRandomGenerator random(20261215);
    for (int i = 0; i < 200000; ++i) {
        // Mostly around the exact path's ends, every eighth anywhere from the subnormals up.
        const int exponent = i % 8 ? random.bounded(-80, 80) : random.bounded(-16445, 16383);
        const long double v = std::ldexp(1.0L + random.generateDouble(), exponent) +
                              std::ldexp((long double)random.generate(), exponent - 63);
        const DecimalExpansion expected = expandDecimalWithPrintf(v);
        if (expandDecimal(v) != expected || expandDecimalWithToChars(v) != expected)
            QFAIL(qPrintable(QString::asprintf("differs for %.25Lg", v)));
    }
}

void TestDecimalExpansion::ignoresTheProcessLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    for (const Testing::TestLocale &l : Testing::kTestLocales)
        QTest::addRow("%s", l.name) << QByteArray(l.name);
}

// The same digits as under the C locale, from both paths: a 0.05 mm margin leaves the
// exact path, and under ps_AF printf's two-byte separator would shift its digits.
void TestDecimalExpansion::ignoresTheProcessLocale()
{
    QFETCH(QByteArray, locale);
    const long double values[] = {ld("0.05"), ld("2.675"), ld("1e300"), ld("3.6e-4951")};
    std::vector<DecimalExpansion> expected;
    for (const long double v : values)
        expected.push_back(expandDecimalWithPrintf(v));

    const Testing::LocaleSwitch under(locale.constData());
    QVERIFY(under.loaded);
    for (size_t i = 0; i < std::size(values); ++i) {
        QCOMPARE(expandDecimal(values[i]), expected[i]);
        QCOMPARE(expandDecimalWithToChars(values[i]), expected[i]);
    }
}

PAGINOR_TEST_MAIN_CORE(TestDecimalExpansion)
#include "tst_decimalexpansion.moc"
