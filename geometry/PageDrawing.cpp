#include "PageDrawing.h"

#include "DivConstruction.h"
#include "Margins.h"
#include "MillimetreText.h"
#include "Terms.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Geometry {

using namespace Qt::StringLiterals;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

constexpr double kDotRadius = 0.6;
constexpr double kLargestLabel = 3;
// From the middle of a line of figures and capitals down to its baseline, in font sizes.
constexpr double kHalfCapHeight = 0.36;
// A ground for a label, in font sizes: a generous mean advance of Liberation Sans per
// character, so the ground outlasts the text as either writer sets it, and its depth.
constexpr double kMeanAdvance = 0.6;
constexpr double kGroundDepth = 1.2;
constexpr double kCaptionSize = 2.2;
constexpr double kHatchSpacing = 1.5;
constexpr double kRingRadius = 1.2;
// Without a grid a running head and a page number are drawn at about 10 pt.
constexpr double kRunningLineSize = 3.5;
constexpr double kTickGap = 1, kTickLength = 3;
// From a line's baseline up to the top of its ground, in font sizes.
constexpr double kAscent = 0.9;

// Where a page lies on the sheet: the right-hand page as it is, the left-hand one mirrored,
// so that in both x counts from the spine outwards.
struct Placement
{
    QPointF origin; // the spine's top
    bool mirrored = false;

    QPointF map(QPointF p) const
    {
        return {origin.x() + (mirrored ? -p.x() : p.x()), origin.y() + p.y()};
    }
    QLineF map(const QLineF &l) const { return {map(l.p1()), map(l.p2())}; }
    QRectF map(const QRectF &r) const
    {
        return QRectF(map(r.topLeft()), map(r.bottomRight())).normalized();
    }
    Arc map(const Arc &a) const
    {
        if (!mirrored)
            return {map(a.centre), a.radius, a.startAngle, a.spanAngle};
        return {map(a.centre), a.radius, 180 - a.startAngle, -a.spanAngle};
    }
    Dot map(const Dot &d) const { return {map(d.centre), d.radius}; }
};

// The construction as the window's diagram shows it on the right-hand page, in page
// coordinates (x from the spine): the construction ran on the part of the page the binding
// leaves visible, so its spread has its spine at the binding's edge. Its points follow from
// the page's sides alone, whatever a line grid later does to the bottom margin.
struct ConstructionLines
{
    QList<QLineF> lines;
    QList<Arc> arcs;
    QList<QPointF> points;
};

ConstructionLines constructionLines(const PageCalculation &c)
{
    const TypeArea &t = c.constructed;
    const double binding = double(c.request.binding);
    const double width = double(t.seitenbreite);
    const double height = double(t.seitenhoehe);
    const double visible = double(t.seitenbreite - c.request.binding);
    // A point on the right page's diagonal, `along` of the way down from the spine's top.
    const auto onPageDiagonal = [&](double along) {
        return QPointF(binding + along * visible, along * height);
    };
    const double spine = binding;
    const double leftEdge = spine - visible;
    const QRectF page(spine, 0, visible, height);

    ConstructionLines k;
    const auto add = [&](QPointF from, QPointF to) { k.lines += clipped(QLineF(from, to), page); };
    add({leftEdge, height}, {width, 0}); // spread diagonal
    add({spine, 0}, {width, height});    // right page diagonal
    add({spine, 0}, {leftEdge, height}); // left page diagonal: reaches the page only at the spine

    // The DIV family cuts stripes; the diagonals show where its type-area corners lie.
    if (c.request.div) {
        add({leftEdge, 0}, {width, height});
        return k;
    }
    switch (c.request.construction) {
    case Construction::Paginor: {
        // The other spread diagonal; from the crossing of the diagonals on the right page up
        // to the top edge, and from there to the crossing on the left page.
        add({leftEdge, 0}, {width, height});
        const QPointF top(spine + visible / 3, 0);
        add(top, {spine + visible / 3, height / 3});
        add(top, {spine - visible / 3, height / 3});
        // That line meets the right page's diagonal a ninth of the way down: the type area's
        // inner top corner.
        k.points = {onPageDiagonal(1.0 / 9)};
        break;
    }
    case Construction::A:
    case Construction::B: {
        // The circle about the left page's outer bottom corner through the top of the spine,
        // down to the bottom edge.
        const double start = std::atan2(height, visible) / kDegree;
        k.arcs = clipped(Arc{{leftEdge, height}, std::hypot(visible, height), start, -start}, page);
        // It meets the right page's diagonal at the height of the bottom margin, which all four
        // margins are taken from; only on a 2:3 page is that a corner of the type area.
        const double squares = visible * visible + height * height;
        k.points = {onPageDiagonal(2 * (height * height - visible * visible) / squares)};
        break;
    }
    }
    return k;
}

double labelSize(const TypeArea &t)
{
    const double smallest = double(std::min({t.oben, t.innen, t.unten, t.aussen}));
    return smallest > 0 ? std::min(kLargestLabel, smallest / 2) : kLargestLabel;
}

// Centred on `middle`: the anchor lies half a cap height below it, across the reading
// direction. Only upright and upward labels occur.
Label labelAround(const QString &text, QPointF middle, double size, double rotation)
{
    const double down = kHalfCapHeight * size;
    const double angle = rotation * kDegree;
    const double along = (text.size() * kMeanAdvance + 0.5) * size, across = kGroundDepth * size;
    const bool upright = std::abs(std::sin(angle)) < 0.5;
    const QSizeF extent = upright ? QSizeF(along, across) : QSizeF(across, along);
    return {text, middle + QPointF(down * std::sin(angle), down * std::cos(angle)), size, rotation,
            QRectF(middle - QPointF(extent.width() / 2, extent.height() / 2), extent)};
}

// Without the zeros a whole or tenth value carries in its written hundredths: "148", "4,2".
QString plainNumber(long double value, QChar separator)
{
    QString text = millimetreText(value, separator);
    if (text.contains(separator)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(1);
    }
    return text;
}

QString plainMillimetres(long double value, QChar separator)
{
    return plainNumber(value, separator) + u" mm"_s;
}

// Points as a typesetter gives them where the length is a whole or tenth of a point, else
// millimetres.
QString leadingText(long double millimetres, QChar separator)
{
    const long double points = pointsFromMillimetres(millimetres);
    const long double tenths = std::round(points * 10);
    if (std::abs(points * 10 - tenths) < 1e-6L)
        return plainNumber(tenths / 10, separator) + QStringLiteral(" pt");
    return plainMillimetres(millimetres, separator);
}

QString captionText(const PageCalculation &c, QChar separator)
{
    const TypeArea &t = c.shown;
    QStringList parts = {plainNumber(t.seitenbreite, separator) + u" × "_s +
                             plainMillimetres(t.seitenhoehe, separator),
                         constructionLabel(c.request)};
    if (c.request.binding > 0)
        parts += u"Bundzugabe "_s + plainMillimetres(c.request.binding, separator);
    if (c.request.grid && c.lines)
        parts += leadingText(c.request.grid->leading, separator) + u" Zeilenabstand, "_s +
                 QString::number(*c.lines) + (*c.lines == 1 ? u" Zeile"_s : u" Zeilen"_s);
    return parts.join(u" · "_s);
}

// The construction's own type area before a line grid moved its bottom edge.
TypeArea ownTypeArea(const PageCalculation &c)
{
    const long double visible = c.constructed.seitenbreite - c.request.binding;
    const long double height = c.constructed.seitenhoehe;
    TypeArea own = c.request.div ? computeDivTypeArea(visible, height, *c.request.div)
                                 : computeTypeArea(visible, height, c.request.construction);
    own.innen += c.request.binding;
    return own;
}

// A hundredth is how finely the margins are written; a smaller difference is no move.
bool gridMovedTheBottom(const PageCalculation &c, const TypeArea &own)
{
    if (!c.request.grid)
        return false;
    const long double ownBottom = own.oben + own.satzspiegelhoehe;
    const long double fitted = c.shown.oben + c.shown.satzspiegelhoehe;
    return std::abs(ownBottom - fitted) >= 0.01L;
}

// The running head towards the outer edge and the page number centred under the type area,
// each set on its baseline at the body's size, with a tick in each margin beside the baseline.
void addRunningLines(Layer &layer, const PageCalculation &c, const RunningLines &lines,
                     const Placement &p, const QRectF &area, bool spread)
{
    const double size = c.request.grid ? double(c.request.grid->fontSize) : kRunningLineSize;
    const auto addLine = [&](const QString &text, double x, double y) {
        layer.shapes +=
            p.map(QLineF(area.left() - kTickGap - kTickLength, y, area.left() - kTickGap, y));
        layer.shapes +=
            p.map(QLineF(area.right() + kTickGap, y, area.right() + kTickGap + kTickLength, y));
        const double along = (text.size() * kMeanAdvance + 0.5) * size;
        layer.shapes +=
            Label{text, p.map(QPointF(x, y)), size, 0,
                  p.map(QRectF(x - along / 2, y - kAscent * size, along, kGroundDepth * size))};
    };
    if (lines.head) {
        const QString text = u"Kolumnentitel"_s;
        const double half = text.size() * kMeanAdvance * size / 2;
        addLine(text, area.right() - half, double(headBaseline(c, *lines.head)));
    }
    // A spread's left page is even, its right page odd.
    if (lines.foot)
        addLine(p.mirrored ? u"2"_s
                : spread   ? u"3"_s
                           : u"1"_s,
                area.center().x(), double(footBaseline(c, *lines.foot)));
}

void addCropMarks(Layer &layer, const QRectF &trim, double gap, bool spread)
{
    const auto mark = [&](QPointF corner, QPointF outwards) {
        layer.shapes += QLineF(corner + outwards * gap, corner + outwards * (gap + kMarkLength));
    };
    for (const QPointF corner :
         {trim.topLeft(), trim.topRight(), trim.bottomLeft(), trim.bottomRight()}) {
        const double across = corner.x() < trim.center().x() ? -1 : 1;
        const double down = corner.y() < trim.center().y() ? -1 : 1;
        mark(corner, {across, 0});
        mark(corner, {0, down});
    }
    if (spread) {
        mark({trim.center().x(), trim.top()}, {0, -1});
        mark({trim.center().x(), trim.bottom()}, {0, 1});
    }
}

// The sheet: the page or the spread with the bleed around it, and the slug with marks.
struct Sheet
{
    double markGap = 0;
    double border = 0; // from the sheet's edge to the trim: the slug, or else the bleed
    QRectF trim;
    QSizeF size;
};

Sheet sheetOf(const PageCalculation &c, const DrawingRequest &request)
{
    Sheet s;
    const double bleed = request.bleed;
    s.markGap = markGap(bleed);
    s.border = request.marks ? s.markGap + kMarkLength : bleed;
    const int pages = request.spread ? 2 : 1;
    const double width = double(c.shown.seitenbreite), height = double(c.shown.seitenhoehe);
    s.trim = QRectF(s.border, s.border, pages * width, height);
    s.size = QSizeF(s.trim.width() + 2 * s.border, height + 2 * s.border);
    return s;
}

// The shapes a drawing of a sheet no larger than kLargestSheetSide holds: the hatches, stripes
// and baselines on each page, at most this many others, and a character per quarter em of each
// set line, the narrowest a text sets on average.
constexpr int kFewShapes = 40;
constexpr long double kNarrowestCharacter = 0.25;

long double shapesDrawn(const PageCalculation &c, const DrawingRequest &request)
{
    const long double spine = c.request.binding, height = c.shown.seitenhoehe;
    long double perPage = kFewShapes + (spine > 0 ? (height + spine) / kHatchSpacing : 0) +
                          2 * c.request.div.value_or(0);
    if (c.request.grid && c.lines) {
        perPage += *c.lines;
        if (request.text)
            perPage += *c.lines * c.shown.satzspiegelbreite /
                       (kNarrowestCharacter * c.request.grid->fontSize);
    }
    return (request.spread ? 2 : 1) * perPage;
}

} // namespace

void requireDrawable(const PageCalculation &c, const DrawingRequest &request)
{
    if (c.lines && *c.lines > kMostBaselines)
        throw UndrawablePage(
            QStringLiteral("Eine Zeichnung fasst höchstens %1 Grundlinien; dieses Zeilenraster "
                           "hat %2")
                .arg(kMostBaselines)
                .arg(*c.lines));
    const QSizeF sheet = sheetOf(c, request).size;
    for (const auto &[side, name] :
         {std::pair(sheet.width(), u"breit"_s), std::pair(sheet.height(), u"hoch"_s)})
        if (!(side <= kLargestSheetSide))
            throw UndrawablePage(
                u"Eine Zeichnung misst höchstens %1 (%2 pt) je Seite; diese wäre %3 %4"_s.arg(
                    plainMillimetres(kLargestSheetSide, u'.'),
                    plainNumber(pointsFromMillimetres(kLargestSheetSide), u'.'),
                    plainMillimetres(side, u'.'), name));
    if (const long double shapes = shapesDrawn(c, request); !(shapes <= kMostShapes))
        throw UndrawablePage(
            u"Eine Zeichnung fasst höchstens %1 Formen und Schriftzeichen; diese hätte %2"_s.arg(
                QString::number(kMostShapes), QString::number(std::llround(shapes))));
}

QPointF Arc::pointAt(double angle) const
{
    return centre + radius * QPointF(std::cos(angle * kDegree), -std::sin(angle * kDegree));
}

QList<QLineF> clipped(const QLineF &line, const QRectF &area)
{
    // Liang and Barsky: narrow the line's parameter range edge by edge.
    double from = 0, to = 1;
    const double dx = line.dx(), dy = line.dy();
    const std::pair<double, double> edges[] = {
        {-dx, line.x1() - area.left()},
        {dx, area.right() - line.x1()},
        {-dy, line.y1() - area.top()},
        {dy, area.bottom() - line.y1()},
    };
    for (const auto &[p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return {};
            continue;
        }
        const double r = q / p;
        if (p < 0)
            from = std::max(from, r);
        else
            to = std::min(to, r);
    }
    if (!(from < to))
        return {};
    return {QLineF(line.pointAt(from), line.pointAt(to))};
}

QList<Arc> clipped(const Arc &arc, const QRectF &area)
{
    // Cut the arc where the circle crosses an edge, keep the pieces whose middle lies inside.
    const double low = std::min(arc.startAngle, arc.startAngle + arc.spanAngle);
    const double high = std::max(arc.startAngle, arc.startAngle + arc.spanAngle);
    QList<double> cuts = {low, high};
    const auto crossings = [&](double offset, bool vertical) {
        if (std::abs(offset) > arc.radius)
            return;
        const double a =
            (vertical ? std::acos(offset / arc.radius) : std::asin(-offset / arc.radius)) / kDegree;
        const double candidates[] = {a, vertical ? -a : 180 - a};
        for (double angle : candidates)
            for (double turn = -720; turn <= 720; turn += 360)
                if (angle + turn > low && angle + turn < high)
                    cuts += angle + turn;
    };
    crossings(area.left() - arc.centre.x(), true);
    crossings(area.right() - arc.centre.x(), true);
    crossings(area.top() - arc.centre.y(), false);
    crossings(area.bottom() - arc.centre.y(), false);
    std::sort(cuts.begin(), cuts.end());

    // A middle on an edge counts as inside.
    constexpr double tolerance = 1e-9;
    const QRectF within = area.adjusted(-tolerance, -tolerance, tolerance, tolerance);
    QList<Arc> pieces;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i], b = cuts[i + 1];
        if (b - a < 1e-12 || !within.contains(arc.pointAt((a + b) / 2)))
            continue;
        // Kept in the arc's own direction.
        pieces += arc.spanAngle < 0 ? Arc{arc.centre, arc.radius, b, a - b}
                                    : Arc{arc.centre, arc.radius, a, b - a};
    }
    if (arc.spanAngle < 0)
        std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

PageDrawing describePage(const PageCalculation &c, const DrawingRequest &request)
{
    requireDrawable(c, request);
    const TypeArea &t = c.shown;
    const double width = double(t.seitenbreite), height = double(t.seitenhoehe);
    const double bleed = request.bleed;
    const Sheet sheet = sheetOf(c, request);
    const double markGap = sheet.markGap, border = sheet.border;
    const QChar separator = request.decimalSeparator;
    const TypeArea own = ownTypeArea(c);
    const bool moved = gridMovedTheBottom(c, own);

    PageDrawing d;
    d.trim = sheet.trim;
    d.bleed = d.trim.adjusted(-bleed, -bleed, bleed, bleed);
    d.size = sheet.size;
    d.title = u"Satzspiegel "_s + plainNumber(t.seitenbreite, separator) + u" × "_s +
              plainMillimetres(t.seitenhoehe, separator);
    d.caption = captionText(c, separator);
    QList<Placement> placements;
    if (request.spread)
        placements += Placement{{border + width, border}, true};
    placements += Placement{{d.trim.right() - width, border}, false};

    Layer page{QStringLiteral("page"), QStringLiteral("Seite"), 0x000000, 0.2, {}};
    Layer typeArea{u"type-area"_s, Terms::term(Terms::kTypeArea), 0x0050b4, 0.3, {}};
    Layer construction{
        QStringLiteral("construction"), QStringLiteral("Konstruktion"), 0xd00000, 0.1, {}};
    Layer dimensions{QStringLiteral("dimensions"), QStringLiteral("Bemaßung"), 0x000000, 0, {}};
    Layer baselines{QStringLiteral("baselines"), QStringLiteral("Grundlinien"), 0x00a0c8, 0.1, {}};
    Layer binding{u"binding"_s, Terms::term(Terms::kBinding), 0x808080, 0.1, {}};
    Layer stripes{u"div-stripes"_s, u"DIV-Streifen"_s, 0xf0a0a0, 0.1, {}};
    Layer fitting{u"grid-fit"_s, u"Rasteranpassung"_s, 0xe07000, 0.3, {}};
    Layer caption{u"caption"_s, u"Beschriftung"_s, 0x000000, 0, {}};
    Layer running{u"running-lines"_s,
                  Terms::term(Terms::kHead) + u" und "_s + Terms::term(Terms::kFoot),
                  0x6040a0,
                  0.2,
                  {}};
    const double spine = double(c.request.binding), visible = width - spine;
    const QRectF strip(0, 0, spine, height);
    const QPointF ownCorner(double(own.innen + own.satzspiegelbreite),
                            double(own.oben + own.satzspiegelhoehe));

    const QRectF area(double(t.innen), double(t.oben), double(t.satzspiegelbreite),
                      double(t.satzspiegelhoehe));
    const ConstructionLines k = constructionLines(c);
    const double size = labelSize(t);
    QList<double> grid; // below the type area's top: the first line a font size down
    if (c.request.grid && c.lines) {
        for (qint64 line = 0; line < *c.lines; ++line)
            grid += double(c.request.grid->fontSize + line * c.request.grid->leading);
    }
    for (const Placement &p : placements) {
        page.shapes += p.map(QRectF(0, 0, width, height));
        if (spine > 0) {
            binding.shapes += p.map(strip);
            // Rising hatches, one spacing apart along the spine, cut to the strip.
            for (double y = kHatchSpacing; y < height + spine; y += kHatchSpacing)
                for (const QLineF &l : clipped(QLineF(0, y, spine, y - spine), strip))
                    binding.shapes += p.map(l);
        }
        if (const int n = c.request.div.value_or(0); n > 1)
            for (int i = 1; i < n; ++i) {
                const double x = spine + i * visible / n, y = i * height / n;
                stripes.shapes += p.map(QLineF(x, 0, x, height));
                stripes.shapes += p.map(QLineF(spine, y, width, y));
            }
        if (moved) {
            fitting.shapes += p.map(Arc{ownCorner, kRingRadius, 0, 360});
            fitting.shapes +=
                p.map(QLineF(area.left(), area.bottom(), area.right(), area.bottom()));
        }
        typeArea.shapes += p.map(area);
        for (const QLineF &l : k.lines)
            construction.shapes += p.map(l);
        for (const Arc &a : k.arcs)
            construction.shapes += p.map(a);
        for (const QPointF &point : k.points)
            construction.shapes += p.map(Dot{point, kDotRadius});

        // Each margin's value in the middle of its margin, the side margins read upwards.
        const double across = area.center().x(), down = area.center().y();
        // In the margins' order: top, inner, bottom, outer.
        const std::pair<QPointF, double> places[] = {
            {{across, area.top() / 2}, 0},
            {{area.left() / 2, down}, 90},
            {{across, (area.bottom() + height) / 2}, 0},
            {{(area.right() + width) / 2, down}, 90},
        };
        for (const MarginName &m : marginNames()) {
            const auto &[middle, rotation] = places[std::size_t(m.margin)];
            dimensions.shapes +=
                labelAround(m.labelled(millimetreTextWithUnit(t.*m.value, separator)),
                            p.map(middle), size, rotation);
        }

        for (const double below : grid) {
            const double y = area.top() + below;
            baselines.shapes += p.map(QLineF(area.left(), y, area.right(), y));
        }
        addRunningLines(running, c, request.runningLines, p, area, request.spread);
    }

    if (moved)
        d.legend = u"○ Ecke der Konstruktion · — an das Zeilenraster angepasst"_s;
    // A sheet without a slug is the page and its bleed alone, so that it fits the page where a
    // layout program places it: its document's description carries the caption then. In the
    // slug the caption stands under the right-hand page, the legend above it, in its colour.
    if (request.marks) {
        const double middle = d.trim.right() - width / 2;
        const double inSlug = (bleed + border) / 2;
        caption.shapes +=
            labelAround(d.caption, {middle, d.trim.bottom() + inSlug}, kCaptionSize, 0);
        if (moved)
            fitting.shapes +=
                labelAround(d.legend, {middle, d.trim.top() - inSlug}, kCaptionSize, 0);
    }

    if (bleed > 0)
        d.layers += Layer{u"bleed"_s, Terms::term(Terms::kBleed), 0xe0007a, 0.1, {d.bleed}};
    d.layers += page;
    for (Layer *layer : {&binding, &typeArea, &stripes, &construction, &dimensions, &baselines,
                         &running, &fitting})
        if (!layer->shapes.isEmpty())
            d.layers += *layer;
    if (request.marks) {
        Layer marks{QStringLiteral("marks"), QStringLiteral("Schnittmarken"), 0x000000, 0.1, {}};
        addCropMarks(marks, d.trim, markGap, request.spread);
        d.layers += marks;
        d.layers += caption;
    }
    return d;
}

QString PageDrawing::description() const
{
    return legend.isEmpty() ? caption : caption + u'\n' + legend;
}

} // namespace Geometry
