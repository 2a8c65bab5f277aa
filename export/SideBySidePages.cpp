/*
 * Shows the constructions of a side-by-side calculation as equal cells in a grid, from which mouse
 * or keys choose one. pagesOf builds the page records and showPages stores them; painting, clicks
 * and arrow keys then each work out the grid afresh from the widget's size. Two indices into that
 * list stay apart: m_focused follows keys and clicks, while the marked m_current changes only
 * through showPages. Choosing a page calls `chosen`, and the mark moves once showPages passes in a
 * new index.
 */
#include "SideBySidePages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace Export {

namespace {

constexpr int kPadding = 6;
// The least room a page's drawing gets, and the type area's colour on it.
constexpr int kLeastPageHeight = 72;
const QColor kTypeArea(0x9d, 0xc3, 0xe6);
// Both the mark's pen width and the inset of a cell's content: a pen straddles its outline, so
// without the inset half the frame would fall outside the cell.
constexpr int kFrame = 2;

} // namespace

SideBySidePages::SideBySidePages(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// A failed construction still gets a page, with its error as the only figure, so indices here
// match those in everyConstruction.
std::vector<SideBySidePages::Page>
SideBySidePages::pagesOf(const CommandLine::PreparedCalculation &prepared)
{
    std::vector<Page> pages;
    if (!prepared.everyConstruction)
        return pages;
    const auto &characters = prepared.options.charactersPerLineOfEach;
    for (std::size_t i = 0; i < prepared.everyConstruction->size(); ++i) {
        const Geometry::ConstructionResult &r = (*prepared.everyConstruction)[i];
        Page page{r.request, Geometry::constructionLabel(r.request), std::nullopt, {}};
        if (r.calculation) {
            page.typeArea = r.calculation->shown;
            // There may be fewer character counts than constructions; a page past their end goes
            // without one.
            page.figures =
                Formats::sideBySideFigures(r, i < characters.size() ? characters[i] : std::nullopt);
        } else {
            page.figures = QStringList{r.error};
        }
        pages.push_back(page);
    }
    return pages;
}

void SideBySidePages::showPages(std::vector<Page> pages, int current)
{
    const bool same = pages.size() == m_pages.size();
    m_pages = std::move(pages);
    m_current = current;
    // With an unchanged number of pages the focus stays where the arrow keys left it. Otherwise it
    // goes to the page in force, or to the first when `current` is -1.
    if (!same || m_focused >= int(m_pages.size()))
        m_focused = std::max(0, current);
    describeFocused();
    updateGeometry();
    update();
}

// Shared by measuring in smallestCell and drawing in paintEvent; were they to differ, the text
// would no longer fit the room reckoned for it.
QFont SideBySidePages::figureFont() const
{
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    return f;
}

// The widest text and the largest number of lines set one size for all cells. A failed page counts
// with its label only, since its error is wrapped to the cell when painted.
QSize SideBySidePages::smallestCell() const
{
    const QFontMetrics metrics(figureFont());
    int width = 0, lines = 1;
    for (const Page &p : m_pages) {
        width = std::max(width, metrics.horizontalAdvance(p.label));
        if (p.typeArea) {
            for (const QString &figure : p.figures)
                width = std::max(width, metrics.horizontalAdvance(figure));
            lines = std::max(lines, 1 + int(p.figures.size()));
        }
    }
    // The mark's frame and the padding inside it on both sides.
    return {width + 2 * (kPadding + kFrame),
            lines * metrics.lineSpacing() + kLeastPageHeight + 3 * kPadding};
}

SideBySidePages::Grid SideBySidePages::grid() const
{
    const int count = std::max<int>(1, int(m_pages.size()));
    const QSize least = smallestCell();
    const int text = least.height() - kLeastPageHeight;
    // The page's own proportion; they are all one page.
    long double pageWidth = 2, pageHeight = 3;
    for (const Page &p : m_pages)
        if (p.typeArea) {
            pageWidth = p.typeArea->seitenbreite;
            pageHeight = p.typeArea->seitenhoehe;
            break;
        }
    // As many columns as draw the pages largest.
    Grid best{1, {width(), height() / count}};
    double bestScale = -1;
    // Rows are rounded up: 7 pages in 3 columns need (7 + 2) / 3 = 3. More columns only make cells
    // narrower, so the first too narrow ends the search, but a single column is tried at any
    // width.
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const QSize cell(width() / columns, height() / rows);
        if (cell.width() < least.width() && columns > 1)
            break;
        const double scale = std::min(double(cell.width() - 2 * kPadding) / double(pageWidth),
                                      double(cell.height() - text) / double(pageHeight));
        // On a tie the fewer columns win. This scale only compares layouts; paintEvent computes
        // the one it draws with.
        if (scale > bestScale) {
            bestScale = scale;
            best = {columns, cell};
        }
    }
    return best;
}

// Cells fill row by row: with 3 columns, index 4 is column 1, row 1, both from 0.
QRect SideBySidePages::cellRect(const Grid &g, int index) const
{
    return {QPoint(index % g.columns * g.cell.width(), index / g.columns * g.cell.height()),
            g.cell};
}

QRect SideBySidePages::pageRect(int index) const
{
    return cellRect(grid(), index);
}

QSize SideBySidePages::minimumSizeHint() const
{
    const int count = std::max<int>(1, int(m_pages.size()));
    // Nearly square: 5 pages give 3 columns and 2 rows.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    const QSize cell = smallestCell();
    return {columns * cell.width(), rows * cell.height()};
}

QSize SideBySidePages::sizeHint() const
{
    // The multiplication has to come first; 5 / 4 on its own is 1 in integers.
    return minimumSizeHint() * 5 / 4;
}

void SideBySidePages::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(figureFont());
    const QFontMetrics metrics(painter.font());
    const int line = metrics.lineSpacing();
    const Grid g = grid();
    const QPalette &colours = palette();
    for (int i = 0; i < int(m_pages.size()); ++i) {
        const Page &p = m_pages[std::size_t(i)];
        const QRect cell = cellRect(g, i).adjusted(kFrame, kFrame, -kFrame, -kFrame);
        if (i == m_current) {
            painter.setPen(QPen(colours.color(QPalette::Highlight), kFrame));
            painter.setBrush(colours.color(QPalette::Highlight).lighter(190));
            painter.drawRoundedRect(cell, 4, 4);
        }
        if (i == m_focused && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = cell.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        painter.setPen(colours.color(QPalette::WindowText));
        const QRect inside = cell.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);
        painter.drawText(QRect(inside.topLeft(), QSize(inside.width(), line)),
                         Qt::AlignHCenter | Qt::AlignTop, p.label);
        const int figureLines = p.typeArea ? int(p.figures.size()) : 0;
        // In a cell of the least height, the page with the most lines has 90 pixels besides its
        // text; the frame takes 4, the padding 6 and the gaps here 6, which leaves 74 for the
        // drawing.
        const QRect room(inside.left(), inside.top() + line + kPadding / 2, inside.width(),
                         inside.height() - (1 + figureLines) * line - kPadding);
        if (!p.typeArea) {
            painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, p.figures.join(u'\n'));
            continue;
        }
        const Geometry::TypeArea &t = *p.typeArea;
        // The tighter side decides: a page of 210 by 297 in a room of 105 by 200 gets min(0.5,
        // 0.67) = 0.5 and is drawn 105 by 148.5.
        const double scale = std::min(double(room.width()) / double(t.seitenbreite),
                                      double(room.height()) / double(t.seitenhoehe));
        const QSizeF pageSize(double(t.seitenbreite) * scale, double(t.seitenhoehe) * scale);
        const QRectF page(QPointF(room.center().x() - pageSize.width() / 2, room.top()), pageSize);
        painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(page);
        // A right-hand page: the inner margin on the left.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTypeArea);
        painter.drawRect(
            QRectF(page.left() + double(t.innen) * scale, page.top() + double(t.oben) * scale,
                   double(t.satzspiegelbreite) * scale, double(t.satzspiegelhoehe) * scale));
        // Text is drawn with the pen, so the figures would not appear under the NoPen set for the
        // type area.
        painter.setPen(colours.color(QPalette::WindowText));
        int y = int(page.bottom()) + kPadding / 2;
        for (const QString &figure : p.figures) {
            painter.drawText(QRect(inside.left(), y, inside.width(), line),
                             Qt::AlignHCenter | Qt::AlignTop, figure);
            y += line;
        }
    }
}

// What a screen reader says of the page the arrow keys reached: "DIV 9: Zeilen: 34".
void SideBySidePages::describeFocused()
{
    if (m_focused >= int(m_pages.size()))
        return setAccessibleDescription({});
    const Page &p = m_pages[std::size_t(m_focused)];
    setAccessibleDescription(p.label + u": " + p.figures.join(u", "));
}

// Clicks and keys both end here. A page without a type area is refused, leaving focus and choice
// as they were.
void SideBySidePages::take(int index)
{
    if (index < 0 || index >= int(m_pages.size()) || !m_pages[std::size_t(index)].typeArea)
        return;
    m_focused = index;
    if (chosen)
        chosen(m_pages[std::size_t(index)].request);
}

void SideBySidePages::mousePressEvent(QMouseEvent *event)
{
    const Grid g = grid();
    for (int i = 0; i < int(m_pages.size()); ++i)
        if (cellRect(g, i).contains(event->position().toPoint())) {
            take(i);
            return;
        }
    QWidget::mousePressEvent(event);
}

void SideBySidePages::keyPressEvent(QKeyEvent *event)
{
    // Up and Down step by the columns now on show, so their reach changes as the widget is
    // resized.
    const int columns = grid().columns, count = int(m_pages.size());
    int next = m_focused;
    switch (event->key()) {
    case Qt::Key_Left:
        next -= 1;
        break;
    case Qt::Key_Right:
        next += 1;
        break;
    case Qt::Key_Up:
        next -= columns;
        break;
    case Qt::Key_Down:
        next += columns;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = count - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        take(m_focused);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A step off the list leaves the focus alone: with 7 pages in 3 columns, Down from 4 gives 7
    // and is dropped, as is the -1 that End gives on an empty list. Failed pages can be reached,
    // so their error is described too.
    if (next >= 0 && next < count) {
        m_focused = next;
        describeFocused();
        update();
    }
}

} // namespace Export
