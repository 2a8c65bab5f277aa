#include "Printing.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "Failure.h"
#include "FileReplacement.h"
#include "Rounding.h"

namespace Output {

namespace {

[[noreturn]] void jobNotStarted()
{
    throw Geometry::Failure(QStringLiteral("Druckauftrag kann nicht begonnen werden"));
}

[[noreturn]] void jobNotFinished()
{
    throw Geometry::Failure(QStringLiteral("Druckauftrag kann nicht abgeschlossen werden"));
}

// The page's top-left corner is the printable area's; the content fills the printed size
// exactly, as a picture stretched to it would.
void printOn(QPagedPaintDevice &device, int resolution, const PrintedContent &content)
{
    QPainter painter;
    if (!painter.begin(&device))
        jobNotStarted();
    const QSize printable = device.pageLayout().paintRectPixels(resolution).size();
    const QSize printed = printedSize(content.size, printable);
    painter.scale(qreal(printed.width()) / content.size.width(),
                  qreal(printed.height()) / content.size.height());
    content.paint(painter);
    if (!painter.end())
        jobNotFinished();
}

// QPrinter's own PDF output ignores failed writes; a PDF writer on the replacing file
// lets them be seen. It takes over what the print dialog set for the page; the preview is
// black and white on white, so a grey page needs nothing of its own.
void printToFile(const PrintedContent &content, const QPrinter &printer)
{
    Formats::replaceFile(printer.outputFileName(), [&](QIODevice &file) {
        QPdfWriter writer(&file);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        printOn(writer, writer.resolution(), content);
    });
}

} // namespace

QSize printedSize(QSize picture, QSize printable)
{
    const int width = Geometry::mulDiv(picture.width(), printable.height(), picture.height());
    if (width < printable.width())
        return {width, printable.height()};
    return {printable.width(),
            Geometry::mulDiv(picture.height(), printable.width(), picture.width())};
}

void printPage(const PrintedContent &content, QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return printToFile(content, printer);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        throw Geometry::Failure(QStringLiteral("Zur Zeit ist kein Standarddrucker gewählt"));
    printOnPrinter(content, printer);
}

void printOnPrinter(const PrintedContent &content, QPrinter &printer)
{
    printOn(printer, printer.resolution(), content);
    // The job is handed to the printing system as it ends.
    if (printer.printerState() == QPrinter::Error)
        jobNotFinished();
}

bool runPrintDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Output
