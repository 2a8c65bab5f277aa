// The page at true size for drawing and layout programs: width and height in millimetres and
// a viewBox in millimetres, so one user unit is one millimetre and an import lands at 100 %;
// each layer a group that Inkscape shows as a layer. Its title and description name the page
// and its construction, which a sheet without a slug does not show.

#include "Writers.h"

#include <QXmlStreamWriter>

#include "Numbers.h"
#include "PageDrawing.h"
#include "Terms.h"

#include <cmath>

namespace Formats {

namespace {

using namespace Geometry;

// The same string binds the prefix in writeSvg and qualifies the attributes in writeLayer.
// QXmlStreamWriter matches namespaces by URI, so with two different spellings it would declare a
// prefix of its own.
const QString kInkscape = QStringLiteral("http://www.inkscape.org/namespaces/inkscape");
// The single quotes keep a family name with spaces together inside the double-quoted attribute;
// the names after it are fallbacks for a machine without that font.
const QString kFontFamily = u'\'' + Terms::term(Terms::kLabelFontFamily) +
                            QStringLiteral("', Arial, Helvetica, sans-serif");

// A ten-thousandth of a millimetre, without trailing zeros: the printed margins, which have
// two decimals, come out as the other formats write them.
QString svgNumber(double value)
{
    // A tiny negative such as -0.00001 rounds to zero at four places but may keep its sign, which
    // the next line drops.
    const QString text = withoutTrailingZeros(value, 4);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString colourText(std::uint32_t rgb)
{
    // Padded to six hex digits, so 0x0000ff gives #0000ff and not #ff. A value above 0xffffff
    // would yield more than six digits.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Visitor for std::visit with one overload per kind of shape. Lines, rectangles and arcs carry no
// paint of their own and inherit it from the group writeLayer has opened. It holds only
// references, so the writer and the layer must outlive it.
struct ShapeWriter
{
    QXmlStreamWriter &xml;
    const Layer &layer;

    void attribute(const QString &name, double value)
    {
        xml.writeAttribute(name, svgNumber(value));
    }

    void operator()(const QLineF &l)
    {
        // An empty element's tag stays open for attributes until the next element or text is
        // written, so they must follow at once.
        xml.writeEmptyElement(QStringLiteral("line"));
        attribute(QStringLiteral("x1"), l.x1());
        attribute(QStringLiteral("y1"), l.y1());
        attribute(QStringLiteral("x2"), l.x2());
        attribute(QStringLiteral("y2"), l.y2());
    }

    void operator()(const QRectF &r)
    {
        xml.writeEmptyElement(QStringLiteral("rect"));
        attribute(QStringLiteral("x"), r.x());
        attribute(QStringLiteral("y"), r.y());
        attribute(QStringLiteral("width"), r.width());
        attribute(QStringLiteral("height"), r.height());
    }

    void operator()(const Arc &a)
    {
        // A path's arc from a point back to itself draws nothing.
        if (std::abs(a.spanAngle) >= 360) {
            xml.writeEmptyElement(QStringLiteral("circle"));
            attribute(QStringLiteral("cx"), a.centre.x());
            attribute(QStringLiteral("cy"), a.centre.y());
            attribute(QStringLiteral("r"), a.radius);
            return;
        }
        // The flags after the radii are large-arc and sweep: a span of -270 gives 1 1, a span of
        // 90 gives 0 0. At exactly 180 both arcs are equally long and the sweep alone picks the
        // side.
        const QPointF from = a.pointAt(a.startAngle), to = a.pointAt(a.startAngle + a.spanAngle);
        const QString r = svgNumber(a.radius);
        // A negative span runs clockwise on the sheet, the positive direction of SVG's sweep.
        const QString path = QStringLiteral("M %1 %2 A %3 %3 0 %4 %5 %6 %7")
                                 .arg(svgNumber(from.x()), svgNumber(from.y()), r)
                                 .arg(std::abs(a.spanAngle) > 180 ? 1 : 0)
                                 .arg(a.spanAngle < 0 ? 1 : 0)
                                 .arg(svgNumber(to.x()), svgNumber(to.y()));
        xml.writeEmptyElement(QStringLiteral("path"));
        xml.writeAttribute(QStringLiteral("d"), path);
    }

    void operator()(const Dot &d)
    {
        xml.writeEmptyElement(QStringLiteral("circle"));
        attribute(QStringLiteral("cx"), d.centre.x());
        attribute(QStringLiteral("cy"), d.centre.y());
        attribute(QStringLiteral("r"), d.radius);
        // Set here because a stroked layer's group has fill none; without a stroke the dot keeps
        // its radius instead of growing by half the line width.
        xml.writeAttribute(QStringLiteral("fill"), colourText(layer.colour));
        xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
    }

    void operator()(const Label &l)
    {
        if (!l.ground.isEmpty()) {
            // The rectangle goes first so the text is painted over it. Its tag is still open on
            // return, so the two attributes below land on it.
            operator()(l.ground);
            xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
            xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
        }
        xml.writeStartElement(QStringLiteral("text"));
        attribute(QStringLiteral("x"), l.anchor.x());
        attribute(QStringLiteral("y"), l.anchor.y());
        attribute(QStringLiteral("font-size"), l.size);
        // A legend among a layer's lines: the layer leaves text unfilled.
        if (layer.strokeWidth > 0) {
            xml.writeAttribute(QStringLiteral("fill"), colourText(layer.colour));
            xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
            xml.writeAttribute(QStringLiteral("font-family"), kFontFamily);
            xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
        }
        // SVG's rotate turns clockwise for positive angles, hence the sign change: a rotation of
        // 90 becomes rotate(-90 x y). Naming the anchor as centre keeps the label in place.
        if (l.rotation != 0)
            xml.writeAttribute(
                QStringLiteral("transform"),
                QStringLiteral("rotate(%1 %2 %3)")
                    .arg(svgNumber(-l.rotation), svgNumber(l.anchor.x()), svgNumber(l.anchor.y())));
        // Escapes characters such as & and <. It closes the start tag, so every attribute must be
        // written before it.
        xml.writeCharacters(l.text);
        xml.writeEndElement();
    }
};

void writeLayer(QXmlStreamWriter &xml, const Layer &layer)
{
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("id"), layer.id);
    xml.writeAttribute(kInkscape, QStringLiteral("groupmode"), QStringLiteral("layer"));
    xml.writeAttribute(kInkscape, QStringLiteral("label"), layer.label);
    // The test must agree with the one for labels in ShapeWriter, which supplies the fill, font
    // and anchor that the stroked branch leaves out.
    if (layer.strokeWidth > 0) {
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("stroke"), colourText(layer.colour));
        xml.writeAttribute(QStringLiteral("stroke-width"), svgNumber(layer.strokeWidth));
    } else {
        xml.writeAttribute(QStringLiteral("fill"), colourText(layer.colour));
        xml.writeAttribute(QStringLiteral("font-family"), kFontFamily);
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("middle"));
    }
    ShapeWriter writer{xml, layer};
    // Later shapes are painted over earlier ones, so the list's order is the stacking order.
    for (const Shape &shape : layer.shapes)
        std::visit(writer, shape);
    xml.writeEndElement();
}

} // namespace

QByteArray writeSvg(const PageCalculation &c, const FormatOptions &options)
{
    const PageDrawing d = describePage(c, drawingRequest(options));
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // Both declarations come before the root is started, so they attach to the svg element and
    // hold for all layers within it.
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeNamespace(kInkscape, QStringLiteral("inkscape"));
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), svgNumber(d.size.width()) + QStringLiteral("mm"));
    xml.writeAttribute(QStringLiteral("height"), svgNumber(d.size.height()) + QStringLiteral("mm"));
    // Size and viewBox pass through the same rounding, so the scale stays exactly one: a 210 by
    // 297 page gives 210mm, 297mm and 0 0 210 297.
    xml.writeAttribute(
        QStringLiteral("viewBox"),
        QStringLiteral("0 0 %1 %2").arg(svgNumber(d.size.width()), svgNumber(d.size.height())));
    xml.writeTextElement(QStringLiteral("title"), d.title);
    xml.writeTextElement(QStringLiteral("desc"), d.description());
    for (const Layer &layer : d.layers)
        writeLayer(xml, layer);
    // Also closes the svg element, which is still open here.
    xml.writeEndDocument();
    return bytes;
}

} // namespace Formats
