/*
 * Checks how lengths typed with a unit become millimetres, as a long double from parseLength and
 * as decimal text from lengthAsMillimetreText, and how millimetres convert to points, TeX points
 * and twips and back. Tables pair each input with its value, text or error message. Comparisons
 * that go through double catch a wrong constant; the tighter ones stay in long double to catch
 * lost precision.
 */
#include <QTest>

#include "Length.h"
#include "TestSupport.h"
#include "Units.h"

#include <cfloat>
#include <cmath>

using namespace Geometry;
using namespace Qt::StringLiterals;
using Testing::ld;

class TestLength : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsMillimetres_data();
    void readsMillimetres();
    void rejects_data();
    void rejects();
    void texPointsRoundTrip();
    void writesMillimetreText_data();
    void writesMillimetreText();
    void convertsAnInch_data();
    void convertsAnInch();
};

void TestLength::readsMillimetres_data()
{
    QTest::addColumn<QString>("text");
    // The expected value is kept as text and read by ld in the test, since a double literal would
    // drop the digits beyond double precision.
    QTest::addColumn<QByteArray>("millimetres");

    QTest::addRow("millimetres") << u"4.2mm"_s << QByteArray("4.2");
    QTest::addRow("decimal comma") << u"4,2mm"_s << QByteArray("4.2");
    QTest::addRow("blank before the unit") << u"4,2 mm"_s << QByteArray("4.2");
    QTest::addRow("blanks around") << u"  12pt  "_s << QByteArray("4.2333333333333333333");
    QTest::addRow("centimetres") << u"1.5cm"_s << QByteArray("15");
    QTest::addRow("inch") << u"1in"_s << QByteArray("25.4");
    QTest::addRow("DTP point") << u"72pt"_s << QByteArray("25.4");
    QTest::addRow("TeX point") << u"72.27texpt"_s << QByteArray("25.4");
    // 13.6 * 25.4 / 72.27 = 4.77985..., as a TeX point is 1/72.27 inch where the DTP point is
    // 1/72.
    QTest::addRow("TeX baselineskip") << u"13.6texpt"_s << QByteArray("4.7798533277985332780");
    QTest::addRow("upper case unit") << u"12PT"_s << QByteArray("4.2333333333333333333");
    QTest::addRow("mixed case unit") << u"1TeXpt"_s << QByteArray("0.35145980351459803515");
    QTest::addRow("lone separator") << u",5cm"_s << QByteArray("5");
    // The "e" belongs to the number, so the unit starts only after the exponent's digits.
    QTest::addRow("exponent") << u"1.2e1mm"_s << QByteArray("12");
    QTest::addRow("sign kept") << u"-3mm"_s << QByteArray("-3");
    QTest::addRow("zero") << u"0pt"_s << QByteArray("0");
}

void TestLength::readsMillimetres()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, millimetres);
    const long double expected = ld(millimetres.constData());
    const long double actual = parseLength(text);
    // A relative bound of 1e-17 is finer than a double can resolve, so a step through double
    // inside parseLength would fail here. For the zero row the bound is 0 and the result must be
    // exact.
    QVERIFY2(std::fabs(actual - expected) <= 1e-17L * std::fabs(expected),
             qPrintable(u"%1 mm"_s.arg(double(actual), 0, 'g', 20)));
}

void TestLength::rejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString units = u"möglich sind mm, cm, in, pt und texpt"_s;
    QTest::addRow("unit missing") << u"12"_s << u"'12' hat keine Einheit; "_s + units;
    // A bare exponent must not be taken for a unit: "1e2" is a complete number that lacks one.
    QTest::addRow("exponent without unit") << u"1e2"_s << u"'1e2' hat keine Einheit; "_s + units;
    QTest::addRow("unit unknown") << u"12px"_s << u"Unbekannte Einheit 'px'; "_s + units;
    QTest::addRow("the TeX point by TeX's own name")
        << u"12bp"_s << u"Unbekannte Einheit 'bp'; "_s + units;
    // The whole run of letters is looked up as one unit, so a valid unit at its start or end does
    // not help.
    QTest::addRow("unit twice") << u"12mmmm"_s << u"Unbekannte Einheit 'mmmm'; "_s + units;
    QTest::addRow("empty") << QString() << u"'' ist keine gültige Länge"_s;
    QTest::addRow("unit alone") << u"mm"_s << u"'mm' ist keine gültige Länge"_s;
    // An invalid number is reported ahead of the missing unit, unlike "12" above.
    QTest::addRow("nan") << u"nan"_s << u"'nan' ist keine gültige Länge"_s;
    QTest::addRow("nan with unit") << u"nanmm"_s << u"'nanmm' ist keine gültige Länge"_s;
    QTest::addRow("infinity with unit") << u"inf mm"_s << u"'inf mm' ist keine gültige Länge"_s;
    QTest::addRow("two separators") << u"1,2.5mm"_s << u"'1,2.5mm' ist keine gültige Länge"_s;
    QTest::addRow("blank inside the number") << u"1 2pt"_s << u"'1 2pt' ist keine gültige Länge"_s;
    QTest::addRow("blank inside the unit") << u"12 p t"_s << u"'12 p t' ist keine gültige Länge"_s;
    // 1e5000 does not fit a long double at all, whereas the next row's 1e4932 does and overflows
    // only when multiplied by 25.4. Both get the message for an invalid length, not an arithmetic
    // error.
    QTest::addRow("beyond the extended range")
        << u"1e5000mm"_s << u"'1e5000mm' ist keine gültige Länge"_s;
    QTest::addRow("in range, but not in millimetres")
        << u"1e4932in"_s << u"'1e4932in' ist keine gültige Länge"_s;
}

void TestLength::rejects()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        parseLength(text);
        QFAIL("accepted");
    } catch (const LengthError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestLength::texPointsRoundTrip()
{
    // QCOMPARE on doubles is a fuzzy comparison, good to about 12 digits; the check below is the
    // strict one.
    QCOMPARE(double(texPointsFromMillimetres(25.4L)), 72.27);
    const long double baselineskip = parseLength(u"14.5texpt");
    // Neighbouring doubles near 14.5 lie about 1.8e-15 apart, so this bound needs both conversions
    // done in long double.
    QVERIFY(std::fabs(texPointsFromMillimetres(baselineskip) - 14.5L) < 1e-15L);
}

// The text a page-size field is given for a length with a unit: the exact decimal where it
// ends, else 21 digits, so that the field reads back the nearest value to the exact one.
void TestLength::writesMillimetreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("millimetres");
    QTest::addRow("millimetres as typed") << u"148,5mm"_s << u"148,5"_s;
    QTest::addRow("five inches, exactly") << u"5in"_s << u"127"_s;
    QTest::addRow("a tenth of an inch") << u"0.1in"_s << u"2,54"_s;
    QTest::addRow("centimetres with an exponent") << u"1e3CM"_s << u"10000"_s;
    // 722,7 * 25.4 / 72.27 is exactly 254, though 25.4 / 72.27 alone has no finite decimal.
    // Multiplying by a rounded factor could leave stray digits here.
    QTest::addRow("a TeX inch, exactly") << u"722,7texpt"_s << u"254"_s;
    QTest::addRow("points that do not end") << u"13pt"_s << u"4,58611111111111111111"_s;
    // 2 * 25.4 / 72 = 0,70555...; the 21 digits count from the 7, not from the leading zero, and
    // the last is rounded from 5 to 6.
    QTest::addRow("rounded up in the last digit") << u"2pt"_s << u"0,705555555555555555556"_s;
    QTest::addRow("TeX points that do not end") << u"12texpt"_s << u"4,21751764217517642175"_s;
    QTest::addRow("sign kept") << u"-2in"_s << u"-50,8"_s;
    QTest::addRow("negative zero kept") << u"-0,0cm"_s << u"-0"_s;
    // 2.54e-29 is written with an integer before the exponent, 254E-31, while the 0,000254 of the
    // next row is still written out.
    QTest::addRow("tiny, with an exponent") << u"1e-30in"_s << u"254E-31"_s;
    QTest::addRow("zeros before the point") << u"1e-5in"_s << u"0,000254"_s;
    QTest::addRow("huge, with an exponent") << u"1e300cm"_s << u"1E301"_s;
}

void TestLength::writesMillimetreText()
{
    QFETCH(QString, text);
    QFETCH(QString, millimetres);
    // The separator passed in governs the output only: "0.1in" is read with its point and written
    // as "2,54".
    QCOMPARE(lengthAsMillimetreText(text, u','), millimetres);
    QVERIFY(hasUnit(text));
}

using Conversion = long double (*)(long double);
// The table holds function pointers as column values, which lets one test body serve all three
// units.
Q_DECLARE_METATYPE(Conversion)

// Each unit's inch, both ways: a constant swapped shows here, and an unchecked overflow.
void TestLength::convertsAnInch_data()
{
    QTest::addColumn<Conversion>("fromMillimetres");
    QTest::addColumn<Conversion>("toMillimetres");
    QTest::addColumn<long double>("perInch");
    // Qt Test checks each value against its column's type, hence the explicit Conversion and the L
    // suffix; a plain 72.0 would be a double and be refused.
    QTest::addRow("points") << Conversion(pointsFromMillimetres)
                            << Conversion(millimetresFromPoints) << 72.0L;
    QTest::addRow("TeX points") << Conversion(texPointsFromMillimetres)
                                << Conversion(millimetresFromTexPoints) << 72.27L;
    QTest::addRow("twips") << Conversion(twipsFromMillimetres) << Conversion(millimetresFromTwips)
                           << 1440.0L;
}

void TestLength::convertsAnInch()
{
    QFETCH(Conversion, fromMillimetres);
    QFETCH(Conversion, toMillimetres);
    QFETCH(long double, perInch);
    QCOMPARE(double(fromMillimetres(25.4L)), double(perInch));
    QCOMPARE(double(toMillimetres(perInch)), 25.4);
    // Three inches by way of the unit must agree with the direct inch conversion, which ties the
    // constants to each other as well as to 25.4.
    QCOMPARE(double(toMillimetres(3 * perInch)), double(millimetresFromInches(3)));
    // An inch holds more than 25.4 of each unit, so converting from millimetres enlarges the
    // number and LDBL_MAX must overflow. The failure has to be thrown, not returned as infinity.
    QVERIFY_THROWS_EXCEPTION(ArithmeticFailure, fromMillimetres(LDBL_MAX));
}

PAGINOR_TEST_MAIN_CORE(TestLength)
#include "tst_length.moc"
