#include <QRandomGenerator>
#include <QTest>

#include "DecimalExpansion.h"
#include "TestSupport.h"

#include <cmath>
#include <cstring>

using namespace Geometry;
using Testing::ld;

class TestDecimalExpansion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithTheCLibrary_data();
    void agreesWithTheCLibrary();
    void agreesOnRandomValuesOfEveryMagnitude();
};

void TestDecimalExpansion::agreesWithTheCLibrary_data()
{
    QTest::addColumn<QByteArray>("value");
    // Edges of the exact path, powers of ten where the digit count changes, values
    // whose 18th digit is a tie or carries into a new leading digit.
    for (const char *v : {"0.0625", "0.06249999999", "0.1", "0.015", "1", "2.675", "9.5",
                          "10", "99.99", "999999.995", "999999999999999999.5",
                          "99999999999999999.96", "72057594037927935", "72057594037927936",
                          "0", "1e-4951", "1e300", "1.18973149535723176502e4932", "123456789"})
        QTest::addRow("%s", v) << QByteArray(v);
}

void TestDecimalExpansion::agreesWithTheCLibrary()
{
    QFETCH(QByteArray, value);
    const long double v = ld(value.constData());
    for (long double neighbour : {std::nextafter(v, 0.0L), v, std::nextafter(v, INFINITY)})
        if (std::isfinite(neighbour))
            QCOMPARE(expandDecimal(neighbour), expandDecimalWithPrintf(neighbour));
}

void TestDecimalExpansion::agreesOnRandomValuesOfEveryMagnitude()
{
    QRandomGenerator random(20261215);
    for (int i = 0; i < 200000; ++i) {
        const int exponent = random.bounded(-80, 80);
        const long double v = std::ldexp(1.0L + random.generateDouble(), exponent) +
                              std::ldexp((long double)random.generate(), exponent - 63);
        if (expandDecimal(v) != expandDecimalWithPrintf(v))
            QFAIL(qPrintable(QString::asprintf("differs for %.25Lg", v)));
    }
}

PAGINOR_TEST_MAIN_CORE(TestDecimalExpansion)
#include "tst_decimalexpansion.moc"
