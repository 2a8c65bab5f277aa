// The PDF writer on its own: the media box it writes is the sheet at its exact size in points,
// from 0 0, and the file is the same bytes on every run.

#include <QRegularExpression>
#include <QTest>

#include "PageCalculation.h"
#include "PdfFormat.h"
#include "TestSupport.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Calculates a page, writes it as a PDF and inspects the returned bytes. Both tests go through
// pdfOf(), which takes the sizes as typed text, decimal comma included, and leaves the other
// request fields and options at their defaults. One test finds the media box with a pattern over
// the whole output, the other compares two runs with each other.
QByteArray pdfOf(const QString &width, const QString &height, bool spread = false,
                 bool marks = false)
{
    Geometry::PageRequest request;
    request.width = width;
    request.height = height;
    Formats::FormatOptions options;
    options.spread = spread;
    options.marks = marks;
    return Drawing::writePdf(Geometry::calculatePage(request), options);
}

} // namespace

class TestPdfFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mediaBoxIsTheSheet_data();
    void mediaBoxIsTheSheet();
    void sameBytesEveryRun();
};

void TestPdfFormat::mediaBoxIsTheSheet_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<double>("widthPoints");
    QTest::addColumn<double>("heightPoints");

    // Without marks the sheet is the page.
    QTest::addRow("A4") << u"210"_s << u"297"_s << false << false << 595.275591 << 841.889764;
    QTest::addRow("170 x 240") << u"170"_s << u"240"_s << false << false << 481.889764
                               << 680.314961;
    // A spread doubles the width and marks add 10 mm on each side: 2 × 120 + 20 = 260 mm and 190 +
    // 20 = 210 mm, and 260 / 25.4 × 72 gives 737.007874 points.
    QTest::addRow("120 x 190, spread and marks: 260 x 210")
        << u"120"_s << u"190"_s << true << true << 737.007874 << 595.275591;
    QTest::addRow("148,5 x 210") << u"148,5"_s << u"210"_s << false << false << 420.944882
                                 << 595.275591;
    QTest::addRow("148,5 x 210, spread and marks: 317 x 230")
        << u"148,5"_s << u"210"_s << true << true << 898.582677 << 651.968504;
}

void TestPdfFormat::mediaBoxIsTheSheet()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, spread);
    QFETCH(bool, marks);
    QFETCH(double, widthPoints);
    QFETCH(double, heightPoints);

    // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
    // decoding of the text around them.
    const QString pdf = QString::fromLatin1(pdfOf(width, height, spread, marks));
    static const QRegularExpression mediaBox(
        u"/MediaBox\\s*\\[\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*\\]"_s);
    const QRegularExpressionMatch box = mediaBox.match(pdf);
    QVERIFY2(box.hasMatch(), "no media box");
    // The search goes on from the end of the first match, so a further box anywhere after it fails
    // the test.
    QVERIFY2(!mediaBox.match(pdf, box.capturedEnd()).hasMatch(), "a second media box");
    QCOMPARE(box.captured(1).toDouble(), 0.0);
    QCOMPARE(box.captured(2).toDouble(), 0.0);
    // The expected points are rounded to six decimals, hence a tolerance instead of equality.
    QVERIFY2(std::abs(box.captured(3).toDouble() - widthPoints) < 1e-5 &&
                 std::abs(box.captured(4).toDouble() - heightPoints) < 1e-5,
             qPrintable(box.captured()));
}

// Later runs are compared byte for byte: nothing in the file may tell when it was written.
void TestPdfFormat::sameBytesEveryRun()
{
    const QByteArray first = pdfOf(u"148,5"_s, u"210"_s, true, true);
    QVERIFY(!first.isEmpty());
    QVERIFY(!first.contains("/CreationDate"));
    QVERIFY(!first.contains("/ModDate"));
    QCOMPARE(pdfOf(u"148,5"_s, u"210"_s, true, true), first);
}

PAGINOR_TEST_MAIN_CORE(TestPdfFormat)
#include "tst_pdfformat.moc"
