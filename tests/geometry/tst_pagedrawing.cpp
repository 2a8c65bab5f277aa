// The page's drawing as its writers receive it: the construction's lines are the ones its
// points lie on, nothing leaves the page, the left page mirrors the right, the bleed surrounds
// the trim, the slug holds the crop marks outside it, and the labels carry the separator they
// are given.

#include <QTest>

#include "DivConstruction.h"
#include "PageDrawing.h"
#include "TestSupport.h"

#include <cmath>

using namespace Geometry;
using namespace Qt::StringLiterals;

// These declarations let the types serve as columns of a test table, whose values are stored by
// meta-type. The macro specialises a Qt template and therefore has to stand outside any namespace,
// with the type names written in full.
Q_DECLARE_METATYPE(Geometry::Arc)
Q_DECLARE_METATYPE(Geometry::PageCalculation)
Q_DECLARE_METATYPE(Geometry::DrawingRequest)
Q_DECLARE_METATYPE(Geometry::RunningLines)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Allowance for the rounding left when long double results are narrowed to double and run through
// geometry. The helpers below use it as a strict upper bound for distances and as a widening of
// areas.
constexpr double kClose = 1e-6; // millimetres

// Sizes are passed as text, as a user would type them, so "148,5" is possible too. The DIV number
// and the line grid stay unset; book below is the helper that takes them.
PageCalculation page(const QString &width, const QString &height, Construction construction,
                     long double binding = 0)
{
    return calculatePage({width, height, 0, construction, binding});
}

// Sets the three properties that decide the size of the sheet and leaves the remaining ones at
// their defaults.
DrawingRequest sheetRequest(bool spread, bool marks, double bleed)
{
    DrawingRequest r;
    r.spread = spread;
    r.marks = marks;
    r.bleed = bleed;
    return r;
}

// The pointer leads into the layers of d and is valid only as long as that drawing lives. Passing
// a temporary drawing works where the result is used up within the same expression. A null result
// means that the drawing has no layer of this id, which several tests expect.
const Layer *layerNamed(const PageDrawing &d, const QString &id)
{
    for (const Layer &layer : d.layers)
        if (layer.id == id)
            return &layer;
    return nullptr;
}

// Copies the shapes of one type in drawing order and skips the others. A null layer gives an empty
// list, so callers can pass the result of layerNamed directly and check counts instead of
// pointers.
template <typename T> QList<T> shapesOf(const Layer *layer)
{
    QList<T> found;
    if (layer)
        for (const Shape &s : layer->shapes)
            if (const T *t = std::get_if<T>(&s))
                found += *t;
    return found;
}

bool near(QPointF a, QPointF b, double tolerance = kClose)
{
    return QLineF(a, b).length() < tolerance;
}

// Projects p onto the line and limits the position t to the segment, so that points beyond an end
// are measured to that end. For the segment (0,0)–(10,0), the point (3,4) gives t = 0.3 and
// distance 4, while (13,4) gives 1.3, limited to 1, and distance 5. The segment needs a length
// above zero, since its square is the divisor.
double distanceToSegment(QPointF p, const QLineF &l)
{
    const QPointF d = l.p2() - l.p1();
    const double t =
        std::clamp(QPointF::dotProduct(p - l.p1(), d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    return QLineF(p, l.p1() + t * d).length();
}

// Tests the radius first and then whether the direction of p lies within the sweep, which may run
// either way. The angle is raised by full turns and never lowered, so the arc's lower end must not
// lie below -180 degrees. For an arc from 262 to 278 degrees, a point straight below the centre
// gives -90, becomes 270 and is on it.
bool onArc(QPointF p, const Arc &a)
{
    if (std::abs(QLineF(a.centre, p).length() - a.radius) > kClose)
        return false;
    // y runs downwards, angles count counter-clockwise as seen.
    double angle = std::atan2(a.centre.y() - p.y(), p.x() - a.centre.x()) * 180 / M_PI;
    const double low = std::min(a.startAngle, a.startAngle + a.spanAngle);
    // The small slack keeps a point at the very start of the sweep from being pushed a full turn
    // onwards when rounding puts it a trace below the lower end.
    while (angle < low - 1e-9)
        angle += 360;
    return angle <= std::max(a.startAngle, a.startAngle + a.spanAngle) + 1e-9;
}

// Points on the edge count as inside, even when rounding has put them up to kClose beyond it.
bool within(const QRectF &area, QPointF p)
{
    return area.adjusted(-kClose, -kClose, kClose, kClose).contains(p);
}

// Maps x to 2 · spine − x: with the spine at 148, an x of 100 becomes 196. The ends keep their
// order, so a line running left to right comes out running right to left; sameLine therefore
// accepts both directions.
QLineF mirrored(const QLineF &l, double spine)
{
    return {2 * spine - l.x1(), l.y1(), 2 * spine - l.x2(), l.y2()};
}

bool sameLine(const QLineF &a, const QLineF &b)
{
    return (near(a.p1(), b.p1()) && near(a.p2(), b.p2())) ||
           (near(a.p1(), b.p2()) && near(a.p2(), b.p1()));
}

// Like page, but with a DIV number and a line grid. The leading comes in points of 1/72 inch and
// is converted to millimetres, so 13 pt give about 4.586 mm; 0 or less means no grid. Construction
// A is passed in every case, but where div is set the tests expect the DIV division to decide.
PageCalculation book(const QString &width, const QString &height, long double binding,
                     std::optional<int> div, long double leadingPoints)
{
    std::optional<LineGrid> grid;
    if (leadingPoints > 0) {
        const long double leading = leadingPoints * 25.4L / 72;
        grid = LineGrid{leading, defaultFontSize(leading)};
    }
    return calculatePage({width, height, 0, Construction::A, binding, div, grid});
}

// The slug that comes with the marks is what gives caption and legend a place on the sheet, so
// tests about labels start from this request.
DrawingRequest spreadWithMarks()
{
    DrawingRequest request;
    request.spread = request.marks = true;
    return request;
}

// The lines a shape strokes, for what may not cross a label: an arc by short chords.
QList<QLineF> strokes(const Shape &shape)
{
    if (const auto *l = std::get_if<QLineF>(&shape))
        return {*l};
    if (const auto *r = std::get_if<QRectF>(&shape))
        return {QLineF(r->topLeft(), r->topRight()), QLineF(r->topRight(), r->bottomRight()),
                QLineF(r->bottomRight(), r->bottomLeft()), QLineF(r->bottomLeft(), r->topLeft())};
    // 64 chords follow the arc closely: over a full circle each one spans 5.625 degrees. For
    // shapes without strokes, such as labels and dots, the list stays empty.
    QList<QLineF> chords;
    if (const auto *a = std::get_if<Arc>(&shape))
        for (int i = 0; i < 64; ++i)
            chords += QLineF(a->pointAt(a->startAngle + a->spanAngle * i / 64),
                             a->pointAt(a->startAngle + a->spanAngle * (i + 1) / 64));
    return chords;
}

} // namespace

// The tests share one path: a calculation from page or book goes to describePage with a
// DrawingRequest, and the layers of the resulting PageDrawing are looked up by id and sorted by
// shape type. The ids and, in places, the order of the shapes are thus part of what is checked; a
// renamed layer looks like a missing one.
class TestPageDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipsLines_data();
    void clipsLines();
    void clipsArcs_data();
    void clipsArcs();
    void constructionPointsLieOnItsLines_data();
    void constructionPointsLieOnItsLines();
    void leftPageMirrorsTheRight_data();
    void leftPageMirrorsTheRight();
    void slugHoldsTheCropMarks_data();
    void slugHoldsTheCropMarks();
    void bleedSurroundsTheTrim_data();
    void bleedSurroundsTheTrim();
    void labelsTakeTheGivenSeparator_data();
    void labelsTakeTheGivenSeparator();
    void baselinesFollowTheLineGrid();
    void divCornersLieOnTheDiagonals_data();
    void divCornersLieOnTheDiagonals();
    void noLineCrossesALabel_data();
    void noLineCrossesALabel();
    void runningLinesStandOnTheirBaselines_data();
    void runningLinesStandOnTheirBaselines();
    void captionNamesThePage_data();
    void captionNamesThePage();
    void bindingStripLiesAtTheSpine_data();
    void bindingStripLiesAtTheSpine();
    void divStripesCutThePage_data();
    void divStripesCutThePage();
    void gridMoveShowsBothEdges_data();
    void gridMoveShowsBothEdges();
    void sheetStaysWithinTheLargest_data();
    void sheetStaysWithinTheLargest();
    void proofTextCountsAgainstTheShapes();
};

void TestPageDrawing::clipsLines_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QList<QLineF>>("expected");

    QTest::addRow("inside") << QLineF(1, 1, 9, 19) << QList<QLineF>{QLineF(1, 1, 9, 19)};
    QTest::addRow("through one edge")
        << QLineF(5, 10, 15, 10) << QList<QLineF>{QLineF(5, 10, 10, 10)};
    // The line follows y = x + 10. It enters the 10 × 20 area at (0,10) and leaves it exactly at
    // the corner (10,20), so a corner has to work as an end point.
    QTest::addRow("through two edges")
        << QLineF(-10, 0, 20, 30) << QList<QLineF>{QLineF(0, 10, 10, 20)};
    QTest::addRow("outside") << QLineF(11, 0, 20, 20) << QList<QLineF>{};
    // The line shares the single point (10,0) with the area. That has to give no piece at all
    // rather than one of length zero.
    QTest::addRow("touching a corner only") << QLineF(10, 0, 20, -10) << QList<QLineF>{};
}

// The area is 10 × 20 at the origin.
void TestPageDrawing::clipsLines()
{
    QFETCH(QLineF, line);
    QFETCH(QList<QLineF>, expected);

    const QList<QLineF> pieces = clipped(line, QRectF(0, 0, 10, 20));
    // The counts are compared first because the loop uses the same index for both lists. The ends
    // are compared in order, so a clipped line also has to keep its direction.
    QCOMPARE(pieces.size(), expected.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        QVERIFY2(near(pieces[i].p1(), expected[i].p1()) && near(pieces[i].p2(), expected[i].p2()),
                 qPrintable(u"%1,%2 – %3,%4"_s.arg(pieces[i].x1())
                                .arg(pieces[i].y1())
                                .arg(pieces[i].x2())
                                .arg(pieces[i].y2())));
}

void TestPageDrawing::clipsArcs_data()
{
    QTest::addColumn<Arc>("arc");
    QTest::addColumn<QList<QPointF>>("ends"); // of each piece, in the arc's direction

    // About the bottom-left corner (0, 20) of the 10 × 20 area, clockwise from the top edge.
    QTest::addRow("inside") << Arc{{0, 20}, 8, 90, -90} << QList<QPointF>{{0, 12}, {8, 20}};
    // With radius 20 the arc starts at the top left corner and meets the right side x = 10 at a
    // height of √(400 − 100) ≈ 17.32 above its centre, that is at y ≈ 2.68.
    QTest::addRow("out through the side")
        << Arc{{0, 20}, 20, 90, -90} << QList<QPointF>{{0, 0}, {10, 20 - std::sqrt(300.0)}};
    // The corner farthest from the centre, (10,0), is about 22.4 away. A radius of 30 passes
    // outside all of the area, although the centre is one of its corners.
    QTest::addRow("outside") << Arc{{0, 20}, 30, 90, -90} << QList<QPointF>{};
    // Counter-clockwise about a point above the area: out through the bottom and back in.
    const Arc under{{5, -5}, 25.2, 262, 16};
    // The bottom edge is 25 below the centre, so half the chord is √(635.04 − 625) ≈ 3.17, and the
    // arc leaves at x ≈ 1.83 and returns at x ≈ 8.17.
    const double half = std::sqrt(25.2 * 25.2 - 25 * 25); // of the chord along the bottom
    QTest::addRow("out and back in")
        << under
        << QList<QPointF>{under.pointAt(262), {5 - half, 20}, {5 + half, 20}, under.pointAt(278)};
}

void TestPageDrawing::clipsArcs()
{
    QFETCH(Arc, arc);
    QFETCH(QList<QPointF>, ends);

    const QList<Arc> pieces = clipped(arc, QRectF(0, 0, 10, 20));
    QCOMPARE(pieces.size() * 2, ends.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Arc &a = pieces[i];
        QCOMPARE(a.centre, arc.centre);
        // The product is positive only if both spans have the same sign and neither is zero. A
        // piece must not turn against its arc, since its ends are compared in sweep order below.
        QVERIFY(a.spanAngle * arc.spanAngle > 0);
        QVERIFY(near(a.pointAt(a.startAngle), ends[2 * i]));
        QVERIFY(near(a.pointAt(a.startAngle + a.spanAngle), ends[2 * i + 1]));
    }
}

// Covers the three constructions in upright format, with and without a binding, and the nine-part
// one in landscape as well, where the diagonals are flatter.
void TestPageDrawing::constructionPointsLieOnItsLines_data()
{
    QTest::addColumn<PageCalculation>("calculation");

    using C = Construction;
    QTest::addRow("A4 nine-part") << page(u"210"_s, u"297"_s, C::Paginor);
    QTest::addRow("A4 A") << page(u"210"_s, u"297"_s, C::A);
    QTest::addRow("A4 B") << page(u"210"_s, u"297"_s, C::B);
    QTest::addRow("landscape nine-part") << page(u"240"_s, u"170"_s, C::Paginor);
    QTest::addRow("nine-part, binding 12") << page(u"170"_s, u"240"_s, C::Paginor, 12);
    QTest::addRow("A, binding 12") << page(u"170"_s, u"240"_s, C::A, 12);
    QTest::addRow("B, binding 12") << page(u"170"_s, u"240"_s, C::B, 12);
}

// Each point the construction finds lies where two of its lines meet, and nothing is drawn
// beyond the part of the page the construction ran on (the binding stays clear).
void TestPageDrawing::constructionPointsLieOnItsLines()
{
    QFETCH(PageCalculation, calculation);

    // The default request gives a single right-hand page without slug, so sheet and page
    // coordinates agree and the binding lies along the left edge.
    const PageDrawing d = describePage(calculation, {});
    const Layer *construction = layerNamed(d, u"construction"_s);
    const QList<QLineF> lines = shapesOf<QLineF>(construction);
    const QList<Arc> arcs = shapesOf<Arc>(construction);
    const QList<Dot> dots = shapesOf<Dot>(construction);
    QCOMPARE(dots.size(), 1);
    for (const Dot &dot : dots) {
        // Counts the lines and arcs that pass through the dot; each comparison adds 1 or 0. One
        // alone would not fix the point, so at least two have to meet there.
        int through = 0;
        for (const QLineF &l : lines)
            through += distanceToSegment(dot.centre, l) < kClose;
        for (const Arc &a : arcs)
            through += onArc(dot.centre, a);
        QVERIFY2(
            through >= 2,
            qPrintable(
                u"%1 lines through %2,%3"_s.arg(through).arg(dot.centre.x()).arg(dot.centre.y())));
    }

    const double binding = double(calculation.request.binding);
    // The part of the page right of the binding. For a page 170 wide with a binding of 12 it runs
    // from x = 12 to 170.
    const QRectF visible(binding, 0, d.size.width() - binding, d.size.height());
    for (const QLineF &l : lines)
        QVERIFY(within(visible, l.p1()) && within(visible, l.p2()));
    for (const Arc &a : arcs) {
        // Nine points are tried on the arc, both ends included. The step is a power of two and
        // adds up without rounding, so the last pass uses exactly 1 and does not miss the far end.
        for (double step = 0; step <= 1; step += 0.125)
            QVERIFY(within(visible, a.pointAt(a.startAngle + step * a.spanAngle)));
    }
}

void TestPageDrawing::leftPageMirrorsTheRight_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<bool>("marks");

    QTest::addRow("A5 nine-part") << page(u"148"_s, u"210"_s, Construction::Paginor) << false;
    QTest::addRow("A with binding and marks")
        << page(u"170"_s, u"240"_s, Construction::A, 8) << true;
}

// On the left-hand page the outer margin comes first, on the right-hand one the inner margin,
// which is why the two type areas are measured from different edges and with different margins but
// must agree in size.
void TestPageDrawing::leftPageMirrorsTheRight()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(bool, marks);

    DrawingRequest spread;
    spread.spread = true;
    spread.marks = marks;
    const PageDrawing d = describePage(calculation, spread);
    const double width = double(calculation.shown.seitenbreite);
    const double slug = marks ? kSlug : 0;
    QCOMPARE(d.size,
             QSizeF(2 * width + 2 * slug, double(calculation.shown.seitenhoehe) + 2 * slug));
    // The spine is one page width in from the slug, in sheet coordinates. It serves as the mirror
    // axis and as the border between the two pages.
    const double spine = slug + width;

    const QList<QRectF> areas = shapesOf<QRectF>(layerNamed(d, u"type-area"_s));
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas[0].x(), slug + double(calculation.shown.aussen));
    QCOMPARE(areas[1].x(), spine + double(calculation.shown.innen));
    QCOMPARE(areas[0].size(), areas[1].size());

    QList<QLineF> left, right;
    // A line belongs to the side its centre lies on; this relies on the construction being drawn
    // separately on each page, with no line reaching across the spine.
    for (const QLineF &l : shapesOf<QLineF>(layerNamed(d, u"construction"_s)))
        (l.center().x() < spine ? left : right) += l;
    QCOMPARE(left.size(), right.size());
    // The lists may come in different orders, so a partner is searched for instead of compared by
    // index. The equal counts checked before make sure that the right page does not hold extra
    // lines.
    for (const QLineF &l : left)
        QVERIFY(std::any_of(right.begin(), right.end(),
                            [&](const QLineF &r) { return sameLine(mirrored(l, spine), r); }));
}

// Two marks at each of the four corners make 8. A spread has two more, above and below the spine.
void TestPageDrawing::slugHoldsTheCropMarks_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<int>("marks");
    QTest::addRow("page") << false << 8;
    QTest::addRow("spread, two more at the spine") << true << 10;
}

// Each mark continues a trim edge into the slug, off the trim by the gap and out to the
// sheet's edge.
void TestPageDrawing::slugHoldsTheCropMarks()
{
    QFETCH(bool, spread);
    QFETCH(int, marks);

    DrawingRequest request;
    request.spread = spread;
    request.marks = true;
    const PageDrawing d = describePage(page(u"210"_s, u"297"_s, Construction::Paginor), request);
    // The slug takes 10 mm on every side, so an A4 page gives a sheet of 230 × 317 and an A4
    // spread one of 440 × 317.
    QCOMPARE(d.trim, QRectF(10, 10, spread ? 420 : 210, 297));
    QCOMPARE(d.size, QSizeF(d.trim.width() + 20, 317));
    const QList<QLineF> lines = shapesOf<QLineF>(layerNamed(d, u"marks"_s));
    QCOMPARE(lines.size(), marks);
    const QRectF sheet(QPointF(0, 0), d.size);
    for (const QLineF &l : lines) {
        // The slug of 10 mm less the gap of 3 mm to the trim leaves 7 mm for the mark.
        QCOMPARE(l.length(), 7.0);
        const bool across = l.dy() == 0;
        const double along = across ? l.y1() : l.x1();
        // A horizontal mark continues the top or bottom edge, an upright one the left or right
        // edge or, through the centre of the trim, the spine of a spread.
        const QList<double> edges =
            across ? QList<double>{d.trim.top(), d.trim.bottom()}
                   : QList<double>{d.trim.left(), d.trim.center().x(), d.trim.right()};
        QVERIFY(edges.contains(along));
        // The middle of a mark is 3 + 3.5 = 6.5 mm off the trim and thus outside a trim widened by
        // the gap of 3 mm.
        QVERIFY(!d.trim.adjusted(-3, -3, 3, 3).contains(l.center()));
        // Marks are drawn outwards, so the second point is the one at the sheet's edge. Its
        // distance to the nearer of the two opposite edges has to be zero.
        const QPointF outer = l.p2();
        QVERIFY(qFuzzyIsNull(across ? std::min(outer.x(), sheet.right() - outer.x())
                                    : std::min(outer.y(), sheet.bottom() - outer.y())));
    }
    QVERIFY(
        !layerNamed(describePage(page(u"210"_s, u"297"_s, Construction::Paginor), {}), u"marks"_s));
}

// Without marks the bleed alone widens the sheet, by twice its width. With marks, a bleed of up to
// 3 mm fits into the gap and changes nothing. A wider one adds its excess to the slug: 5 mm give
// 10 + (5 − 3) = 12 on each side, so a trim of 240 × 190 lies on a sheet of 264 × 214.
void TestPageDrawing::bleedSurroundsTheTrim_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<DrawingRequest>("request");
    QTest::addColumn<QRectF>("trim");
    QTest::addColumn<QSizeF>("sheet");

    const PageCalculation a5 = page(u"148"_s, u"210"_s, Construction::Paginor);
    const PageCalculation small = page(u"120"_s, u"190"_s, Construction::B);
    // Without marks the sheet ends at the bleed.
    QTest::addRow("A5") << a5 << sheetRequest(false, false, 0) << QRectF(0, 0, 148, 210)
                        << QSizeF(148, 210);
    QTest::addRow("A5, bleed 3") << a5 << sheetRequest(false, false, 3) << QRectF(3, 3, 148, 210)
                                 << QSizeF(154, 216);
    QTest::addRow("A5, marks") << a5 << sheetRequest(false, true, 0) << QRectF(10, 10, 148, 210)
                               << QSizeF(168, 230);
    // The same trim and sheet as in the row before without bleed: the 3 mm use up the gap between
    // trim and marks exactly.
    QTest::addRow("A5, marks, bleed 3")
        << a5 << sheetRequest(false, true, 3) << QRectF(10, 10, 148, 210) << QSizeF(168, 230);
    QTest::addRow("A5 spread") << a5 << sheetRequest(true, false, 0) << QRectF(0, 0, 296, 210)
                               << QSizeF(296, 210);
    QTest::addRow("A5 spread, bleed 3")
        << a5 << sheetRequest(true, false, 3) << QRectF(3, 3, 296, 210) << QSizeF(302, 216);
    QTest::addRow("A5 spread, marks")
        << a5 << sheetRequest(true, true, 0) << QRectF(10, 10, 296, 210) << QSizeF(316, 230);
    QTest::addRow("A5 spread, marks, bleed 3")
        << a5 << sheetRequest(true, true, 3) << QRectF(10, 10, 296, 210) << QSizeF(316, 230);
    QTest::addRow("120 x 190") << small << sheetRequest(false, false, 0) << QRectF(0, 0, 120, 190)
                               << QSizeF(120, 190);
    QTest::addRow("120 x 190, bleed 3")
        << small << sheetRequest(false, false, 3) << QRectF(3, 3, 120, 190) << QSizeF(126, 196);
    QTest::addRow("120 x 190, marks")
        << small << sheetRequest(false, true, 0) << QRectF(10, 10, 120, 190) << QSizeF(140, 210);
    QTest::addRow("120 x 190, marks, bleed 3")
        << small << sheetRequest(false, true, 3) << QRectF(10, 10, 120, 190) << QSizeF(140, 210);
    // A bleed wider than the marks' gap pushes the marks and the sheet's edge out by as much.
    QTest::addRow("120 x 190 spread, marks, bleed 5")
        << small << sheetRequest(true, true, 5) << QRectF(12, 12, 240, 190) << QSizeF(264, 214);
}

// The page stays at true size inside the bleed, whose edge its own layer draws; no crop mark
// reaches into the bleed, and each still ends at the sheet's edge.
void TestPageDrawing::bleedSurroundsTheTrim()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(DrawingRequest, request);
    QFETCH(QRectF, trim);
    QFETCH(QSizeF, sheet);

    const PageDrawing d = describePage(calculation, request);
    QCOMPARE(d.trim, trim);
    QCOMPARE(d.size, sheet);
    const double bleed = request.bleed;
    // With a bleed of 0 this rectangle is the trim itself, so the checks further down need no case
    // of their own for drawings without one.
    QCOMPARE(d.bleed, trim.adjusted(-bleed, -bleed, bleed, bleed));
    const QList<QRectF> pages = shapesOf<QRectF>(layerNamed(d, u"page"_s));
    QCOMPARE(pages.size(), request.spread ? 2 : 1);
    for (const QRectF &p : pages)
        QCOMPARE(p.size(), QSizeF(double(calculation.shown.seitenbreite),
                                  double(calculation.shown.seitenhoehe)));

    const Layer *edge = layerNamed(d, u"bleed"_s);
    // The layer has to be missing altogether without a bleed, not just empty, and its label is the
    // name the layer is shown by.
    QCOMPARE(edge != nullptr, bleed > 0);
    if (edge) {
        QCOMPARE(edge->label, u"Beschnitt"_s);
        QCOMPARE(shapesOf<QRectF>(edge), QList<QRectF>{d.bleed});
    }

    const QRectF sheetArea(QPointF(0, 0), d.size);
    // Drawn in a little, because a mark may start exactly on the edge of the bleed, as it does
    // with a bleed of 3 mm; contains would count the edge as inside.
    const QRectF insideTheBleed = d.bleed.adjusted(kClose, kClose, -kClose, -kClose);
    const QList<QLineF> marks = shapesOf<QLineF>(layerNamed(d, u"marks"_s));
    QCOMPARE(marks.isEmpty(), !request.marks);
    for (const QLineF &l : marks) {
        QVERIFY2(!insideTheBleed.contains(l.p1()) && !insideTheBleed.contains(l.p2()),
                 qPrintable(u"%1 %2 – %3 %4"_s.arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2())));
        const QPointF outer = l.p2();
        QVERIFY(qFuzzyIsNull(l.dy() == 0 ? std::min(outer.x(), sheetArea.right() - outer.x())
                                         : std::min(outer.y(), sheetArea.bottom() - outer.y())));
    }
    // The caption stands in the slug, outside the bleed; without one the sheet holds none.
    const QList<Label> captions = shapesOf<Label>(layerNamed(d, u"caption"_s));
    QCOMPARE(captions.size(), request.marks ? 1 : 0);
    for (const Label &caption : captions) {
        QVERIFY(!caption.ground.intersects(d.bleed));
        QVERIFY(sheetArea.contains(caption.ground));
    }
}

// The nine-part construction gives a ninth of the height above and two below, a ninth of the width
// inside and two outside. For A4 that is 33 and 66, 23.33 and 46.67. The order top, inner, bottom,
// outer is part of the expectation.
void TestPageDrawing::labelsTakeTheGivenSeparator_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("labels");
    QTest::addRow("comma") << QChar(u',')
                           << QStringList{u"Oben: 33,00 mm"_s, u"Innen: 23,33 mm"_s,
                                          u"Unten: 66,00 mm"_s, u"Außen: 46,67 mm"_s};
    QTest::addRow("point") << QChar(u'.')
                           << QStringList{u"Oben: 33.00 mm"_s, u"Innen: 23.33 mm"_s,
                                          u"Unten: 66.00 mm"_s, u"Außen: 46.67 mm"_s};
}

// Each label stands in the middle of its margin, the side margins' labels read upwards.
void TestPageDrawing::labelsTakeTheGivenSeparator()
{
    QFETCH(QChar, separator);
    QFETCH(QStringList, labels);

    DrawingRequest request;
    request.decimalSeparator = separator;
    const PageDrawing d = describePage(page(u"210"_s, u"297"_s, Construction::Paginor), request);
    const QList<Label> found = shapesOf<Label>(layerNamed(d, u"dimensions"_s));
    QStringList texts;
    for (const Label &l : found)
        texts += l.text;
    // Comparing the texts first also makes sure that there are exactly four labels, which the
    // indices below rely on.
    QCOMPARE(texts, labels);
    QCOMPARE(found[0].rotation, 0.0);
    QVERIFY(found[0].anchor.y() > 0 && found[0].anchor.y() < 33);
    // The inner margin's label on a right-hand page lies left of the type area. The limits that
    // follow are the margins' edges: 297 − 66 = 231 for the bottom one and 210 − 46.67 = 163.33
    // for the outer one.
    QCOMPARE(found[1].rotation, 90.0);
    QVERIFY(found[1].anchor.x() > 0 && found[1].anchor.x() < 23.33);
    QVERIFY(found[2].anchor.y() > 231 && found[2].anchor.y() < 297);
    QVERIFY(found[3].anchor.x() > 163.33 && found[3].anchor.x() < 210);
}

// One line per line of the grid across the type area: the first a font size below its top,
// each further one a leading lower; none without a grid, and a grid of more lines than a
// drawing holds is refused.
void TestPageDrawing::baselinesFollowTheLineGrid()
{
    QVERIFY(!layerNamed(describePage(page(u"148"_s, u"210"_s, Construction::Paginor), {}),
                        u"baselines"_s));

    PageRequest request{u"148"_s, u"210"_s, 0, Construction::Paginor, 0};
    // Leading 4.2 and font size 3.5: the first baseline lies 3.5 below the top of the type area,
    // the second 7.7, the third 11.9.
    request.grid = LineGrid{4.2L, 3.5L};
    const PageCalculation c = calculatePage(request);
    const TypeArea &t = c.shown;
    const QList<QLineF> lines = shapesOf<QLineF>(layerNamed(describePage(c, {}), u"baselines"_s));
    // The number of lines drawn has to be the one the calculation reports; the cast brings both
    // sides of the comparison to the same type.
    QCOMPARE(qint64(lines.size()), *c.lines);
    const double left = double(t.innen), right = double(t.innen + t.satzspiegelbreite);
    QCOMPARE(lines.first(), QLineF(left, double(t.oben) + 3.5, right, double(t.oben) + 3.5));
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY(std::abs(lines[i].y1() - lines[i - 1].y1() - 4.2) < kClose);
    QVERIFY(lines.last().y1() <= double(t.oben + t.satzspiegelhoehe));

    // The nine-part type area takes two thirds of the 210 mm, so a leading of a hundredth of a
    // millimetre means around 14,000 lines.
    request.grid = LineGrid{0.01L, 0.01L};
    QVERIFY_THROWS_EXCEPTION(UndrawablePage, describePage(calculatePage(request), {}));
}

void TestPageDrawing::divCornersLieOnTheDiagonals_data()
{
    QTest::addColumn<int>("div");
    QTest::addColumn<int>("binding");
    QTest::addRow("DIV 6") << 6 << 0;
    QTest::addRow("DIV 9") << 9 << 0;
    QTest::addRow("DIV 12, binding 8") << 12 << 8;
}

// The DIV family draws the page's and the spread's diagonals alone: its type area's inner
// top and outer bottom corners lie on the page diagonal, the outer top one on the spread's.
void TestPageDrawing::divCornersLieOnTheDiagonals()
{
    QFETCH(int, div);
    QFETCH(int, binding);

    // The binding comes from the table as an int. Inside braces the conversion to long double
    // would be a narrowing one and would not compile without the cast.
    PageRequest request{u"170"_s, u"240"_s, 0, Construction::Paginor, (long double)binding};
    request.div = div;
    const PageCalculation c = calculatePage(request);
    const PageDrawing d = describePage(c, {});
    const Layer *construction = layerNamed(d, u"construction"_s);
    // The dot marks the point that the other constructions find. A DIV page is divided evenly and
    // has no such point, so its layer holds three lines and nothing else.
    QVERIFY(shapesOf<Dot>(construction).isEmpty());
    const QList<QLineF> lines = shapesOf<QLineF>(construction);
    QCOMPARE(lines.size(), 3);
    const TypeArea &t = c.constructed;
    const double outer = double(t.seitenbreite - t.aussen);
    // The loop takes the inner top, the outer bottom and the outer top corner, in this order, and
    // asks for some line through each; which of the three lines it is does not matter.
    for (const QPointF corner :
         {QPointF(double(t.innen), double(t.oben)), QPointF(outer, double(t.seitenhoehe - t.unten)),
          QPointF(outer, double(t.oben))})
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QLineF &l) {
            return distanceToSegment(corner, l) < kClose;
        }));
}

// Each label stands on a white ground that nothing drawn after it crosses: the lines drawn
// before are covered, so no line runs through the text.
void TestPageDrawing::noLineCrossesALabel_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<DrawingRequest>("request");

    QTest::addRow("A4") << page(u"210"_s, u"297"_s, Construction::Paginor) << DrawingRequest{};
    QTest::addRow("A5 spread") << page(u"148"_s, u"210"_s, Construction::B) << spreadWithMarks();
    QTest::addRow("120 x 190, 13 pt")
        << book(u"120"_s, u"190"_s, 0, std::nullopt, 13) << spreadWithMarks();
    QTest::addRow("A5, binding 8, 13 pt")
        << book(u"148"_s, u"210"_s, 8, std::nullopt, 13) << spreadWithMarks();
    QTest::addRow("DIV 9, binding 8") << book(u"170"_s, u"240"_s, 8, 9, 0) << spreadWithMarks();
    // book expects points, so 4.2 mm are given as 4.2 · 72 / 25.4 ≈ 11.9 pt and come out as 4.2 mm
    // again. The request that follows asks for a spread without marks, so there is no slug and no
    // caption.
    QTest::addRow("DIV 9, binding 8, 4,2 mm, no marks")
        << book(u"170"_s, u"240"_s, 8, 9, 4.2L * 72 / 25.4L)
        << DrawingRequest{true, false, 0, u',', {}};
    // 13 pt in millimetres, as book computes it. Twice that, about 9.17 mm, is the distance given
    // for the running head and the page number, whose labels have to stay clear of lines as well.
    const long double leading = 13 * 25.4L / 72;
    QTest::addRow("120 x 190, 13 pt, head and foot two lines off")
        << book(u"120"_s, u"190"_s, 0, std::nullopt, 13)
        << DrawingRequest{true, true, 0, u'.', {2 * leading, 2 * leading}};
}

void TestPageDrawing::noLineCrossesALabel()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(DrawingRequest, request);

    const PageDrawing d = describePage(calculation, request);
    // One list over all layers, in the order they are drawn. The position in it decides what
    // covers what, so changing the order of the layers can break this test without any shape
    // having moved.
    QList<Shape> drawn;
    for (const Layer &layer : d.layers)
        drawn += layer.shapes;
    // Counted so that the test cannot pass on a drawing without labels. The check at the end asks
    // for a minimum, four margins to a page plus the caption, because running lines and legends
    // add further labels.
    int labels = 0;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const auto *label = std::get_if<Label>(&drawn[i]);
        if (!label)
            continue;
        ++labels;
        QVERIFY2(label->ground.contains(label->anchor), qPrintable(label->text));
        // At least as long as the text at half a font size a character, and a size deep.
        const double along = std::max(label->ground.width(), label->ground.height());
        const double across = std::min(label->ground.width(), label->ground.height());
        // A label that reads upwards has a ground taller than wide, so length and depth are taken
        // as the larger and the smaller side. A text of 14 characters at size 3, for example,
        // needs at least 21 along and 3 across.
        QVERIFY(along >= label->text.size() * label->size / 2 && across >= label->size);
        // Shapes before the label are left out, since its ground covers them. Of the later ones,
        // every stroke is clipped to the ground, and a piece left over means that a line crosses
        // the text.
        for (qsizetype j = i + 1; j < drawn.size(); ++j)
            for (const QLineF &line : strokes(drawn[j]))
                QVERIFY2(clipped(line, label->ground).isEmpty(), qPrintable(label->text));
    }
    // The margins' labels, and the caption where a slug holds it.
    QVERIFY(labels >= (request.spread ? 8 : 4) + (request.marks ? 1 : 0));
}

// The running head stands towards the outer edge and the page number under the type area's
// middle, each on its baseline, on both pages of a spread.
void TestPageDrawing::runningLinesStandOnTheirBaselines_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<RunningLines>("lines");

    // The distances of head and foot are given in millimetres; here they are two lines of the 13
    // pt grid. An empty optional in the rows below leaves out the head or the foot.
    const long double leading = 13 * 25.4L / 72;
    QTest::addRow("120 x 190, 13 pt, two lines")
        << book(u"120"_s, u"190"_s, 0, std::nullopt, 13) << RunningLines{2 * leading, 2 * leading};
    QTest::addRow("A5, binding 8, foot only")
        << book(u"148"_s, u"210"_s, 8, std::nullopt, 12) << RunningLines{std::nullopt, 8.0L};
    QTest::addRow("A4 without a grid, head only")
        << page(u"210"_s, u"297"_s, Construction::Paginor) << RunningLines{12.0L, std::nullopt};
}

void TestPageDrawing::runningLinesStandOnTheirBaselines()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(RunningLines, lines);

    DrawingRequest request = spreadWithMarks();
    request.runningLines = lines;
    const PageDrawing d = describePage(calculation, request);
    const auto layer = std::find_if(d.layers.cbegin(), d.layers.cend(),
                                    [](const Layer &l) { return l.id == u"running-lines"_s; });
    QVERIFY(layer != d.layers.cend());
    const TypeArea &t = calculation.shown;
    const double width = double(t.seitenbreite);
    // The anchors are collected relative to the trim's top left corner, which removes the slug.
    // Their heights can then be compared directly with headBaseline and footBaseline, which know
    // nothing of the sheet.
    QList<QPointF> heads, folios;
    for (const Shape &shape : layer->shapes)
        if (const auto *label = std::get_if<Label>(&shape))
            (label->text == u"Kolumnentitel"_s ? heads : folios) +=
                label->anchor - d.trim.topLeft();
    // The counts also protect the loops below: where head or foot is not set, its list is empty
    // and the optional is not dereferenced.
    QCOMPARE(heads.size(), lines.head ? 2 : 0);
    QCOMPARE(folios.size(), lines.foot ? 2 : 0);
    // Relative to the trim the spine of the spread lies at one page width, so the distance from it
    // can be taken without regard to the side. The inner margin plus half the type area's width is
    // the middle of the type area on both pages.
    for (const QPointF &head : heads) {
        QCOMPARE(head.y(), double(headBaseline(calculation, *lines.head)));
        // Nearer the outer edge than the middle of the type area.
        const double fromSpine = std::abs(head.x() - width);
        QVERIFY(fromSpine > double(t.innen + t.satzspiegelbreite / 2));
    }
    for (const QPointF &folio : folios) {
        QCOMPARE(folio.y(), double(footBaseline(calculation, *lines.foot)));
        QCOMPARE(std::abs(folio.x() - width), double(t.innen + t.satzspiegelbreite / 2));
    }
}

void TestPageDrawing::captionNamesThePage_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");

    // The number of lines is taken from the calculation itself, so the caption is compared with
    // what was computed and not with a figure written down here.
    const PageCalculation a5 = book(u"148"_s, u"210"_s, 8, std::nullopt, 13);
    QTest::addRow("A5, A, binding 8, 13 pt")
        << a5 << QChar(u',') << u"Satzspiegel 148 × 210 mm"_s
        << u"148 × 210 mm · Konstruktion A · Bundzugabe 8 mm · 13 pt Zeilenabstand, %1 Zeilen"_s
               .arg(*a5.lines);
    QTest::addRow("A4, Paginor") << page(u"210"_s, u"297"_s, Construction::Paginor) << QChar(u'.')
                                 << u"Satzspiegel 210 × 297 mm"_s << u"210 × 297 mm · Paginor"_s;
    // A width with a fraction and a binding with a fraction show that the caption drops unneeded
    // zeros: 12,5 and not 12,50, and 210 without decimals.
    QTest::addRow("148,5 x 210, B, binding 12,5")
        << page(u"148,5"_s, u"210"_s, Construction::B, 12.5L) << QChar(u',')
        << u"Satzspiegel 148,5 × 210 mm"_s
        << u"148,5 × 210 mm · Konstruktion B · Bundzugabe 12,5 mm"_s;
    // Both leadings reach book in points, 13 and about 11.9. The caption is expected to name the
    // first in points and this one in millimetres, where it is the round number.
    const PageCalculation div = book(u"170"_s, u"240"_s, 0, 9, 4.2L * 72 / 25.4L);
    QTest::addRow("DIV 9, 4.2 mm")
        << div << QChar(u'.') << u"Satzspiegel 170 × 240 mm"_s
        << u"170 × 240 mm · DIV 9 · 4.2 mm Zeilenabstand, %1 Zeilen"_s.arg(*div.lines);
}

// Under the right-hand page in the slug; without one only in the drawing's description.
void TestPageDrawing::captionNamesThePage()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(QChar, separator);
    QFETCH(QString, title);
    QFETCH(QString, caption);

    // Title and caption text do not depend on the marks. What changes is where the caption can be
    // read: the description has it in both passes, the sheet only with a slug.
    for (const bool marks : {false, true}) {
        DrawingRequest request;
        request.marks = marks;
        request.decimalSeparator = separator;
        const PageDrawing d = describePage(calculation, request);
        QCOMPARE(d.title, title);
        QCOMPARE(d.caption, caption);
        QVERIFY(d.description().startsWith(caption));
        const QList<Label> labels = shapesOf<Label>(layerNamed(d, u"caption"_s));
        QCOMPARE(labels.size(), marks ? 1 : 0);
        // Without marks, and with no bleed asked for, the sheet is the trim itself and there is no
        // label to look at.
        if (!marks) {
            QCOMPARE(d.size, QSizeF(d.trim.size()));
            continue;
        }
        QCOMPARE(labels[0].text, caption);
        QVERIFY(labels[0].ground.top() > d.trim.bottom());
        QVERIFY(labels[0].anchor.y() < d.size.height());
        QCOMPARE(labels[0].anchor.x(), d.trim.center().x());
        QCOMPARE(d.trim.topLeft(), marks ? QPointF(kSlug, kSlug) : QPointF(0, 0));
    }
}

void TestPageDrawing::bindingStripLiesAtTheSpine_data()
{
    QTest::addColumn<long double>("binding");

    QTest::addRow("none") << 0.0L;
    QTest::addRow("8 mm") << 8.0L;
    QTest::addRow("12,5 mm") << 12.5L;
}

// A hatched strip as wide as the binding on the inner side of each page, hatches within it.
void TestPageDrawing::bindingStripLiesAtTheSpine()
{
    QFETCH(long double, binding);

    // On a spread the strips of both pages meet at the spine, so the pair can be checked around
    // the centre of the trim.
    const PageDrawing d =
        describePage(page(u"148"_s, u"210"_s, Construction::A, binding), spreadWithMarks());
    const Layer *layer = layerNamed(d, u"binding"_s);
    QCOMPARE(layer != nullptr, binding > 0);
    if (!layer)
        return;
    const QList<QRectF> strips = shapesOf<QRectF>(layer);
    const double spine = d.trim.center().x(), width = double(binding);
    QCOMPARE(strips.size(), 2);
    // The left page's strip ends at the spine and the right one's begins there. With a binding of
    // 8 they cover 8 mm to each side of it, over the full height of the trim.
    QCOMPARE(strips[0], QRectF(spine - width, d.trim.top(), width, d.trim.height()));
    QCOMPARE(strips[1], QRectF(spine, d.trim.top(), width, d.trim.height()));
    const QList<QLineF> hatches = shapesOf<QLineF>(layer);
    // A lower bound for the density over both strips: for a binding of 8 on a height of 210 it is
    // 52.5, so at least 53 hatches are needed; for 12.5 it is 33.6, so 34.
    QVERIFY(hatches.size() > 2 * d.trim.height() / width);
    for (const QLineF &h : hatches) {
        // The centre of a hatch decides which strip it belongs to; both its ends then have to lie
        // in that same strip, so a hatch may not run across the spine.
        const QRectF &strip = within(strips[0], h.center()) ? strips[0] : strips[1];
        QVERIFY(within(strip, h.p1()) && within(strip, h.p2()));
        // Hatches have to slant. An upright or level one could be taken for an edge of the strip.
        QVERIFY(h.dx() != 0 && h.dy() != 0);
    }
}

void TestPageDrawing::divStripesCutThePage_data()
{
    QTest::addColumn<std::optional<int>>("div");
    QTest::addColumn<long double>("binding");

    // An empty optional stands for a page without DIV. It is written out with its type because the
    // column holds std::optional<int> and a plain value would not match it.
    QTest::addRow("construction A") << std::optional<int>() << 0.0L;
    QTest::addRow("DIV 9, binding 8") << std::optional<int>(9) << 8.0L;
    QTest::addRow("DIV 12") << std::optional<int>(12) << 0.0L;
}

// Width less binding and height, each cut into DIV stripes, on the right-hand page.
void TestPageDrawing::divStripesCutThePage()
{
    QFETCH(std::optional<int>, div);
    QFETCH(long double, binding);

    const PageDrawing d = describePage(book(u"170"_s, u"240"_s, binding, div, 0), {});
    const Layer *layer = layerNamed(d, u"div-stripes"_s);
    QCOMPARE(layer != nullptr, div.has_value());
    if (!div)
        return;
    const int n = *div;
    // The binding is taken off before the width is divided. For DIV 9 and a binding of 8 that
    // leaves 162, so the stripes are 18 wide and their lines stand at 26, 44 and so on up to 152;
    // the height gives stripes of 240 / 9 ≈ 26.67.
    const double spine = double(binding), visible = 170 - spine;
    QList<double> across, down;
    for (const QLineF &l : shapesOf<QLineF>(layer)) {
        // A line counts as a cut only if it runs the whole way: from top to bottom, or from the
        // binding to the outer edge. One that stops short or runs into the binding ends in the
        // failure below.
        if (l.dx() == 0 && sameLine(l, QLineF(l.x1(), 0, l.x1(), 240)))
            across += l.x1();
        else if (l.dy() == 0 && sameLine(l, QLineF(spine, l.y1(), 170, l.y1())))
            down += l.y1();
        else
            QFAIL("a stripe line that cuts neither way across the page");
    }
    // n stripes need n − 1 cuts between them; the page's own edges are not drawn again here.
    QCOMPARE(across.size(), n - 1);
    QCOMPARE(down.size(), n - 1);
    // Sorted so that the comparison by index does not depend on the order in which the stripes
    // were drawn.
    std::sort(across.begin(), across.end());
    std::sort(down.begin(), down.end());
    for (int i = 1; i < n; ++i) {
        QVERIFY(std::abs(across[i - 1] - (spine + i * visible / n)) < kClose);
        QVERIFY(std::abs(down[i - 1] - i * 240.0 / n) < kClose);
    }
}

void TestPageDrawing::gridMoveShowsBothEdges_data()
{
    QTest::addColumn<PageCalculation>("calculation");
    QTest::addColumn<bool>("moved");

    QTest::addRow("120 x 190, 13 pt") << book(u"120"_s, u"190"_s, 0, std::nullopt, 13) << true;
    QTest::addRow("A5, binding 8, 13 pt") << book(u"148"_s, u"210"_s, 8, std::nullopt, 13) << true;
    QTest::addRow("DIV 9, 4,2 mm") << book(u"170"_s, u"240"_s, 0, 9, 4.2L * 72 / 25.4L) << true;
    // Without a grid there is nothing to fit, so the layer, the legend and its sentence in the
    // description all have to be missing.
    QTest::addRow("no grid") << book(u"120"_s, u"190"_s, 0, std::nullopt, 0) << false;
}

// The construction's own corner as a ring, the fitted bottom edge as a line, and a legend
// saying which is which: in the slug, or else in the drawing's description.
void TestPageDrawing::gridMoveShowsBothEdges()
{
    QFETCH(PageCalculation, calculation);
    QFETCH(bool, moved);

    DrawingRequest withMarks;
    withMarks.marks = true;
    // The same page without a slug. The legend's text exists here too, but it appears in the
    // description and not as a label; it is compared further down with the label on the sheet that
    // has one.
    const PageDrawing bare = describePage(calculation, {});
    QCOMPARE(bare.legend.isEmpty(), !moved);
    QCOMPARE(bare.description().contains(u"○ Ecke der Konstruktion"_s), moved);
    const Layer *bareLayer = layerNamed(bare, u"grid-fit"_s);
    QVERIFY(!bareLayer || shapesOf<Label>(bareLayer).isEmpty());

    const PageDrawing d = describePage(calculation, withMarks);
    const Layer *layer = layerNamed(d, u"grid-fit"_s);
    QCOMPARE(layer != nullptr, moved);
    if (!layer)
        return;
    const TypeArea &t = calculation.shown;
    // The calculation gives the type area relative to the page. Moving it by the trim's corner
    // puts it into sheet coordinates, in which the shapes are drawn.
    const QRectF area = QRectF(double(t.innen), double(t.oben), double(t.satzspiegelbreite),
                               double(t.satzspiegelhoehe))
                            .translated(d.trim.topLeft());
    const QList<Arc> rings = shapesOf<Arc>(layer);
    QCOMPARE(rings.size(), 1);
    QCOMPARE(std::abs(rings[0].spanAngle), 360.0);
    QVERIFY(std::abs(rings[0].centre.x() - area.right()) < 0.01);
    // The construction ran on the page without its binding, so the height before fitting is
    // computed again from that width, by DIV or by the construction, whichever the request holds.
    const long double visible = t.seitenbreite - calculation.request.binding;
    const PageRequest &r = calculation.request;
    const double ownHeight =
        double((r.div ? computeDivTypeArea(visible, t.seitenhoehe, *r.div)
                      : computeTypeArea(visible, t.seitenhoehe, r.construction))
                   .satzspiegelhoehe);
    // The ring's height is measured from the top of the fitted area, so this also expects that
    // fitting leaves the top edge where it was and moves the bottom one.
    QVERIFY(std::abs(rings[0].centre.y() - (area.top() + ownHeight)) < 0.01);
    // The two edges have to differ by at least a hundredth of a millimetre; otherwise ring and
    // line would mark the same place and the legend would explain a move that did not happen.
    QVERIFY(std::abs(rings[0].centre.y() - area.bottom()) >= 0.01);
    const QList<QLineF> edges = shapesOf<QLineF>(layer);
    QCOMPARE(edges.size(), 1);
    QVERIFY(sameLine(edges[0], QLineF(area.bottomLeft(), area.bottomRight())));
    const QList<Label> legend = shapesOf<Label>(layer);
    QCOMPARE(legend.size(), 1);
    QCOMPARE(legend[0].text, bare.legend);
    QVERIFY(legend[0].text.contains(u"— an das Zeilenraster angepasst"_s));
    // The legend stands in the slug above the page, while the caption has its place below, so the
    // two do not meet.
    QVERIFY(legend[0].ground.bottom() < d.bleed.top());
}

// 5080 mm are 200 inches. The rows reach that side by different routes: 2 · 2540 for a spread,
// 5060 + 2 · 10 for the slug and 5060 + 2 · 10 for a bleed of 10. The last row is far beyond:
// 6,000,000 mm are about 17 million points, twice the 2^23 named there.
void TestPageDrawing::sheetStaysWithinTheLargest_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<DrawingRequest>("request");
    QTest::addColumn<bool>("drawable");

    // Each sheet at 5080 mm beside one a millimetre larger: the spread, the slug and the bleed
    // all count.
    QTest::addRow("page") << u"5080"_s << u"5080"_s << sheetRequest(false, false, 0) << true;
    QTest::addRow("a page a millimetre too tall")
        << u"5080"_s << u"5081"_s << sheetRequest(false, false, 0) << false;
    QTest::addRow("a page a millimetre too wide")
        << u"5081"_s << u"100"_s << sheetRequest(false, false, 0) << false;
    QTest::addRow("spread") << u"2540"_s << u"100"_s << sheetRequest(true, false, 0) << true;
    QTest::addRow("spread too wide")
        << u"2541"_s << u"100"_s << sheetRequest(true, false, 0) << false;
    QTest::addRow("slug") << u"5060"_s << u"100"_s << sheetRequest(false, true, 0) << true;
    QTest::addRow("slug too wide")
        << u"5061"_s << u"100"_s << sheetRequest(false, true, 0) << false;
    QTest::addRow("bleed") << u"5060"_s << u"100"_s << sheetRequest(false, false, 10) << true;
    QTest::addRow("bleed too wide")
        << u"5061"_s << u"100"_s << sheetRequest(false, false, 10) << false;
    // Beyond 2^23 pt cairo's fixed-point coordinates wrap and it recurses.
    QTest::addRow("beyond cairo's coordinates")
        << u"3000000"_s << u"1059"_s << sheetRequest(true, false, 0) << false;
}

// A sheet larger than a PDF viewer shows is refused before any of its shapes is made.
void TestPageDrawing::sheetStaysWithinTheLargest()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(DrawingRequest, request);
    QFETCH(bool, drawable);

    // The binding of 5 is part of the page's width and does not widen the sheet, so the rows'
    // figures hold without it.
    const PageCalculation c = page(width, height, Construction::Paginor, 5);
    if (!drawable) {
        // Both ways have to refuse: requireDrawable, which a caller can ask without making a
        // drawing, and describePage, which must not depend on that having been done.
        QVERIFY_THROWS_EXCEPTION(UndrawablePage, requireDrawable(c, request));
        QVERIFY_THROWS_EXCEPTION(UndrawablePage, describePage(c, request));
        return;
    }
    requireDrawable(c, request);
    const QSizeF sheet = describePage(c, request).size;
    // Ties the numbers of the table to the constant: each drawable row has to reach the limit
    // exactly, so a changed limit shows up here even if nothing is refused.
    QCOMPARE(std::max(sheet.width(), sheet.height()), kLargestSheetSide);
}

// A proof sets characters on every baseline: the grid a plain drawing holds may be too fine for
// the text on it.
void TestPageDrawing::proofTextCountsAgainstTheShapes()
{
    PageRequest request{u"2000"_s, u"3000"_s, 0, Construction::Paginor, 0};
    // A leading of 1 mm on a type area two thirds of 3000 mm high means about 2,000 lines to a
    // page and twice that on the spread. As plain baselines they are still accepted.
    request.grid = LineGrid{1, 0.5L};
    const PageCalculation c = calculatePage(request);
    DrawingRequest proof;
    proof.spread = true;
    proof.marks = true;
    requireDrawable(c, proof);
    proof.text = true;
    // Grid and sheet are the ones accepted two lines before; the text flag alone makes the
    // difference, so the characters have to be part of the count.
    QVERIFY_THROWS_EXCEPTION(UndrawablePage, requireDrawable(c, proof));

    // The counter-check: with a leading of 12 there are around 166 lines to a page, and the same
    // proof request, text included, has to pass. The size of the page is therefore not the reason
    // for the refusal above.
    request.grid = LineGrid{12, 10};
    requireDrawable(calculatePage(request), proof);
}

PAGINOR_TEST_MAIN_CORE(TestPageDrawing)
#include "tst_pagedrawing.moc"
