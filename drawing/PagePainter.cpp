#include "PagePainter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "Units.h"

namespace Drawing {

namespace {

using namespace Geometry;

QColor colourOf(const Layer &layer)
{
    return QColor::fromRgb(QRgb(0xff000000u | layer.colour));
}

struct ShapePainter
{
    QPainter &p;
    const Layer &layer;

    void operator()(const QLineF &l) { p.drawLine(l); }
    void operator()(const QRectF &r) { p.drawRect(r); }

    void operator()(const Arc &a)
    {
        const QRectF bounds(a.centre.x() - a.radius, a.centre.y() - a.radius, 2 * a.radius,
                            2 * a.radius);
        QPainterPath path;
        path.arcMoveTo(bounds, a.startAngle);
        path.arcTo(bounds, a.startAngle, a.spanAngle);
        p.drawPath(path);
    }

    void operator()(const Dot &d)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(layer));
        p.drawEllipse(d.centre, d.radius, d.radius);
        p.restore();
    }

    // Set in device units, where a font's size is exact: under the painter's scale it would
    // be a tiny point size that font engines round.
    void operator()(const Label &l)
    {
        const QTransform sheet = p.transform();
        const double scale = std::hypot(sheet.m11(), sheet.m12());
        const double dpi = p.device()->logicalDpiY();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(pointsFromPixels(l.size * scale, dpi));
        p.save();
        p.resetTransform();
        p.translate(sheet.map(l.anchor));
        p.rotate(-l.rotation);
        p.setFont(font);
        p.setPen(colourOf(layer));
        const double advance = QFontMetricsF(font, p.device()).horizontalAdvance(l.text);
        p.drawText(QPointF(-advance / 2, 0), l.text);
        p.restore();
    }
};

} // namespace

void paintDrawing(QPainter &painter, const PageDrawing &drawing)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Layer &layer : drawing.layers) {
        painter.setPen(
            QPen(colourOf(layer), layer.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        ShapePainter shapes{painter, layer};
        for (const Shape &shape : layer.shapes)
            std::visit(shapes, shape);
    }
    painter.restore();
}

} // namespace Drawing
