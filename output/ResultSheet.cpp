#include "ResultSheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

#include "CheckedReal.h"
#include "Failure.h"
#include "MillimetreText.h"
#include "Terms.h"
#include "Environment.h"
#include "Rounding.h"

using namespace Geometry;

namespace Output {

namespace {

using R = CheckedReal;

constexpr int kLegendHeight = 70;

// Positions far outside any picture are clamped, so the conversion stays defined.
int rnd(long double x)
{
    constexpr long double kFar = 1 << 30;
    return int(roundHalfEven(std::clamp(x, -kFar, kFar)));
}

[[noreturn]] void outOfResources()
{
    throw Failure(QStringLiteral("Systemressourcen erschöpft."));
}

// A picture the drawing surface cannot hold fails before any pixel is allocated.
QSize checkedSize(long double width, long double height)
{
    if (!(width >= 1 && height >= 1))
        throw Failure(QStringLiteral("Die Seite kann mit diesen Maßen nicht gezeichnet werden"));
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        (long long)width * (long long)height * 4 > kMaxPictureBytes)
        outOfResources();
    return QSize(int(width), int(height));
}

QImage blankPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        outOfResources();
    picture.fill(Qt::white);
    return picture;
}

// Whether the painter sets the picture's pixels one for one: an image or a screen at ratio 1.
// Anything finer (a screen at a higher ratio, paper) shows each pixel as an area.
bool onPixelGrid(const QPainter &painter)
{
    return painter.paintEngine()->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxTranslate;
}

// Outline over the pixels from (left, top) to (right - 1, bottom - 1), filled white inside.
// On the pixel grid the painter fills those pixels itself; finer, the line runs through
// their middles, one pixel wide, so it covers the same area the pixels would.
void drawRectangle(QPainter &painter, int left, int top, int right, int bottom)
{
    if (onPixelGrid(painter))
        return painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Square corners, and dots one pixel long (not lengthened by the caps), as on the grid.
    QPen pen = painter.pen();
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    painter.restore();
}

// Text by its top-left corner, on an opaque white box that hides what lies beneath.
void drawText(QPainter &painter, int x, int y, const QString &text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), Qt::white);
    painter.drawText(x, y + metrics.ascent(), text);
}

void setFont(QPainter &painter, const QString &name, bool bold, int screenDotsPerInch)
{
    QFont font(name);
    font.setPixelSize(legendPixelSize(screenDotsPerInch));
    font.setBold(bold);
    painter.setFont(font);
}

// One pixel wide in the picture's own pixels: one device pixel in an image, as wide as a
// pixel of the picture on a screen of higher pixel ratio or on paper.
QPainter &prepared(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    return painter;
}

// The page's rounded size in pixels, checked before anything is drawn.
QSize pageSize(const TypeArea &t, long double scale)
{
    const long double pageWidth = roundHalfEven(t.seitenbreite * scale);
    const long double pageHeight = roundHalfEven(t.seitenhoehe * scale);
    return checkedSize(pageWidth, pageHeight);
}

// The page drawn into a picture of `picture` size that has room for the preview's strip on
// the right or the legend below, both white.
void paintSheet(QPainter &painter, const TypeArea &t, const ResultFields &fields, long double scale,
                const QString &fontName, QSize picture, int screenDotsPerInch)
{
    const QSize page = pageSize(t, scale);
    const int height = page.height();
    const int extraWidth = picture.width() - page.width();
    const int extraHeight = picture.height() - height;

    painter.save();
    prepared(painter);
    setFont(painter, fontName, true, screenDotsPerInch);
    drawRectangle(painter, 0, 0, page.width(), height);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    const int left = rnd(scale * t.innen);
    const int top = rnd(scale * t.oben);
    const int right = rnd((t.seitenbreite - t.aussen) * scale);
    const int bottom = rnd((t.seitenhoehe - t.unten) * scale);
    drawRectangle(painter, left, top, right, bottom);
    // The page picture ends at the page: a type area reaching beyond it is cut there, and
    // the strip and the legend area start out white.
    painter.fillRect(page.width(), 0, extraWidth, picture.height(), Qt::white);
    painter.fillRect(0, height, picture.width(), extraHeight, Qt::white);
    painter.setClipRect(0, 0, picture.width(), height);

    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const int middleX = rnd(picture.width() / 2.0L) - 30;
    const int middleY = rnd(height / 2.0L);
    drawText(painter, middleX, 20, fields.oben);
    drawText(painter, middleX, height - 60, fields.unten);
    drawText(painter, right + 10, middleY, fields.aussen);
    drawText(painter, 10, middleY, fields.innen);
    painter.restore();
}

// The page drawn into a picture that already has room for the strip or the legend, so a
// large sheet is allocated once, not copied when enlarged.
QImage drawSheet(const TypeArea &t, const ResultFields &fields, long double scale,
                 const QString &fontName, int extraWidth, int extraHeight, int screenDotsPerInch)
{
    const QSize page = pageSize(t, scale);
    const QSize size = checkedSize(page.width() + (long double)extraWidth,
                                   page.height() + (long double)extraHeight);
    QImage picture = blankPicture(size);
    QPainter painter(&picture);
    paintSheet(painter, t, fields, scale, fontName, size, screenDotsPerInch);
    return picture;
}

} // namespace

long double ExportScale(QSize screen, long double pageWidth, long double pageHeight)
{
    const R pw = roundHalfEven(pageWidth), ph = roundHalfEven(pageHeight);
    const R g = (R(screen.width() - 35) / R(2)) / pw;
    const R h = R(screen.height() - 125) / ph;
    return h.value() >= g.value() ? ((h * R(6.5L)) / R(10)).value()
                                  : ((g * R(7.5L)) / R(10)).value();
}

long double PreviewScale(QSize screen, long double pageWidth, long double pageHeight)
{
    const R pw = roundHalfEven(pageWidth), ph = roundHalfEven(pageHeight);
    // A side of 0 mm leaves nothing to scale the picture by.
    if (pw.value() == 0 || ph.value() == 0)
        throw ArithmeticFailure(ArithmeticFailure::Kind::DivisionByZero);
    const R rh = ph / R(screen.height());
    const R rw = pw / (R(screen.width()) / R(2));
    return (R(0.8L) / R(std::max(rh.value(), rw.value()))).value();
}

int legendPixelSize(int screenDotsPerInch)
{
    return mulDiv(8, screenDotsPerInch, 72);
}

QSize PageSheet::size() const
{
    const QSize page = pageSize(typeArea, scale);
    return checkedSize(page.width() + (long double)extraWidth, page.height());
}

void paintPageSheet(QPainter &painter, const PageSheet &sheet)
{
    paintSheet(painter, sheet.typeArea, sheet.fields, sheet.scale, sheet.fontName, sheet.size(),
               sheet.screenDotsPerInch);
}

QImage DrawPageSheet(const TypeArea &t, const ResultFields &fields, long double scale,
                     const QString &fontName, int extraWidth, int screenDotsPerInch)
{
    return drawSheet(t, fields, scale, fontName, extraWidth, 0, screenDotsPerInch);
}

int legendLineTop(int bottom, int line)
{
    return bottom - 60 + 20 * line;
}

QStringList LegendLines(const ResultFields &fields, const TypeArea &t, const QDateTime &now)
{
    const QString dot = QStringLiteral(" · ");
    return {
        QStringLiteral("Seite: ") + sizeSentence(fields.seitenbreite, fields.seitenhoehe) + dot +
            fields.proportion,
        Geometry::Terms::typeAreaLead() +
            sizeSentence(millimetreText(t.satzspiegelbreite), millimetreText(t.satzspiegelhoehe)) +
            dot + QStringLiteral("calculus: ") + fields.construction,
        Platform::shortDateText(now.date()) + dot + Platform::longTimeText(now.time()) + dot +
            kCreditText,
    };
}

QImage RenderResultSheet(const TypeArea &t, const ResultFields &fields, const SheetContext &context)
{
    const long double scale = ExportScale(context.screen, t.seitenbreite, t.seitenhoehe);
    QImage picture =
        drawSheet(t, fields, scale, context.fontName, 0, kLegendHeight, context.screenDotsPerInch);
    QPainter painter(&picture);
    prepared(painter);
    setFont(painter, context.fontName, false, context.screenDotsPerInch);
    const QStringList lines = LegendLines(fields, t, context.now);
    const int height = picture.height();
    for (int i = 0; i < 3; ++i)
        drawText(painter, 0, legendLineTop(height, i), lines[i]);
    return picture;
}

} // namespace Output
