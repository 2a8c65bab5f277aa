// The page drawn into pixels for the export dialog's preview is the file it writes: the proof's
// spread and the page's drawing, rendered by the drawing code at a resolution, match the PDF
// that code writes as poppler's pdftoppm draws it at the same resolution.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "PageCalculation.h"
#include "PdfFormat.h"
#include "ProofFormat.h"
#include "TestSupport.h"
#include "Units.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Page
{
    Geometry::PageCalculation calculation;
    Formats::FormatOptions options;
};

Page pageOf(const QString &width, const QString &height, const char *leading = nullptr)
{
    Geometry::PageRequest request;
    request.width = width;
    request.height = height;
    if (leading)
        request.grid = Geometry::LineGrid{Testing::ld(leading), Testing::ld(leading) * 10 / 12};
    return {Geometry::calculatePage(request), {}};
}

QImage imageOf(const Geometry::RenderedDrawing &drawn)
{
    return QImage(reinterpret_cast<const uchar *>(drawn.pixels.constData()), drawn.width,
                  drawn.height, drawn.stride, QImage::Format_ARGB32_Premultiplied)
        .convertToFormat(QImage::Format_Grayscale8);
}

// Two renderers place a glyph or a hairline up to a pixel apart and shade their edges each in
// its own way. What must agree is where there is ink: the share of one rendering's inked pixels
// with no ink in the other within a pixel around, and the mean grey of the whole.
constexpr int kInk = 224, kAnyInk = 240;

double unmatchedInk(const QImage &a, const QImage &b)
{
    qint64 inked = 0, unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.constScanLine(y)[x] >= kInk)
                continue;
            ++inked;
            bool found = false;
            for (int v = std::max(0, y - 1); v <= std::min(b.height() - 1, y + 1) && !found; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(b.width() - 1, x + 1); ++u)
                    found = found || b.constScanLine(v)[u] < kAnyInk;
            unmatched += !found;
        }
    return inked ? double(unmatched) / double(inked) : 0;
}

double meanGrey(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.constScanLine(y)[x];
    return sum / (double(image.width()) * image.height());
}

} // namespace

Q_DECLARE_METATYPE(Page)

class TestPageRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelsArePopplersOfThePdf_data();
    void pixelsArePopplersOfThePdf();
};

void TestPageRendering::pixelsArePopplersOfThePdf_data()
{
    QTest::addColumn<bool>("proof");
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("dpi");

    QTest::addRow("proof of A4, 10 pt on 12 pt, at 96 dpi")
        << true << pageOf(u"210"_s, u"297"_s) << 96;
    Page own = pageOf(u"148"_s, u"166,5"_s, "4.586");
    own.options.font = u"DejaVu Sans"_s;
    own.options.text =
        u"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. "_s.repeated(30);
    QTest::addRow("proof of 148 x 166,5 in DejaVu Sans with its own text, at 144 dpi")
        << true << own << 144;
    Page drawing = pageOf(u"170"_s, u"240"_s, "4.2");
    drawing.options.spread = drawing.options.marks = true;
    drawing.options.bleed = 3;
    drawing.options.decimalSeparator = u',';
    QTest::addRow("spread of 170 x 240 with bleed and marks, at 72 dpi") << false << drawing << 72;
}

void TestPageRendering::pixelsArePopplersOfThePdf()
{
    QFETCH(bool, proof);
    QFETCH(Page, page);
    QFETCH(int, dpi);

    const double perMillimetre = Geometry::pixelsPerMillimetre(dpi);
    const Geometry::RenderedDrawing drawn =
        proof ? Drawing::renderProof(page.calculation, page.options, perMillimetre)
              : Drawing::renderPdf(page.calculation, page.options, perMillimetre);
    QVERIFY(!drawn.pixels.isEmpty());
    QTemporaryDir folder;
    QFile pdf(folder.filePath(u"page.pdf"_s));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(proof ? Drawing::writeProof(page.calculation, page.options)
                    : Drawing::writePdf(page.calculation, page.options));
    pdf.close();
    QProcess poppler;
    poppler.setWorkingDirectory(folder.path());
    poppler.start(QStringLiteral(PDFTOPPM), {u"-r"_s, QString::number(dpi), u"-gray"_s, u"-png"_s,
                                             u"-singlefile"_s, pdf.fileName(), u"page"_s});
    QVERIFY(poppler.waitForFinished(60000));
    QVERIFY2(poppler.exitCode() == 0, poppler.readAllStandardError().constData());

    const QImage ours = imageOf(drawn);
    const QImage theirs =
        QImage(folder.filePath(u"page.png"_s)).convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(ours.size(), theirs.size());
    const double missing = unmatchedInk(theirs, ours), extra = unmatchedInk(ours, theirs);
    const double greyApart = std::abs(meanGrey(ours) - meanGrey(theirs));
    QVERIFY2(
        missing < 0.002 && extra < 0.002 && greyApart < 1,
        qPrintable(
            u"missing %1, extra %2 of the ink; mean grey %3 apart"_s.arg(missing).arg(extra).arg(
                greyApart)));
}

PAGINOR_TEST_MAIN_CORE(TestPageRendering)
#include "tst_pagerendering.moc"
