/*
 * Prints a window's content through printPage to a PDF file and through printOnPrinter to a faked
 * driver, then checks what was written and which failure text came back. The file tests share
 * m_dir and m_target, which init() renews before each test and row, so no printing meets the files
 * of another. Where two printings are compared, withoutCreationDate first takes out the time they
 * were made. The driver test writes no file: PrinterDriver's flags choose where the job fails, and
 * its counter shows whether the picture arrived.
 */
#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "Failure.h"
#include "FailureOf.h"
#include "FileFaults.h"
#include "FileTargets.h"
#include "Printing.h"
#include "TestSupport.h"

using namespace Output;
using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

// Stands in for a printer's driver: takes the page and then reports the job's end as the
// test asks, refused or ending in the error state.
class PrinterDriver : public QPaintEngine, public QPrintEngine
{
public:
    // Set these before printing starts; begin() and end() read them when called. refuseEnd and
    // errorAtEnd are separate because a driver can accept the end of a job and still stand in the
    // error state afterwards.
    bool refuseStart = false;
    bool refuseEnd = false;
    bool errorAtEnd = false;
    // Counts drawImage() alone. Content that arrived as a pixmap would leave it at 0.
    int imagesDrawn = 0;

    // Claiming all features makes QPainter pass its calls on instead of emulating what an engine
    // lacks, so one picture arrives as one drawImage().
    PrinterDriver() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return !refuseStart; }
    bool end() override
    {
        // The state is set whatever the answer: with refuseEnd alone it is Idle, and only the
        // return value tells of the failure.
        m_state = errorAtEnd ? QPrinter::Error : QPrinter::Idle;
        return !refuseEnd;
    }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        ++imagesDrawn;
    }
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey, const QVariant &) override {}
    // These answers describe a 300 dpi A4 page without margins, so the printable area is the whole
    // page. They must agree with metric(). Other keys give an invalid QVariant.
    QVariant property(PrintEnginePropertyKey key) const override
    {
        switch (key) {
        case PPK_PrinterName:
            return u"Testdrucker"_s;
        case PPK_Resolution:
            return kDotsPerInch;
        case PPK_QPageLayout:
            return QVariant::fromValue(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        default:
            return {};
        }
    }
    bool newPage() override { return true; }
    bool abort() override { return true; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case QPaintDevice::PdmWidth:
            // A4 at 300 dpi: 210 / 25.4 × 300 = 2480.3, and for the height 297 / 25.4 × 300 =
            // 3507.9, both rounded. A change of kDotsPerInch needs new values here.
            return 2480;
        case QPaintDevice::PdmHeight:
            return 3508;
        case QPaintDevice::PdmWidthMM:
            return 210;
        case QPaintDevice::PdmHeightMM:
            return 297;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            // Qt expects this ratio as an integer multiplied by a fixed factor; for a ratio of 1
            // that is the factor itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            // The logical and physical resolutions in both directions end up here.
            return kDotsPerInch;
        }
    }
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    static constexpr int kDotsPerInch = 300;
    QPrinter::PrinterState m_state = QPrinter::Idle;
};

// QPrinter::setEngines() is protected, hence the subclass. QPrinter does not take ownership of
// engines set this way, so the driver must outlive the printer.
class DriverPrinter : public QPrinter
{
public:
    explicit DriverPrinter(PrinterDriver &driver) : QPrinter(QPrinter::HighResolution)
    {
        setEngines(&driver, &driver);
    }
};

// Noise, so that the page's file is far larger than the room a full disk leaves.
QImage windowPicture()
{
    // Each call must give the same pixels, because pdfIsThePrintersOwn compares two separate
    // printings byte for byte.
    return noisePicture(QSize(470, 669), 20261215);
}

// A window of that size painting the noise.
PrintedContent windowContent()
{
    return {QSize(470, 669), [](QPainter &painter) { painter.drawImage(0, 0, windowPicture()); }};
}

// A window that paints a frame and a line of text, as the preview's parts do.
PrintedContent framedText()
{
    return {QSize(470, 669), [](QPainter &painter) {
                // The outline of a one-pixel pen is one pixel larger than the rectangle each way,
                // so it covers 410 × 579 pixels.
                painter.drawRect(20, 20, 409, 578);
                QFont font(u"Liberation Sans"_s);
                // A size in pixels grows with the painter's scale alone; one in points would also
                // depend on the printer's resolution.
                font.setPixelSize(13);
                painter.setFont(font);
                painter.drawText(20, 630, u"Seite: 210 mm (Breite) × 297 mm (Höhe)"_s);
            }};
}

// Gives no value on success, otherwise the failure's message. The printer is local, so it is gone
// before the caller reads the file.
std::optional<QString> printToFile(const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return failureOf([&] { printPage(windowContent(), printer); });
}

// Two printings of one page differ in the moment they were made.
QByteArray withoutCreationDate(const QByteArray &pdf)
{
    // Matches only a time that ends in Z. One with an offset such as +01'00' would stay in and
    // make two printings differ.
    static const QRegularExpression created(u"/CreationDate \\(D:\\d+Z\\)"_s);
    // Latin-1 maps every byte to one character and back, so the PDF's binary streams survive the
    // detour through QString.
    return QString::fromLatin1(pdf).remove(created).toLatin1();
}

int pageCount(const QByteArray &pdf)
{
    // The line end in the pattern keeps the page tree's "/Type /Pages" from being counted as a
    // page.
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"));
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void printsOnePdfPage();
    void contentIsPaintedAtThePrintersResolution();
    void pdfIsThePrintersOwn_data();
    void pdfIsThePrintersOwn();
    void fileTargets_data();
    void fileTargets();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void uncreatableFileIsReported_data();
    void uncreatableFileIsReported();
    void failedPrinterJobIsReported_data();
    void failedPrinterJobIsReported();
    void scalingFillsOneDirection_data();
    void scalingFillsOneDirection();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
};

void TestPrinting::init()
{
    // Replacing the pointer deletes the previous directory with all that the last test left in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_target = m_dir->filePath(u"vorschau.pdf"_s);
}

void TestPrinting::printsOnePdfPage()
{
    QCOMPARE(printToFile(m_target), std::nullopt);
    const QByteArray pdf = fileContent(m_target);
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY(pdf.contains("/Subtype /Image"));
    // A temporary file left beside the PDF would show up here.
    QCOMPARE(entries(m_dir->path()), QStringList{u"vorschau.pdf"_s});
}

// Lines and text reach the PDF as vectors and text, not as a picture, and fill the page in
// one direction as a picture would.
void TestPrinting::contentIsPaintedAtThePrintersResolution()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_target);
    QCOMPARE(failureOf([&] { printPage(framedText(), printer); }), std::nullopt);
    const QByteArray pdf = fileContent(m_target);
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY(!pdf.contains("/Subtype /Image"));

    // The checks above need no tool and have already run; only the text and its place are left out
    // by the skip.
    if (QStringLiteral(PDFTOTEXT).isEmpty())
        QSKIP("pdftotext is not installed (Debian package poppler-utils)");
    QProcess text;
    text.start(QStringLiteral(PDFTOTEXT), {u"-bbox"_s, m_target, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(u">Seite:</word>"_s) && words.contains(u">(Höhe)</word>"_s),
             qPrintable(words));
    // The frame's 409 of 470 window pixels across the printable width, from its left edge.
    static const QRegularExpression page(u"<page width=\"([\\d.]+)\""_s);
    // match() stops at the first word of the listing, "Seite:", which framedText() draws at x =
    // 20.
    static const QRegularExpression first(u"<word xMin=\"([\\d.]+)\""_s);
    const double pageWidth = page.match(words).captured(1).toDouble();
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    QCOMPARE(pageWidth, printer.pageLayout().fullRect(QPageLayout::Point).width());
    // Points per window pixel, taken from the width: this holds while the width is the direction
    // the window fills.
    const double scale = printable.width() / 470;
    const double wordLeft = first.match(words).captured(1).toDouble();
    // The word may be off by less than one window pixel.
    QVERIFY2(std::abs(wordLeft - (printable.left() + 20 * scale)) < scale,
             qPrintable(QString::number(wordLeft)));
}

void TestPrinting::pdfIsThePrintersOwn_data()
{
    // std::function deduces void(QPrinter &) from each lambda below. The row's type must be
    // exactly the column's.
    QTest::addColumn<std::function<void(QPrinter &)>>("choose");
    QTest::addRow("as the dialog opens") << std::function([](QPrinter &) {});
    QTest::addRow("A5 across, margins, a title") << std::function([](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageMargins(QMarginsF(20, 15, 10, 5), QPageLayout::Millimeter);
        printer.setDocName(u"Vorschau"_s);
    });
    QTest::addRow("600 dpi") << std::function(
        [](QPrinter &printer) { printer.setResolution(600); });
    QTest::addRow("full page") << std::function(
        [](QPrinter &printer) { printer.setFullPage(true); });
}

// What QPrinter writes for the same choices, drawn as the print path did before it wrote
// through a replacing file; only the moment of creation differs. (A grey page is grey
// either way, but the writer has no grey mode to store it as QPrinter does.)
void TestPrinting::pdfIsThePrintersOwn()
{
    QFETCH(std::function<void(QPrinter &)>, choose);
    const auto printed = [&](const QString &fileName, bool direct) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        // The choices come after the output format, so they act on the PDF engine.
        choose(printer);
        if (direct) {
            // The painter ends with this block, which completes the PDF before fileContent() reads
            // it below.
            QPainter painter(&printer);
            const QSize printable =
                printer.pageLayout().paintRectPixels(printer.resolution()).size();
            const QSize size = printedSize(windowContent().size, printable);
            // Each direction has its own factor because printedSize gives whole pixels. For 4929 ×
            // 7016 they are 10.48723 and 10.48729.
            painter.scale(qreal(size.width()) / 470, qreal(size.height()) / 669);
            windowContent().paint(painter);
        } else {
            printPage(windowContent(), printer);
        }
        return withoutCreationDate(fileContent(fileName));
    };
    QCOMPARE(printed(m_target, false), printed(m_dir->filePath(u"qprinter.pdf"_s), true));
}

void TestPrinting::fileTargets_data()
{
    addFileTargetRows();
}

void TestPrinting::fileTargets()
{
    QFETCH(Target, target);
    QFETCH(Outcome, outcome);
    FileTarget file(target);
    // A QVERIFY that fails while the target is being set up leaves only that function, so the
    // failure has to be asked for here.
    if (QTest::currentTestFailed())
        return;
    if (!file.unavailable().isEmpty())
        QSKIP(qPrintable(file.unavailable()));

    // An ordinary printing serves as the reference for what the target should hold.
    QCOMPARE(printToFile(m_target), std::nullopt);
    std::optional<QString> failure;
    file.run([&] { failure = printToFile(file.name()); });
    QCOMPARE(failure, windowFailure(outcome, file.name()));
    file.verify(outcome, fileContent(m_target), withoutCreationDate);
}

void TestPrinting::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("room");
    QTest::addRow("nothing fits") << 0;
    QTest::addRow("16 KiB left") << 16 * 1024;
    // A negative room counts back from the size of the whole file, which is known only once the
    // probe is printed.
    QTest::addRow("all but the last bytes") << -16;
}

void TestPrinting::failedWriteKeepsTheOldFile()
{
    QFETCH(int, room);
    const QByteArray oldContent("%PDF-1.4 the page printed before\n");
    QVERIFY(writeFile(m_target, oldContent));
    QCOMPARE(printToFile(m_dir->filePath(u"probe.pdf"_s)), std::nullopt);
    const qsizetype whole = fileContent(m_dir->filePath(u"probe.pdf"_s)).size();
    // The probe has to go, since the directory must hold nothing but the target at the end.
    QVERIFY(QFile::remove(m_dir->filePath(u"probe.pdf"_s)));
    if (room < 0)
        room += int(whole);
    // With room for the whole file the write would succeed and the test would prove nothing.
    QVERIFY(room < whole);

    std::optional<QString> failure;
    {
        // The block confines the limit object to this one printing; the files are read after its
        // lifetime.
        FileSizeLimit limit;
        QVERIFY(limit.lower(rlim_t(room)));
        failure = printToFile(m_target);
    }
    QCOMPARE(failure, u"Stream-Schreibfehler"_s);
    QCOMPARE(fileContent(m_target), oldContent);
    QCOMPARE(entries(m_dir->path()), QStringList{u"vorschau.pdf"_s});
}

void TestPrinting::uncreatableFileIsReported_data()
{
    addUncreatableNameRows(u"pdf"_s);
}

void TestPrinting::uncreatableFileIsReported()
{
    QFETCH(QString, relativeName);
    checkUncreatableName(m_dir->path(), relativeName, printToFile);
}

void TestPrinting::failedPrinterJobIsReported_data()
{
    QTest::addColumn<bool>("refuseStart");
    QTest::addColumn<bool>("refuseEnd");
    QTest::addColumn<bool>("errorAtEnd");
    QTest::addColumn<std::optional<QString>>("failure");
    QTest::addRow("job printed") << false << false << false << std::optional<QString>();
    QTest::addRow("start refused")
        << true << false << false << std::optional(u"Druckauftrag kann nicht begonnen werden"_s);
    QTest::addRow("end refused") << false << true << false
                                 << std::optional(
                                        u"Druckauftrag kann nicht abgeschlossen werden"_s);
    QTest::addRow("printer in error after the end")
        << false << false << true
        << std::optional(u"Druckauftrag kann nicht abgeschlossen werden"_s);
}

void TestPrinting::failedPrinterJobIsReported()
{
    QFETCH(bool, refuseStart);
    QFETCH(bool, refuseEnd);
    QFETCH(bool, errorAtEnd);
    PrinterDriver driver;
    driver.refuseStart = refuseStart;
    driver.refuseEnd = refuseEnd;
    driver.errorAtEnd = errorAtEnd;
    // QPainter warns when an engine refuses to begin. The test also fails if this announced
    // warning does not come.
    if (refuseStart)
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    {
        DriverPrinter printer(driver);
        QTEST(failureOf([&] { printOnPrinter(windowContent(), printer); }), "failure");
    }
    // A refused start must draw nothing, while a failure at the end comes after the picture was
    // drawn.
    QCOMPARE(driver.imagesDrawn, refuseStart ? 0 : 1);
}

void TestPrinting::scalingFillsOneDirection_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("printable");
    QTest::addColumn<QSize>("printed");
    // The height gives the smaller factor, 7016 / 669 = 10.487 against 4960 / 470 = 10.553, so the
    // width becomes 470 × 7016 / 669 = 4929.03.
    QTest::addRow("tall window, full height")
        << QSize(470, 669) << QSize(4960, 7016) << QSize(4929, 7016);
    // Here the width limits: 4960 / 1314 = 3.775, and 508 times that is 1917.6, rounded to 1918.
    QTest::addRow("wide window, full width")
        << QSize(1314, 508) << QSize(4960, 7016) << QSize(4960, 1918);
    QTest::addRow("exact fit takes the width branch")
        << QSize(100, 200) << QSize(500, 1000) << QSize(500, 1000);
    // The height limits with 3 / 2 = 1.5, and 3 × 1.5 = 4.5 becomes 5; rounding half to even would
    // give 4.
    QTest::addRow("halves round away from zero") << QSize(3, 2) << QSize(10, 3) << QSize(5, 3);
}

void TestPrinting::scalingFillsOneDirection()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, printable);
    QTEST(printedSize(picture, printable), "printed");
}

PAGINOR_TEST_MAIN_WIDGETS(TestPrinting)
#include "tst_printing.moc"
