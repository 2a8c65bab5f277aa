#pragma once

// The result picture: the right-hand page as a rectangle, the dotted type area inside it,
// the four margin texts in bold, and for the exported sheet a legend of three lines below.
// Every pixel position is rounded half to even, and rectangles cover their outline from
// left to right - 1 and top to bottom - 1, as the classic raster drawing surface does.

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include "ResultFields.h"
#include "TypeArea.h"

class QPainter;

namespace Output {

// Nothing larger is drawn: 256 MiB of 32-bit pixels.
inline constexpr long long kMaxPictureBytes = 256LL * 1024 * 1024;
// Beyond this the painter's coordinates lose precision.
inline constexpr int kMaxPictureSide = 32767;

inline const QString kCreditText = QStringLiteral("Paginor · Satzspiegel nach klassischen Regeln");

// Throw ArithmeticFailure (division by zero) for a side that rounds to 0 mm.
long double ExportScale(QSize screen, long double pageWidth, long double pageHeight);
long double PreviewScale(QSize screen, long double pageWidth, long double pageHeight);

// 8 points at the screen's resolution, in pixels.
int legendPixelSize(int screenDotsPerInch);

// The page picture as values: what it shows, at which scale, with a white strip of
// `extraWidth` pixels on its right. Any painter draws it, in the picture's pixels as logical
// coordinates: an image pixel for pixel, a screen at its pixel ratio, a printer at its
// resolution, each with lines and text as vectors.
struct PageSheet
{
    Geometry::TypeArea typeArea;
    Geometry::ResultFields fields;
    long double scale = 1;
    QString fontName;
    int extraWidth = 0;
    int screenDotsPerInch = 96;

    // Throws Geometry::Failure when the page cannot be drawn at this size.
    QSize size() const;
};

void paintPageSheet(QPainter &painter, const PageSheet &sheet);

// Throws Geometry::Failure when the page cannot be drawn at this size.
QImage DrawPageSheet(const Geometry::TypeArea &typeArea, const Geometry::ResultFields &fields,
                     long double scale, const QString &fontName, int extraWidth,
                     int screenDotsPerInch);

// Where the legend's line (0 to 2) starts, in an area ending at `bottom`: the exported
// sheet draws it there, the preview window places its labels there.
int legendLineTop(int bottom, int line);

QStringList LegendLines(const Geometry::ResultFields &fields, const Geometry::TypeArea &typeArea,
                        const QDateTime &now);

struct SheetContext
{
    QSize screen;
    int screenDotsPerInch;
    QString fontName;
    QDateTime now;
};

// Draws the page at the ExportScale and appends the legend.
QImage RenderResultSheet(const Geometry::TypeArea &typeArea, const Geometry::ResultFields &fields,
                         const SheetContext &context);

} // namespace Output
