// A value quoted in a one-line message: cut as the window's messages cut a text, and nothing
// left in it that breaks the line, steers a terminal or turns the text's direction.

#include <QTest>

#include "Failure.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

class TestQuotedValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotesOnOneLine_data();
    void quotesOnOneLine();
};

void TestQuotedValue::quotesOnOneLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");

    const QString x40(40, u'x');
    const QString replaced = QString(QChar::ReplacementCharacter);
    QTest::addRow("plain") << u"12pt"_s << u"12pt"_s;
    QTest::addRow("umlaut, euro and emoji stay") << u"Größe € 😀"_s << u"Größe € 😀"_s;
    QTest::addRow("line feed") << u"12\npt"_s << u"12\uFFFDpt"_s;
    QTest::addRow("carriage return and tab") << u"a\r\tb"_s << u"a\uFFFD\uFFFDb"_s;
    QTest::addRow("terminal escape sequence") << u"\x1b[2J"_s << u"\uFFFD[2J"_s;
    QTest::addRow("title escape with bell") << u"\x1b]0;x\x07"_s << u"\uFFFD]0;x\uFFFD"_s;
    QTest::addRow("next line") << u"a\u0085b"_s << u"a\uFFFDb"_s;
    QTest::addRow("line separator") << u"a\u2028b"_s << u"a\uFFFDb"_s;
    QTest::addRow("paragraph separator") << u"a\u2029b"_s << u"a\uFFFDb"_s;
    QTest::addRow("right-to-left override") << u"\u202eA4"_s << u"\uFFFDA4"_s;
    QTest::addRow("isolate and mark") << u"\u2067x\u200f"_s << u"\uFFFDx\uFFFD"_s;
    QTest::addRow("byte order mark") << u"\ufeff210"_s << u"\uFFFD210"_s;
    QTest::addRow("tag character beyond the basic plane") << u"a\U000E0041"_s << u"a\uFFFD"_s;
    QTest::addRow("40 characters whole") << x40 << x40;
    QTest::addRow("100,000 characters cut") << QString(100000, u'x') << x40 + u'…';
    QTest::addRow("control character beyond the cut") << x40 + u'\n' << x40 + u'…';
    // The cut falls between the halves of the emoji; the half left is no character.
    QTest::addRow("emoji split by the cut")
        << QString(39, u'x') + u"😀x"_s << QString(39, u'x') + replaced + u'…';
}

void TestQuotedValue::quotesOnOneLine()
{
    QFETCH(QString, value);
    QTEST(quotedValue(value), "quoted");
    QCOMPARE(quotedValue(quotedValue(value)), quotedValue(value));
}

PAGINOR_TEST_MAIN_CORE(TestQuotedValue)
#include "tst_quotedvalue.moc"
