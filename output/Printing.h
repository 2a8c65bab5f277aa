#pragma once

// The preview printed on one page: its content scaled to fill the printable area in one
// direction, painted at the printer's resolution. Printed to a file, the page becomes a PDF
// that takes the target's place only once complete; on a printer, the job's end is checked
// rather than left to a destructor.

#include <QSize>

#include <functional>

class QPainter;
class QPrinter;

namespace Output {

// What is printed: `size` pixels of a window, painted by `paint` in those pixels as logical
// coordinates, whatever the painter's device.
struct PrintedContent
{
    QSize size;
    std::function<void(QPainter &)> paint;
};

// The content scaled to fill the printable area in one direction, keeping its aspect
// ratio; whole-number multiply-then-divide, rounded to the nearest integer.
QSize printedSize(QSize picture, QSize printable);

// Prints to the file or the printer the print dialog chose. Throws Geometry::Failure when
// no printer is chosen, when the job cannot start or end, and as replaceFile() does for a
// file; a failed file leaves an existing one as it was.
void printPage(const PrintedContent &content, QPrinter &printer);
// The page as one job on the printer; reports a job that cannot start or end.
void printOnPrinter(const PrintedContent &content, QPrinter &printer);

// Qt's print dialog over the active window; whether the user confirmed printing.
bool runPrintDialog(QPrinter &printer);

} // namespace Output
