#include "ResultSheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "CheckedReal.h"
#include "Failure.h"
#include "MillimetreText.h"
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

// A picture the drawing surface cannot hold fails before any pixel is allocated.
QImage blankPicture(long double width, long double height)
{
    if (!(width >= 1 && height >= 1))
        throw Failure(QStringLiteral("Die Seite kann mit diesen Maßen nicht gezeichnet werden"));
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        (long long)width * (long long)height * 4 > kMaxPictureBytes)
        throw Failure(QStringLiteral("Systemressourcen erschöpft."));
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        throw Failure(QStringLiteral("Systemressourcen erschöpft."));
    picture.fill(Qt::white);
    return picture;
}

// Outline from (left, top) to (right - 1, bottom - 1), filled white inside.
void drawRectangle(QPainter &painter, int left, int top, int right, int bottom)
{
    painter.drawRect(left, top, right - left - 1, bottom - top - 1);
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

QPainter &prepared(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    return painter;
}

// The page drawn into a picture that already has room for the preview's strip on the right
// or the legend below, so a large sheet is allocated once, not copied when enlarged. The
// strip and the legend area are white, as an enlarged picture's new area would be.
QImage drawSheet(const TypeArea &t, const ResultFields &fields, long double scale,
                 const QString &fontName, int extraWidth, int extraHeight, int screenDotsPerInch)
{
    const long double pageWidth = roundHalfEven(t.seitenbreite * scale);
    const long double pageHeight = roundHalfEven(t.seitenhoehe * scale);
    if (!(pageWidth >= 1 && pageHeight >= 1))
        blankPicture(pageWidth, pageHeight); // reports the page that cannot be drawn
    QImage picture = blankPicture(pageWidth + extraWidth, pageHeight + extraHeight);
    const int height = int(pageHeight);

    QPainter painter(&picture);
    prepared(painter);
    setFont(painter, fontName, true, screenDotsPerInch);
    drawRectangle(painter, 0, 0, int(pageWidth), height);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    const int left = rnd(scale * t.innen);
    const int top = rnd(scale * t.oben);
    const int right = rnd((t.seitenbreite - t.aussen) * scale);
    const int bottom = rnd((t.seitenhoehe - t.unten) * scale);
    drawRectangle(painter, left, top, right, bottom);
    // The page picture ends at the page: a type area reaching beyond it is cut there, and
    // the strip and the legend area start out white.
    painter.fillRect(int(pageWidth), 0, extraWidth, picture.height(), Qt::white);
    painter.fillRect(0, height, picture.width(), extraHeight, Qt::white);
    painter.setClipRect(0, 0, picture.width(), height);

    painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    const int middleX = rnd(picture.width() / 2.0L) - 30;
    const int middleY = rnd(height / 2.0L);
    drawText(painter, middleX, 20, fields.oben);
    drawText(painter, middleX, height - 60, fields.unten);
    drawText(painter, right + 10, middleY, fields.aussen);
    drawText(painter, 10, middleY, fields.innen);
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
        QStringLiteral("Satzspiegel: ") +
            sizeSentence(millimetreText(t.satzspiegelbreite), millimetreText(t.satzspiegelhoehe)) +
            dot + QStringLiteral("calculus: ") + fields.construction,
        Platform::shortDateText(now.date()) + dot + Platform::longTimeText(now.time()) + dot +
            kCreditText,
    };
}

QImage RenderResultSheet(const TypeArea &t, const ResultFields &fields, const SheetContext &context)
{
    const long double scale = ExportScale(context.screen, t.seitenbreite, t.seitenhoehe);
    QImage picture = drawSheet(t, fields, scale, context.fontName, 0, kLegendHeight,
                               context.screenDotsPerInch);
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
