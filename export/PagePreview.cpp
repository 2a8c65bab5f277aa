#include "PagePreview.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include "QtPagePainter.h"
#include "Units.h"

#include <algorithm>
#include <cmath>

namespace Drawing {

namespace {

using namespace Qt::StringLiterals;

// Between the widget's edge and the sheet or the table, in logical pixels.
constexpr int kMargin = 8;
// The table shrinks to show its widest line, down to this size in pixels; wider ones are cut.
constexpr double kSmallestTableFont = 7;

// Where the sheet lies: fitted into `area` and centred, its top left corner on a device
// pixel so that its edges are sharp.
QRectF sheetRect(const QSizeF &sheet, const QRectF &area, double devicePixelRatio)
{
    if (sheet.isEmpty() || area.isEmpty())
        return {};
    const double scale = std::min(area.width() / sheet.width(), area.height() / sheet.height());
    const QSizeF fitted = sheet * scale;
    const auto onDevicePixel = [devicePixelRatio](double logical) {
        return std::round(logical * devicePixelRatio) / devicePixelRatio;
    };
    const QPointF corner(onDevicePixel(area.center().x() - fitted.width() / 2),
                         onDevicePixel(area.center().y() - fitted.height() / 2));
    return {corner, fitted};
}

// One device pixel wide, just outside `inside`.
void drawFrame(QPainter &painter, const QRectF &inside, const QColor &colour)
{
    const double pixel = 1 / devicePixelsPerUnit(painter);
    painter.save();
    painter.setPen(QPen(colour, pixel));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inside.adjusted(-pixel / 2, -pixel / 2, pixel / 2, pixel / 2));
    painter.restore();
}

} // namespace

PagePreview::PagePreview(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(u"Vorschau des Satzspiegels"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showNothing();
}

void PagePreview::showDrawing(const Geometry::PageDrawing &drawing)
{
    m_shown = Shown::Drawing;
    m_drawing = drawing;
    m_table.clear();
    setAccessibleDescription(drawing.caption);
    update();
}

void PagePreview::showTable(const QString &text)
{
    m_shown = Shown::Table;
    m_drawing = {};
    m_table = text;
    setAccessibleDescription(text);
    update();
}

void PagePreview::showNothing()
{
    m_shown = Shown::Nothing;
    m_drawing = {};
    m_table.clear();
    setAccessibleDescription(u"Keine Vorschau"_s);
    update();
}

QSize PagePreview::sizeHint() const
{
    return {320, 360};
}

QSize PagePreview::minimumSizeHint() const
{
    return {120, 140};
}

void PagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_shown) {
    case Shown::Nothing:
        break;
    case Shown::Drawing:
        drawSheet(painter);
        break;
    case Shown::Table:
        drawTable(painter);
        break;
    }
}

// White paper whatever the desktop's colours.
void PagePreview::drawSheet(QPainter &painter) const
{
    const double ratio = devicePixelsPerUnit(painter);
    const QRectF sheet = sheetRect(
        m_drawing.size, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin), ratio);
    if (sheet.isEmpty())
        return;
    painter.fillRect(sheet, Qt::white);
    drawFrame(painter, sheet, palette().color(QPalette::Dark));

    painter.save();
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    const double scale = sheet.width() / m_drawing.size.width();
    painter.scale(scale, scale);
    paintDrawing(painter, m_drawing);
    painter.restore();
}

void PagePreview::drawTable(QPainter &painter) const
{
    // A field of the dialog's colours, framed like the sheet.
    const double pixel = 1 / devicePixelsPerUnit(painter);
    const QRectF field = QRectF(rect()).adjusted(pixel, pixel, -pixel, -pixel);
    painter.fillRect(field, palette().color(QPalette::Base));
    drawFrame(painter, field, palette().color(QPalette::Dark));
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QStringList lines = m_table.split(u'\n');
    double widest = 0;
    const QFontMetricsF metrics(font, painter.device());
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest > area.width()) {
        const double smallest =
            Geometry::pointsFromPixels(kSmallestTableFont, painter.device()->logicalDpiY());
        font.setPointSizeF(std::max(smallest, font.pointSizeF() * area.width() / widest));
    }
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, m_table);
}

} // namespace Drawing
