#include "PdfFormat.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "PagePainter.h"
#include "Units.h"

namespace Drawing {

namespace {

// Fine enough that Qt's rounding of coordinates stays far below a hundredth of a point.
constexpr int kResolution = 7200;

QString pdfNumber(double value)
{
    return QString::number(value, 'f', 4);
}

double points(double millimetres)
{
    return double(Geometry::pointsFromMillimetres(millimetres));
}

// Qt sets a page in whole points and writes the content from the top of that page down. The
// media box takes the sheet's exact width, and its exact height below that top, in place: the
// new box is never longer than Qt's and is padded to its length, so every byte offset the
// file's cross-reference table holds stays right. Empty when Qt's box is not found once.
QByteArray withExactMediaBox(QByteArray pdf, const QSizeF &sheet)
{
    static const QRegularExpression box(
        QStringLiteral("/MediaBox \\[0 0 ([0-9]+)\\.0+ ([0-9]+)\\.0+\\]"));
    const QString text = QString::fromLatin1(pdf);
    const auto match = box.match(text);
    if (!match.hasMatch() || box.match(text, match.capturedEnd()).hasMatch())
        return {};
    const double top = match.captured(2).toDouble();
    const double height = points(sheet.height());
    QByteArray exact =
        QStringLiteral("/MediaBox [0 %1 %2 %3]")
            .arg(pdfNumber(top - height), pdfNumber(points(sheet.width())), match.captured(2))
            .toLatin1();
    if (exact.size() > match.capturedLength())
        return {};
    exact.insert(exact.size() - 1, QByteArray(match.capturedLength() - exact.size(), ' '));
    return pdf.replace(match.capturedStart(), match.capturedLength(), exact);
}

} // namespace

QByteArray writePdf(const Geometry::PageCalculation &c, const Formats::FormatOptions &options)
{
    const Geometry::PageDrawing drawing =
        Geometry::describePage(c, Formats::drawingRequest(options));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Paginor"));
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(
            QPageSize(drawing.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf))
            return {};
        const double pixelsPerMillimetre = Geometry::pixelsPerMillimetre(kResolution);
        painter.scale(pixelsPerMillimetre, pixelsPerMillimetre);
        paintDrawing(painter, drawing);
        if (!painter.end())
            return {};
    }
    return withExactMediaBox(buffer.data(), drawing.size);
}

} // namespace Drawing
