#include "Printing.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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

// The page's top-left corner is the printable area's.
void printOn(QPagedPaintDevice &device, int resolution, const QImage &picture)
{
    QPainter painter;
    if (!painter.begin(&device))
        jobNotStarted();
    const QSize printable = device.pageLayout().paintRectPixels(resolution).size();
    painter.drawImage(QRect(QPoint(0, 0), printedSize(picture.size(), printable)), picture);
    if (!painter.end())
        jobNotFinished();
}

// QPrinter's own PDF output ignores failed writes; a PDF writer on the replacing file
// lets them be seen. It takes over what the print dialog set for the page.
void printToFile(const QImage &picture, const QPrinter &printer)
{
    const QImage page = printer.colorMode() == QPrinter::GrayScale
                            ? picture.convertToFormat(QImage::Format_Grayscale8)
                            : picture;
    Formats::replaceFile(printer.outputFileName(), [&](QIODevice &file) {
        QPdfWriter writer(&file);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        printOn(writer, writer.resolution(), page);
    });
}

} // namespace

QSize printedSize(QSize picture, QSize printable)
{
    const int width = Geometry::mulDiv(picture.width(), printable.height(), picture.height());
    if (width < printable.width())
        return {width, printable.height()};
    return {printable.width(), Geometry::mulDiv(picture.height(), printable.width(), picture.width())};
}

void printPage(const QImage &picture, QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        return printToFile(picture, printer);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        throw Geometry::Failure(QStringLiteral("Zur Zeit ist kein Standarddrucker gewählt"));
    printOnPrinter(picture, printer);
}

void printOnPrinter(const QImage &picture, QPrinter &printer)
{
    printOn(printer, printer.resolution(), picture);
    // The job is handed to the printing system as it ends.
    if (printer.printerState() == QPrinter::Error)
        jobNotFinished();
}

} // namespace Output
