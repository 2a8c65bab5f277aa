/*
 * Checks the conversion between millimetre values held as long double and the text that stands for
 * them, in both directions, together with the rounding helper roundHalfEven. Most tests come in
 * pairs: a function ending in _data fills a table, and its namesake fetches one row per run and
 * calls millimetreText or parseMillimetre with the separator under test. Numbers travel through
 * the tables as byte strings and become long double in the test body through ld, so they do not
 * pass through a double on the way. Refused texts have to throw ConversionError. One test formats
 * and parses in a loop to join the two directions, and one changes the process-wide default locale
 * and has to put it back.
 */
#include <QTest>

#include "Failure.h"
#include "MillimetreText.h"
#include "Rounding.h"
#include "TestSupport.h"

#include <cfloat>

using namespace Geometry;
using Testing::ld;
using namespace Qt::StringLiterals;

// Qt Test finds these private slots by name and runs a slot ending in _data before its namesake,
// once per table. The names in addColumn have to match the variables in QFETCH, in type as well;
// the compiler checks neither.
class TestMillimetreText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data();
    void formats();
    void formatsWithoutNumber_data();
    void formatsWithoutNumber();
    void parses_data();
    void parses();
    void rejects_data();
    void rejects();
    void rejectionQuotesTheTextAsTyped_data();
    void rejectionQuotesTheTextAsTyped();
    void longPastedTextsEndQuickly();
    void formattedValuesParseBack_data();
    void formattedValuesParseBack();
    void defaultOverloadsFollowTheLocale();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
};

// The rows follow from two limits that hold together: at most two decimals and at most eight
// significant digits. Up to six integer digits leave room for both decimals, seven for one, eight
// for none, and from nine digits on the general form with an exponent takes over.
void TestMillimetreText::formats_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar comma(u','), point(u'.');
    QTest::addRow("zero") << QByteArray("0") << comma << u"0,00"_s;
    // The sign depends on the rounded result, not on the value: -0.0 and -0.004 both come out as
    // 0,00 without a minus, while -0.005 rounds away from zero to -0,01 and keeps it.
    QTest::addRow("negative zero") << QByteArray("-0.0") << comma << u"0,00"_s;
    QTest::addRow("negative that rounds to zero") << QByteArray("-0.004") << comma << u"0,00"_s;
    QTest::addRow("negative half cent") << QByteArray("-0.005") << comma << u"-0,01"_s;
    QTest::addRow("whole number") << QByteArray("33") << comma << u"33,00"_s;
    QTest::addRow("thirds down") << QByteArray("13.333333333") << comma << u"13,33"_s;
    QTest::addRow("thirds up") << QByteArray("26.666666666") << comma << u"26,67"_s;
    QTest::addRow("negative") << QByteArray("-33.3333") << comma << u"-33,33"_s;
    // None of these ties has an exact binary form; as a double, 2.675 even lies slightly below the
    // tie. The expected texts go by the decimal number as written, so 2.675 has to give 2,68,
    // while 2.6749999 further down stays at 2,67.
    QTest::addRow("tie 0.015 away from zero") << QByteArray("0.015") << comma << u"0,02"_s;
    QTest::addRow("tie 2.675 away from zero") << QByteArray("2.675") << comma << u"2,68"_s;
    QTest::addRow("tie 1.005 away from zero") << QByteArray("1.005") << comma << u"1,01"_s;
    QTest::addRow("negative tie") << QByteArray("-2.675") << comma << u"-2,68"_s;
    QTest::addRow("just below a tie") << QByteArray("2.6749999") << comma << u"2,67"_s;
    QTest::addRow("six integer digits") << QByteArray("123456.785") << comma << u"123456,79"_s;
    // Rounding lengthens the integer part here: 999999.996 becomes 1000000,00, which has seven
    // digits although the value had six.
    QTest::addRow("carry into seven digits")
        << QByteArray("999999.996") << comma << u"1000000,00"_s;
    // Eight significant digits turn 1234567.891 into 1234567.9. The second decimal is filled with
    // a zero, so the text still shows two places.
    QTest::addRow("seven digits keep one decimal")
        << QByteArray("1234567.891") << comma << u"1234567,90"_s;
    QTest::addRow("seven digits tie") << QByteArray("1234567.85") << comma << u"1234567,90"_s;
    QTest::addRow("eight digits keep none")
        << QByteArray("12345678.4") << comma << u"12345678,00"_s;
    QTest::addRow("eight digits round up") << QByteArray("12345678.5") << comma << u"12345679,00"_s;
    // The choice of form has to consider the rounded number: 99999999.5 has eight integer digits,
    // but rounds to 100000000 with nine and so appears as 1E8.
    QTest::addRow("eight digits carry into general form")
        << QByteArray("99999999.5") << comma << u"1E8"_s;
    QTest::addRow("nine digits general form")
        << QByteArray("123456789") << comma << u"1,2345679E8"_s;
    QTest::addRow("general form drops trailing zeros")
        << QByteArray("1200000000") << comma << u"1,2E9"_s;
    QTest::addRow("general form negative")
        << QByteArray("-123456789") << comma << u"-1,2345679E8"_s;
    // The mantissa 9.99999995 is a tie at the eighth digit and carries to 10, which has to move
    // into the exponent: 1E9, not 10E8.
    QTest::addRow("general form carry") << QByteArray("999999995") << comma << u"1E9"_s;
    QTest::addRow("general form point") << QByteArray("123456789") << point << u"1.2345679E8"_s;
    // The text is slightly larger than the value, 1,1897315 against 1,18973149…, so reading it
    // back would leave the range of an extended long double. This row therefore cannot go through
    // the round trip.
    QTest::addRow("largest extended value")
        << QByteArray("1.18973149535723176502e4932") << comma << u"1,1897315E4932"_s;
    QTest::addRow("subnormal") << QByteArray("3.6e-4951") << comma << u"0,00"_s;
    QTest::addRow("point separator") << QByteArray("2.675") << point << u"2.68"_s;
    QTest::addRow("derived golden height")
        << QByteArray("339.7871376374779") << comma << u"339,79"_s;
}

void TestMillimetreText::formats()
{
    QFETCH(QByteArray, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(millimetreText(ld(value.constData()), separator), expected);
}

// Values that are no finite number give upper-case words with neither decimals nor separator. The
// parser refuses such words, see rejects_data, so these texts lead one way.
void TestMillimetreText::formatsWithoutNumber_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::addRow("not a number") << QByteArray("nan") << u"NAN"_s;
    QTest::addRow("infinity") << QByteArray("inf") << u"INF"_s;
    QTest::addRow("negative infinity") << QByteArray("-inf") << u"-INF"_s;
}

void TestMillimetreText::formatsWithoutNumber()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QCOMPARE(millimetreText(ld(value.constData()), u','), expected);
}

void TestMillimetreText::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QByteArray>("expected");

    const QChar comma(u','), point(u'.');
    QTest::addRow("integer") << u"100"_s << comma << QByteArray("100");
    QTest::addRow("blanks around") << u"  100  "_s << comma << QByteArray("100");
    QTest::addRow("plus sign") << u"+5"_s << comma << QByteArray("5");
    QTest::addRow("minus sign") << u"-5"_s << comma << QByteArray("-5");
    QTest::addRow("decimal comma") << u"100,5"_s << comma << QByteArray("100.5");
    QTest::addRow("decimal point") << u"100.5"_s << point << QByteArray("100.5");
    // A separator without digits on either side counts as zero, and so does one followed directly
    // by an exponent, as in the row ",e5". An exponent with nothing before it is refused.
    QTest::addRow("lone separator") << u","_s << comma << QByteArray("0");
    QTest::addRow("trailing separator") << u"5,"_s << comma << QByteArray("5");
    QTest::addRow("leading separator") << u",5"_s << comma << QByteArray("0.5");
    QTest::addRow("signed leading separator") << u"-,5"_s << comma << QByteArray("-0.5");
    QTest::addRow("exponent") << u"1e3"_s << comma << QByteArray("1000");
    QTest::addRow("negative exponent") << u"1E-3"_s << comma << QByteArray("0.001");
    QTest::addRow("signed exponent after fraction") << u"1,5e+2"_s << comma << QByteArray("150");
    QTest::addRow("separator then exponent") << u",e5"_s << comma << QByteArray("0");
    // Twenty significant digits are more than a double can hold, so a detour through double inside
    // the parser would show up as a different value.
    QTest::addRow("exact long value")
        << u"339,78713763747791812"_s << comma << QByteArray("339.78713763747791812");
    QTest::addRow("largest extended value")
        << u"1,18973149535723176502e4932"_s << comma << QByteArray("1.18973149535723176502e4932");
    // Too small and too large are treated differently: 1e-5000 quietly becomes 0, whereas 1e5000
    // is refused in rejects_data.
    QTest::addRow("underflow is no failure") << u"1e-5000"_s << comma << QByteArray("0");
    QTest::addRow("subnormal") << u"1e-4940"_s << comma << QByteArray("1e-4940");
    // The exponent has twenty digits and does not fit a 64-bit integer. With a zero mantissa the
    // result is still 0, so the size of the exponent alone must not lead to a refusal.
    QTest::addRow("zero with huge exponent")
        << u"0e99999999999999999999"_s << comma << QByteArray("0");
}

void TestMillimetreText::parses()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QByteArray, expected);
    QCOMPARE(parseMillimetre(text, separator), ld(expected.constData()));
}

void TestMillimetreText::rejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    const QChar comma(u','), point(u'.');
    QTest::addRow("empty") << QString() << comma;
    QTest::addRow("blanks only") << u"   "_s << comma;
    QTest::addRow("lone plus") << u"+"_s << comma;
    QTest::addRow("lone minus") << u"-"_s << comma;
    QTest::addRow("letters") << u"abc"_s << comma;
    QTest::addRow("trailing letter") << u"1x"_s << comma;
    // The separator passed in is the one character accepted between integer and fraction. The
    // other one is neither converted nor skipped as a thousands mark, otherwise "100.5" could turn
    // into 1005 unnoticed.
    QTest::addRow("point under a comma locale") << u"100.5"_s << comma;
    QTest::addRow("comma under a point locale") << u"100,5"_s << point;
    QTest::addRow("thousands separator") << u"1.000,5"_s << comma;
    QTest::addRow("blank inside") << u"1 000"_s << comma;
    QTest::addRow("two separators") << u"1,,5"_s << comma;
    QTest::addRow("two signs") << u"--1"_s << comma;
    QTest::addRow("exponent alone") << u"e5"_s << comma;
    QTest::addRow("exponent without digits") << u"1e"_s << comma;
    QTest::addRow("exponent sign without digits") << u"1e+"_s << comma;
    QTest::addRow("blank before exponent") << u"1 e5"_s << comma;
    // Blanks around a number are skipped, but that means the plain space U+0020. Tab and no-break
    // space are refused, and so are digits outside ASCII, which a general Unicode digit test would
    // let through.
    QTest::addRow("tab is no blank") << u"\t1"_s << comma;
    QTest::addRow("no-break space is no blank") << u"\u00a01"_s << comma;
    QTest::addRow("fullwidth digit") << u"\uff11"_s << comma;
    QTest::addRow("beyond the extended range") << u"1e5000"_s << comma;
    QTest::addRow("negative beyond the extended range") << u"-1e5000"_s << comma;
    QTest::addRow("inf spelled out") << u"INF"_s << comma;
    QTest::addRow("nan spelled out") << u"nan"_s << comma;
    QTest::addRow("hexadecimal") << u"0x10"_s << comma;
}

void TestMillimetreText::rejects()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QVERIFY_THROWS_EXCEPTION(ConversionError, parseMillimetre(text, separator));
}

void TestMillimetreText::rejectionQuotesTheTextAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    // Twenty times "1x" gives exactly 40 characters, the longest text quoted whole. From 41 on,
    // the first 40 are kept and an ellipsis follows.
    const QString forty = u"1x"_s.repeated(20);
    QTest::addRow("blanks kept") << u" 1x "_s << u" 1x "_s;
    QTest::addRow("40 characters whole") << forty << forty;
    QTest::addRow("41 characters cut") << forty + u'9' << forty + u'…';
    QTest::addRow("a pasted page") << forty + QString(9960, u'x') << forty + u'…';
    // These are 41 characters too, so the last one is cut and replaced by an ellipsis. As it was
    // an ellipsis already, the quoted text equals the typed one.
    QTest::addRow("an ellipsis of its own") << forty + u'…' << forty + u'…';
}

// A long text stays whole in its field; only the message shortens it.
void TestMillimetreText::rejectionQuotesTheTextAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    try {
        parseMillimetre(text, u',');
        // Without this line a text that is accepted by mistake would leave the try block and the
        // row would pass without a comparison.
        QFAIL("accepted");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), u"'%1' ist kein gültiger Gleitkommawert"_s.arg(quoted));
    }
}

void TestMillimetreText::longPastedTextsEndQuickly()
{
    // As long as an edit field holds by default.
    const QString ones(32767, u'1');
    // 32767 ones stand for a number of about 1e32766, far above the extended range that ends near
    // 1.19e4932, so the text is refused.
    QVERIFY_THROWS_EXCEPTION(ConversionError, parseMillimetre(ones, u','));
    // The first digit other than zero stands at decimal place 32701, so the value lies far below
    // the smallest subnormal and has to come out as 0 rather than as a failure.
    const QString tiny = u"0,"_s + QString(32700, u'0') + u"1"_s;
    QCOMPARE(parseMillimetre(tiny, u','), 0.0L);
}

void TestMillimetreText::formattedValuesParseBack_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("comma") << QChar(u',');
    QTest::newRow("point") << QChar(u'.');
}

void TestMillimetreText::formattedValuesParseBack()
{
    QFETCH(QChar, separator);
    // A spread over every form: cents, seven and eight integer digits, general form.
    for (long double v = 1e-4L; v < 1e15L; v *= 1.0137L) {
        for (const long double value : {v, -v}) {
            const QString text = millimetreText(value, separator);
            // Texts are compared, not values, because formatting drops digits: 13.3333 becomes
            // 13,33, which reads back as 13.33 and gives 13,33 again. From nine integer digits on,
            // this also needs the parser to understand the formatter's exponent.
            QCOMPARE(millimetreText(parseMillimetre(text, separator), separator), text);
        }
    }
}

void TestMillimetreText::defaultOverloadsFollowTheLocale()
{
    // A default-constructed QLocale takes over the current default. It is set again at the end
    // because setDefault acts on the whole process and would otherwise reach the tests that
    // follow.
    const QLocale saved;
    QLocale::setDefault(Testing::pointLocale());
    QCOMPARE(millimetreText(2.5L), u"2.50"_s);
    QCOMPARE(parseMillimetre(u"2.5"), 2.5L);
    QVERIFY_THROWS_EXCEPTION(ConversionError, parseMillimetre(u"2,5"));
    QLocale::setDefault(Testing::commaLocale());
    QCOMPARE(millimetreText(2.5L), u"2,50"_s);
    QCOMPARE(parseMillimetre(u"2,5"), 2.5L);
    QLocale::setDefault(saved);
}

// Unlike millimetreText, which rounds a tie away from zero, roundHalfEven takes the even
// neighbour: 185.5 goes up to 186 and 262.5 down to 262, where rounding away from zero would give
// 263.
void TestMillimetreText::roundsHalfToEven_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("185.5 up to even") << QByteArray("185.5") << QByteArray("186");
    QTest::addRow("262.5 down to even") << QByteArray("262.5") << QByteArray("262");
    QTest::addRow("0.5 to zero") << QByteArray("0.5") << QByteArray("0");
    QTest::addRow("negative half") << QByteArray("-1.5") << QByteArray("-2");
    // The even neighbour counts for an exact half alone. 194.50000001 lies above it and goes to
    // 195, though 194 is even.
    QTest::addRow("above a half") << QByteArray("194.50000001") << QByteArray("195");
    QTest::addRow("below a half") << QByteArray("195.49999999") << QByteArray("195");
}

void TestMillimetreText::roundsHalfToEven()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(roundHalfEven(ld(value.constData())), ld(expected.constData()));
}

// The class with Q_OBJECT is defined in a source file, so the output of moc has to be included
// after it below; without that include its meta-object would be missing when linking.
PAGINOR_TEST_MAIN_CORE(TestMillimetreText)
#include "tst_millimetretext.moc"
