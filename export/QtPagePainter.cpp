#include "QtPagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "Terms.h"
#include "Units.h"

#include <algorithm>
#include <cmath>

namespace Drawing {

namespace {

using namespace Geometry;

struct Scale
{
    double pixelsPerMillimetre = 1; // logical pixels
    double devicePixelsPerMillimetre = 1;
};

double scaleOf(const QTransform &transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

QColor colourOf(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

// Hairlines of the drawing stay visible however far the sheet is scaled down.
QPen layerPen(const Layer &layer, const Scale &scale)
{
    const double devicePixel = 1 / scale.devicePixelsPerMillimetre;
    QPen pen(colourOf(layer.colour), std::max(layer.strokeWidth, devicePixel));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Liberation Sans as the PDF's painter finds it through fontconfig. A pixel size is whole;
// the point size at the device's dpi carries the fraction.
QFont labelFont(double pixels, const QPaintDevice &device)
{
    QFont font(Geometry::Terms::term(Geometry::Terms::kLabelFontFamily));
    font.setPointSizeF(Geometry::pointsFromPixels(pixels, device.logicalDpiY()));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

struct ShapePainter
{
    QPainter &painter;
    const Layer &layer;
    Scale scale;

    void operator()(const QLineF &line) const { painter.drawLine(line); }
    void operator()(const QRectF &rect) const { painter.drawRect(rect); }

    // Qt's angles, like the drawing's, turn counter-clockwise on the screen from three o'clock.
    void operator()(const Arc &arc) const
    {
        const QRectF bounds(arc.centre - QPointF(arc.radius, arc.radius),
                            QSizeF(2 * arc.radius, 2 * arc.radius));
        QPainterPath path;
        path.arcMoveTo(bounds, arc.startAngle);
        path.arcTo(bounds, arc.startAngle, std::clamp(arc.spanAngle, -360.0, 360.0));
        painter.drawPath(path);
    }

    void operator()(const Dot &dot) const
    {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(layer.colour));
        painter.drawEllipse(dot.centre, dot.radius, dot.radius);
        painter.restore();
    }

    // Set in logical pixels rather than scaled millimetres, so the glyphs are shaped for the
    // size they are seen at.
    void operator()(const Label &label) const
    {
        const double pixels = label.size * scale.pixelsPerMillimetre;
        if (pixels < kSmallestReadableLabel)
            return;
        painter.save();
        if (!label.ground.isEmpty())
            painter.fillRect(label.ground, Qt::white);
        const QPointF anchor = painter.worldTransform().map(label.anchor);
        QTransform upright;
        upright.translate(anchor.x(), anchor.y());
        upright.rotate(-label.rotation);
        painter.setWorldTransform(upright);
        const QFont font = labelFont(pixels, *painter.device());
        painter.setFont(font);
        painter.setPen(colourOf(layer.colour));
        const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(label.text);
        painter.drawText(QPointF(-advance / 2, 0), label.text);
        painter.restore();
    }
};

} // namespace

void paintDrawing(QPainter &painter, const PageDrawing &drawing)
{
    const Scale scale{scaleOf(painter.worldTransform()), devicePixelsPerUnit(painter)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Layer &layer : drawing.layers) {
        painter.setPen(layerPen(layer, scale));
        for (const Shape &shape : layer.shapes)
            std::visit(ShapePainter{painter, layer, scale}, shape);
    }
    painter.restore();
}

double devicePixelsPerUnit(const QPainter &painter)
{
    return scaleOf(painter.deviceTransform());
}

} // namespace Drawing
