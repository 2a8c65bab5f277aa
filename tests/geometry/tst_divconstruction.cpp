/*
 * Checks the type area cut from a page at a given DIV: one stripe each for the top and inner
 * margins, two each for the bottom and outer ones, the rest for the text. One test compares
 * printed millimetres with a table, the other compares DIV 9 with the nine-part construction over
 * a grid of page sizes. Page sides are kept as text and read by ld wherever they are needed.
 */
#include <QTest>

#include "DivConstruction.h"
#include "MillimetreText.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;
using Testing::ld;

class TestDivConstruction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsThePageIntoStripes_data();
    void cutsThePageIntoStripes();
    void nineIsTheNinePartConstruction();
};

void TestDivConstruction::cutsThePageIntoStripes_data()
{
    QTest::addColumn<QByteArray>("sb");
    QTest::addColumn<QByteArray>("sh");
    QTest::addColumn<int>("div");
    // oben, innen, unten, aussen, breite, hoehe as printed
    QTest::addColumn<QStringList>("printed");

    // A stripe is 297 / 12 = 24.75 mm high and 210 / 12 = 17.50 mm wide; nine of the twelve remain
    // for the text, 157.50 by 222.75 mm.
    QTest::addRow("A4 DIV 12") << QByteArray("210") << QByteArray("297") << 12
                               << QStringList{u"24.75"_s, u"17.50"_s,  u"49.50"_s,
                                              u"35.00"_s, u"157.50"_s, u"222.75"_s};
    QTest::addRow("A5 DIV 4, the widest margins")
        << QByteArray("148") << QByteArray("210") << 4
        << QStringList{u"52.50"_s, u"37.00"_s, u"105.00"_s, u"74.00"_s, u"37.00"_s, u"52.50"_s};
    // The binding is already taken off the width, 170 - 8 = 162, because the construction is
    // handed only the page that remains visible.
    QTest::addRow("170 less 8 binding, DIV 15")
        << QByteArray("162") << QByteArray("240") << 15
        << QStringList{u"16.00"_s, u"10.80"_s, u"32.00"_s, u"21.60"_s, u"129.60"_s, u"192.00"_s};
    QTest::addRow("landscape DIV 50")
        << QByteArray("297") << QByteArray("210") << 50
        << QStringList{u"4.20"_s, u"5.94"_s, u"8.40"_s, u"11.88"_s, u"279.18"_s, u"197.40"_s};
}

void TestDivConstruction::cutsThePageIntoStripes()
{
    QFETCH(QByteArray, sb);
    QFETCH(QByteArray, sh);
    QFETCH(int, div);
    QFETCH(QStringList, printed);
    const TypeArea t = computeDivTypeArea(ld(sb.constData()), ld(sh.constData()), div);
    QCOMPARE(t.seitenbreite, ld(sb.constData()));
    QCOMPARE(t.seitenhoehe, ld(sh.constData()));
    QStringList actual;
    // The order has to be that of the printed column, since the lists are compared entry by entry.
    for (long double v :
         {t.oben, t.innen, t.unten, t.aussen, t.satzspiegelbreite, t.satzspiegelhoehe})
        actual.append(millimetreText(v, u'.'));
    QCOMPARE(actual, printed);
}

// Equal values, so no page prints one digit apart. The odd sides lie where plain ninths
// would print the inner or top margin one hundredth off the nine-part construction
// (7.245 / 9 prints 0.81, the construction 0.80).
void TestDivConstruction::nineIsTheNinePartConstruction()
{
    for (const char *sb : {"7.245", "532.575", "148", "210", "297"}) {
        for (const char *sh : {"7.245", "532.575", "210", "297"}) {
            const TypeArea div = computeDivTypeArea(ld(sb), ld(sh), 9);
            const TypeArea ninePart = computeTypeArea(ld(sb), ld(sh), Construction::Paginor);
            const QByteArray row = QByteArray(sb) + " x " + sh;
            // Compared with == and not as printed text, which would hide a difference below a
            // hundredth. The loops add no QTest rows, so the message names the page that failed.
            QVERIFY2(div.oben == ninePart.oben && div.innen == ninePart.innen &&
                         div.unten == ninePart.unten && div.aussen == ninePart.aussen &&
                         div.satzspiegelbreite == ninePart.satzspiegelbreite &&
                         div.satzspiegelhoehe == ninePart.satzspiegelhoehe,
                     row.constData());
        }
    }
}

PAGINOR_TEST_MAIN_CORE(TestDivConstruction)
#include "tst_divconstruction.moc"
