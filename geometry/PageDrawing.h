#pragma once

// The drawing of a calculated page at true size, described once and in millimetres: the
// sheet (the right-hand page, or the spread with the left page mirrored, its bleed around it,
// with or without a slug for crop marks beyond the bleed) and its layers, each a list of shapes
// with y running downwards: the page, the type area, the construction's lines, the margins' values,
// and with a line grid its baselines. The SVG and the PDF writer draw this one description; how
// finely is theirs to decide.

#include <QByteArray>
#include <QChar>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "PageCalculation.h"
#include "RunningLines.h"

#include <cstdint>
#include <variant>

namespace Geometry {

// Angles in degrees, counter-clockwise as seen on the sheet, zero pointing right; a negative
// span runs clockwise.
struct Arc
{
    QPointF centre;
    double radius = 0;
    double startAngle = 0;
    double spanAngle = 0;

    QPointF pointAt(double angle) const;
};

// A filled disc marking a point of the construction.
struct Dot
{
    QPointF centre;
    double radius = 0;
};

// A line of text whose horizontal middle lies on `anchor`, on its baseline. Rotated
// counter-clockwise about the anchor by `rotation` degrees (90: read from bottom to top).
// Its ground, where not empty, is filled white before the text, over every line drawn
// before it, so no line runs through the text.
struct Label
{
    QString text;
    QPointF anchor;
    double size = 0; // the font's size
    double rotation = 0;
    QRectF ground;
};

using Shape = std::variant<QLineF, QRectF, Arc, Dot, Label>;

struct Layer
{
    QString id;               // for programs: "type-area"
    QString label;            // for people, in German: "Satzspiegel"
    std::uint32_t colour = 0; // 0xRRGGBB: lines stroked, dots and labels filled with it
    double strokeWidth = 0;
    QList<Shape> shapes;
};

struct PageDrawing
{
    QSizeF size;         // the sheet
    QRectF trim;         // the page or the spread on it
    QRectF bleed;        // the trim grown by the bleed on every side; the trim without one
    QList<Layer> layers; // the lowest first
    QString title;       // "Satzspiegel 148 × 210 mm"
    QString caption;     // the page, its construction, binding correction and line grid
    QString legend;      // what the grid-fit layer's ring and line mean; empty without them

    // The caption and the legend: what a sheet without a slug says in its document's
    // description instead.
    QString description() const;
};

// A drawing's pixels as a PDF viewer shows its file on white paper: `width` × `height`, rows
// of `stride` bytes, each pixel a native-endian 0xAARRGGBB with premultiplied alpha.
struct RenderedDrawing
{
    QByteArray pixels; // empty where nothing was drawn
    int width = 0, height = 0, stride = 0;
};

struct DrawingRequest
{
    bool spread = false;           // both pages of a spread instead of the right-hand page
    bool marks = false;            // a slug around the trim with crop marks at its corners
    double bleed = 0;              // millimetres beyond the trim on every side
    QChar decimalSeparator = u'.'; // for the margin labels
    RunningLines runningLines;     // a running head and a page number drawn where they stand
    bool text = false;             // every baseline set with text, as on a proof
};

// The slug without a bleed wider than a crop mark's gap; a wider bleed widens it by as much.
inline constexpr double kSlug = 10;
// Crop marks stay this far off the trim, or off a wider bleed's edge, and reach to the sheet's
// edge.
inline constexpr double kMarkGap = 3;
inline constexpr double kMarkLength = kSlug - kMarkGap;
inline constexpr double markGap(double bleed)
{
    return bleed > kMarkGap ? bleed : kMarkGap;
}
// What a drawing holds at most, so that every writer draws it in bounded time and memory and
// every viewer opens it. A line per baseline of a line grid, up to this many.
inline constexpr qint64 kMostBaselines = 10000;
// A sheet's side, in millimetres: 14,400 pt, the largest page a PDF viewer shows without a user
// unit. It keeps every coordinate far inside cairo's 24.8 fixed point too: beyond 2^23 pt
// (some 2960 m) its coordinates wrap, and finishing the PDF recursed until memory ran out.
inline constexpr double kLargestSheetSide = 5080;
// The shapes drawn, each character of a set line counted as one: a proof at 10 pt on the largest
// sheet stays below.
inline constexpr qint64 kMostShapes = 8000000;

// A calculation no drawing can hold.
class UndrawablePage : public Failure
{
public:
    using Failure::Failure;
};

// Throws UndrawablePage for a line grid of more lines, a sheet larger or more shapes than a
// drawing holds, before any is made.
void requireDrawable(const PageCalculation &calculation, const DrawingRequest &request);

// Throws UndrawablePage as requireDrawable() does.
PageDrawing describePage(const PageCalculation &calculation, const DrawingRequest &request);

// The parts of a line or an arc that lie within `area`; none when nothing does.
QList<QLineF> clipped(const QLineF &line, const QRectF &area);
QList<Arc> clipped(const Arc &arc, const QRectF &area);

} // namespace Geometry
