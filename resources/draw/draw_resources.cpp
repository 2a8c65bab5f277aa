// Draws every picture the windows show and writes them as PNG files below the directory
// given as the only argument. The pictures committed beside this folder come from here:
// after changing a drawing, build the target update_resources and commit the result.
//
// Each picture is drawn for every device pixel ratio the windows are shown at: name.png for 1,
// name@1.5x.png and name@2x.png beside it, from the same geometry at that scale. A line one
// pixel wide is 1.5 and 2 device pixels wide there, never a 1x bitmap scaled up.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------------------
// Diagrams of the three margin constructions.
//
// Coordinates name pixel centres. Every line is the same one-pixel black stroke, so a line
// on a whole coordinate fills one pixel column and shows black, while one on a half
// coordinate shares two columns and shows mid grey: the frame, the spine and the diagonals
// come out grey, type-area edges black or grey depending on where they fall.

constexpr QSize diagramSize(578, 442);
constexpr qreal left = 8.5, top = 8.5, spine = 281.5, right = 554.5, bottom = 418.5;
constexpr qreal pointRadius = 3.5;

struct Diagram
{
    QPainterPath lines;
    QList<QPointF> points;
};

void addLine(QPainterPath &path, QPointF from, QPointF to)
{
    path.moveTo(from);
    path.lineTo(to);
}

// Four separate lines rather than a closed outline: their square ends fill the corners,
// which one-pixel outlines leave open.
void addRect(QPainterPath &path, QPointF topLeft, QPointF bottomRight)
{
    const QPointF topRight(bottomRight.x(), topLeft.y()), bottomLeft(topLeft.x(), bottomRight.y());
    addLine(path, topLeft, topRight);
    addLine(path, topRight, bottomRight);
    addLine(path, bottomRight, bottomLeft);
    addLine(path, bottomLeft, topLeft);
}

Diagram spread()
{
    Diagram d;
    addRect(d.lines, {left, top}, {right, bottom});
    addLine(d.lines, {spine, top}, {spine, bottom});
    addLine(d.lines, {left, bottom}, {right, top});
    addLine(d.lines, {spine, top}, {left, bottom});
    addLine(d.lines, {spine, top}, {right, bottom});
    return d;
}

// The circle about the bottom-left corner through the top of the spine, from there
// clockwise down to the bottom edge.
void addArc(QPainterPath &path)
{
    const QLineF radius({left, bottom}, {spine, top});
    const qreal r = radius.length();
    path.moveTo(radius.p2());
    path.arcTo(QRectF(left - r, bottom - r, 2 * r, 2 * r), radius.angle(), -radius.angle());
}

// The nine-part construction: from the crossing of the diagonals on the right page up to
// the top edge, and from there across to the crossing on the left page; that line meets the
// right page diagonal at the inner top corner of the type area.
Diagram paginor()
{
    Diagram d = spread();
    addLine(d.lines, {left, top}, {right, bottom});
    addLine(d.lines, {372.5, top}, {372.5, 145.2});
    addLine(d.lines, {372.5, top}, {190.5, 145.2});
    addRect(d.lines, {69, 54}, {251.5, 327});
    addRect(d.lines, {312, 54}, {494, 327});
    d.points = {{312, 54}};
    return d;
}

// The arc meets the right page diagonal at the outer bottom corner of the type area.
Diagram konstruktionA()
{
    Diagram d = spread();
    addArc(d.lines);
    addRect(d.lines, {70.5, 45.5}, {248.5, 325.5});
    addRect(d.lines, {317, 45.5}, {492.5, 325.5});
    d.points = {{492.5, 325}};
    return d;
}

// The same arc; the inner top corner of the type area lies on the page diagonal, the outer
// one on the spread diagonal.
Diagram konstruktionB()
{
    Diagram d = spread();
    addArc(d.lines);
    addRect(d.lines, {70.5, 55}, {251, 325.5});
    addRect(d.lines, {312.5, 55}, {493, 325.5});
    d.points = {{492.5, 325}, {313, 55.5}};
    return d;
}

QPen stroke(qreal width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap);
}

void drawPoints(QPainter &p, const QList<QPointF> &points, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPointF &point : points)
        p.drawEllipse(point, pointRadius, pointRadius);
}

// Three passes of a box nine pixels wide at ratio 1: close to a Gaussian, reaching twelve
// pixels either side, and integer-only so the files come out the same on every machine.
struct ShadowKernel
{
    int reach;
    std::vector<qint64> weights; // from -reach to +reach
    qint64 sum;                  // of the weights

    explicit ShadowKernel(qreal ratio)
    {
        const int half = qRound(4 * ratio), box = 2 * half + 1;
        reach = 3 * half;
        weights.assign(size_t(2 * reach + 1), 0);
        for (int a = 0; a < box; ++a)
            for (int b = 0; b < box; ++b)
                for (int c = 0; c < box; ++c)
                    ++weights[size_t(a + b + c)];
        sum = qint64(box) * box * box;
    }
    qint64 at(int offset) const { return weights[size_t(offset + reach)]; }
};

std::vector<qint64> blur(const std::vector<qint64> &in, int width, int height, bool alongRows,
                         const ShadowKernel &kernel)
{
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    std::vector<qint64> out(in.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int along = alongRows ? x : y;
            const int i = y * width + x;
            qint64 sum = 0;
            for (int k = -kernel.reach; k <= kernel.reach; ++k)
                if (along + k >= 0 && along + k < length)
                    sum += kernel.at(k) * in[i + k * step];
            out[i] = sum;
        }
    return out;
}

constexpr qreal shadowOffset = 7.5;
constexpr int shadowStrokeWidth = 3;

// Design coordinates name pixel centres; the painter maps them onto the device pixels.
void toDesign(QPainter &p, qreal ratio, qreal offset)
{
    if (ratio != 1)
        p.scale(ratio, ratio);
    p.translate(0.5 + offset, 0.5 + offset);
}

// The shadow of a long straight stroke at its middle, blurred along and across: the ink that
// reaches the darkest grey. Measured on the frame's top edge as the mask draws it.
qint64 strokePeak(qreal ratio, const ShadowKernel &kernel)
{
    QImage column(1, qCeil((top + shadowOffset + 4) * ratio) + 2,
                  QImage::Format_ARGB32_Premultiplied);
    column.fill(Qt::transparent);
    {
        QPainter p(&column);
        p.setRenderHint(QPainter::Antialiasing);
        toDesign(p, ratio, shadowOffset);
        QPainterPath edge;
        addLine(edge, {-4 - shadowOffset, top}, {4, top});
        p.strokePath(edge, stroke(shadowStrokeWidth));
    }
    qint64 peak = 0;
    for (int y = 0; y < column.height(); ++y) {
        qint64 across = 0;
        for (int k = -kernel.reach; k <= kernel.reach; ++k)
            if (y + k >= 0 && y + k < column.height())
                across += kernel.at(k) * qAlpha(column.pixel(0, y + k));
        peak = std::max(peak, across);
    }
    return peak * kernel.sum;
}

// The line art again, moved down and right, blurred and laid under the drawing as light grey.
void drawShadow(QImage &image, const Diagram &d, qreal ratio)
{
    constexpr int darkest = 15; // 240 of 255

    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        toDesign(p, ratio, shadowOffset);
        // Wide and not cosmetic: every stroke, whatever its slope, lays down the same ink
        // per unit of length and so casts an equally dark shadow.
        p.strokePath(d.lines, stroke(shadowStrokeWidth));
        drawPoints(p, d.points, Qt::black);
    }

    const ShadowKernel kernel(ratio);
    const int w = image.width(), h = image.height();
    std::vector<qint64> ink(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ink[size_t(y) * size_t(w) + size_t(x)] = qAlpha(row[x]);
    }
    ink = blur(blur(ink, w, h, true, kernel), w, h, false, kernel);

    // The middle of a long straight stroke reaches the darkest grey; where more ink comes
    // together, at points and crossings, the shadow stays at that grey.
    const qint64 peak = strokePeak(ratio, kernel);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const qint64 dark =
                (darkest * ink[size_t(y) * size_t(w) + size_t(x)] + peak / 2) / peak;
            const int grey = 255 - int(std::min<qint64>(darkest, dark));
            row[x] = qRgb(grey, grey, grey);
        }
    }
}

QImage drawDiagram(const Diagram &d, qreal ratio)
{
    QImage image(diagramSize * ratio, QImage::Format_RGB32);
    drawShadow(image, d, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    toDesign(p, ratio, 0);
    p.strokePath(d.lines, stroke(1));
    drawPoints(p, d.points, Qt::red);
    return image;
}

// ---------------------------------------------------------------------------------------
// Button glyphs, 16 × 16 at ratio 1, drawn pixel by pixel without smoothing: their backgrounds
// are opaque colours the window code keys out (olive for the arrows, magenta for the
// printer), which a blended edge would turn into a coloured fringe.

constexpr QRgb olive = qRgb(128, 128, 0);
constexpr QRgb magenta = qRgb(255, 0, 255);
constexpr int glyphSize = 16;

// A point of the glyph's 16-unit square, y downwards.
using Shape = std::function<bool(qreal x, qreal y)>;

// A head from a tip at (1, 8) widening to the full height at x = 8, and a shaft five units
// high from there to x = 15. At ratio 1 the tip covers two pixels and the shaft six rows.
bool inLeftArrow(qreal x, qreal y)
{
    const qreal fromMiddle = std::abs(y - glyphSize / 2);
    if (x >= 1 && x < 8)
        return fromMiddle <= x - 1;
    if (x >= 8 && x < 15)
        return fromMiddle <= 2.5;
    return false;
}

QImage glyph(QRgb background, qreal ratio)
{
    QImage image(QSize(glyphSize, glyphSize) * ratio, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Each device pixel takes the colour of the glyph at its centre, in glyph units.
template <typename Colour> void paintPixels(QImage &image, qreal ratio, Colour colourAt)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const std::optional<QRgb> c = colourAt((x + 0.5) / ratio, (y + 0.5) / ratio))
                image.setPixel(x, y, *c);
}

// Red inside a black outline one unit wide.
QImage arrow(const Shape &inside, qreal ratio)
{
    QImage image = glyph(olive, ratio);
    paintPixels(image, ratio, [&](qreal x, qreal y) -> std::optional<QRgb> {
        if (!inside(x, y))
            return std::nullopt;
        const bool edge =
            !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        return edge ? qRgb(0, 0, 0) : qRgb(255, 0, 0);
    });
    return image;
}

// Embossed: a dark-grey silhouette over a white one moved a unit down and right.
QImage disabledArrow(const Shape &inside, qreal ratio)
{
    QImage image = glyph(olive, ratio);
    paintPixels(image, ratio, [&](qreal x, qreal y) -> std::optional<QRgb> {
        if (inside(x, y))
            return qRgb(128, 128, 128);
        if (inside(x - 1, y - 1))
            return qRgb(255, 255, 255);
        return std::nullopt;
    });
    return image;
}

void box(QPainter &p, const QRect &r, const QColor &fill, const QColor &outline)
{
    p.fillRect(r, outline);
    p.fillRect(r.adjusted(1, 1, -1, -1), fill);
}

QImage printer(qreal ratio)
{
    QImage image = glyph(magenta, ratio);
    QPainter p(&image);
    if (ratio != 1)
        p.scale(ratio, ratio);
    const QColor black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128);
    box(p, QRect(4, 1, 8, 5), white, black);                  // paper going in
    box(p, QRect(1, 5, 14, 7), QColor(192, 192, 192), black); // body
    p.fillRect(QRect(2, 10, 12, 1), grey);                    // shade under the slot
    p.fillRect(QRect(12, 7, 1, 1), QColor(0, 192, 0));        // power light
    box(p, QRect(3, 10, 10, 5), white, black);                // printed sheet
    p.fillRect(QRect(5, 12, 6, 1), grey);
    return image;
}

// ---------------------------------------------------------------------------------------
// The icon: a small spread with its type areas, clear above and below. Its design is the
// 32-pixel window icon; the menu sizes are drawn from the same measures, taken in 32ths of
// the icon and fitted to their own pixel grid, so that the bands above and below stay equal
// and a type area keeps a white margin on every side. Below 32 pixels the grid and the
// diagonals go, which there would only blur the two type areas; above 32 the lines are smooth
// and grow with the size, and from 64 on a finer grid joins the coarse one.

constexpr int iconDesignSize = 32;
constexpr int iconBand = 3; // clear rows above and below the spread
constexpr int iconGridStep = 4;
struct Margins
{
    int outer, inner, top, bottom;
};
constexpr Margins iconMargins{3, 3, 3, 5};
// Between pixel centres of the design: the spread diagonal and the two page diagonals.
constexpr QLine iconDiagonals[] = {QLine(0, 28, 31, 3), QLine(15, 3, 0, 28), QLine(16, 3, 31, 28)};

struct IconScale
{
    int size;

    qreal factor() const { return qreal(size) / iconDesignSize; }
    int at(int design) const { return qRound(design * factor()); }
    // Weights of the outlines and of the grid lines, at least a pixel.
    int outline() const { return std::max(1, qRound(factor() * 0.75)); }
    int gridLine() const { return std::max(1, qRound(factor() * 0.5)); }

    QRect page(bool rightPage) const
    {
        const int band = at(iconBand), half = size / 2;
        return QRect(rightPage ? half : 0, band, half, size - 2 * band);
    }
    QRect typeArea(bool rightPage) const
    {
        const QRect p = page(rightPage);
        const int leftMargin = at(rightPage ? iconMargins.inner : iconMargins.outer);
        const int rightMargin = at(rightPage ? iconMargins.outer : iconMargins.inner);
        return p.adjusted(leftMargin, at(iconMargins.top), -rightMargin, -at(iconMargins.bottom));
    }
};

void frame(QPainter &p, const QRect &r, int weight, const QColor &outline)
{
    p.fillRect(r.x(), r.y(), r.width(), weight, outline);
    p.fillRect(r.x(), r.bottom() - weight + 1, r.width(), weight, outline);
    p.fillRect(r.x(), r.y(), weight, r.height(), outline);
    p.fillRect(r.right() - weight + 1, r.y(), weight, r.height(), outline);
}

// Lines every `step` design units across the page, inside its outline.
void drawIconGrid(QPainter &p, const IconScale &scale, const QRect &page, int step,
                  const QColor &colour)
{
    const QRect inside = page.adjusted(1, 1, -1, -1);
    const int weight = scale.gridLine();
    for (int x = step; x < iconDesignSize / 2; x += step)
        p.fillRect(page.x() + scale.at(x), inside.y(), weight, inside.height(), colour);
    for (int y = step; y < iconDesignSize - 2 * iconBand; y += step)
        p.fillRect(inside.x(), page.y() + scale.at(y), inside.width(), weight, colour);
}

void drawIconDiagonals(QPainter &p, const IconScale &scale, const QColor &colour)
{
    if (scale.size == iconDesignSize) {
        p.setPen(colour);
        for (const QLine &line : iconDiagonals)
            p.drawLine(QLine(scale.at(line.x1()), scale.at(line.y1()), scale.at(line.x2()),
                             scale.at(line.y2())));
        return;
    }
    const auto centre = [&](QPoint design) {
        return (QPointF(design) + QPointF(0.5, 0.5)) * scale.factor();
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A smooth line's ends reach past the corners it runs between; the bands stay clear.
    p.setClipRect(scale.page(false).united(scale.page(true)));
    p.setPen(QPen(colour, scale.factor() * 0.75, Qt::SolidLine, Qt::FlatCap));
    for (const QLine &line : iconDiagonals)
        p.drawLine(centre(line.p1()), centre(line.p2()));
    p.restore();
}

QImage icon(int size)
{
    const IconScale scale{size};
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor black(0, 0, 0), grid(208, 208, 208), fineGrid(232, 232, 232),
        diagonal(128, 128, 128);
    for (const bool rightPage : {false, true}) {
        const QRect page = scale.page(rightPage);
        p.fillRect(page, Qt::white);
        if (size >= 2 * iconDesignSize)
            drawIconGrid(p, scale, page, iconGridStep / 2, fineGrid);
        if (size >= iconDesignSize)
            drawIconGrid(p, scale, page, iconGridStep, grid);
    }
    if (size >= iconDesignSize)
        drawIconDiagonals(p, scale, diagonal);
    for (const bool rightPage : {false, true})
        frame(p, scale.typeArea(rightPage), scale.outline(), black);
    for (const bool rightPage : {false, true})
        frame(p, scale.page(rightPage), scale.outline(), black);
    return image;
}

// The sizes icon themes look for in an installation, beside the 32-pixel window icon.
constexpr int menuIconSizes[] = {16, 24, 48, 64, 128, 256};

// The device pixel ratios drawn beside ratio 1, and how their files are named.
const std::pair<qreal, QString> higherPixelRatios[] = {{1.5, u"@1.5x"_s}, {2, u"@2x"_s}};

// Rows are written unfiltered, where QImage::save lets the PNG library filter each row as it
// compresses best: undoing a filter costs a reader more than the smaller file saves, and the
// window reads its main diagram at every start. The pixels read back are the same.
bool writeUnfilteredPng(png_structp png, png_infop info, const QImage &rows, std::FILE *file)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 rows.hasAlphaChannel() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, png_uint_32(rows.dotsPerMeterX()), png_uint_32(rows.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

bool savePicture(const QImage &image, const QString &path)
{
    const QImage rows = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                                      : QImage::Format_RGB888);
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeUnfilteredPng(png, info, rows, file);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_resources <output directory>\n");
        return 2;
    }

    const Shape leftArrow = inLeftArrow;
    const Shape rightArrow = [](qreal x, qreal y) { return inLeftArrow(glyphSize - x, y); };
    const std::pair<QString, std::function<QImage(qreal)>> drawings[] = {
        {u"diagrams/paginor"_s, [](qreal r) { return drawDiagram(paginor(), r); }},
        {u"diagrams/konstruktion_a"_s, [](qreal r) { return drawDiagram(konstruktionA(), r); }},
        {u"diagrams/konstruktion_b"_s, [](qreal r) { return drawDiagram(konstruktionB(), r); }},
        {u"glyphs/arrow_left"_s, [&](qreal r) { return arrow(leftArrow, r); }},
        {u"glyphs/arrow_left_disabled"_s, [&](qreal r) { return disabledArrow(leftArrow, r); }},
        {u"glyphs/arrow_right"_s, [&](qreal r) { return arrow(rightArrow, r); }},
        {u"glyphs/arrow_right_disabled"_s, [&](qreal r) { return disabledArrow(rightArrow, r); }},
        {u"glyphs/printer"_s, printer},
    };
    std::vector<std::pair<QString, QImage>> pictures;
    for (const auto &[name, draw] : drawings) {
        pictures.push_back({name + u".png"_s, draw(1)});
        for (const auto &[ratio, suffix] : higherPixelRatios)
            pictures.push_back({name + suffix + u".png"_s, draw(ratio)});
    }
    // The window icon at 1.5 and 2 is the menu icon of 48 and 64 pixels, by the names
    // resources/CMakeLists.txt gives them.
    pictures.push_back({u"icon/paginor.png"_s, icon(iconDesignSize)});
    for (const int size : menuIconSizes)
        pictures.push_back({u"icon/paginor_%1.png"_s.arg(size), icon(size)});

    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const auto &[name, image] : pictures) {
        const QString path = out.filePath(name);
        if (!QDir().mkpath(QFileInfo(path).path()) || !savePicture(image, path)) {
            std::fprintf(stderr, "draw_resources: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
