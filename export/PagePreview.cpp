/*
 * Shows one of four things, an empty field, a drawing painted by Qt, a page's rendered pixels or a
 * text table, and lets a pane of buttons and shortcuts zoom it. Each show method goes through
 * present(), which drops the earlier request and applies the zoom to the new content; showPage()
 * then sets its own request and asks for pixels. requestImage() works out the resolution for the
 * current zoom and size, accept() stores what comes back, and paintEvent() picks the painter by
 * m_shown. Until a first image exists, a page is painted from its drawing.
 */
#include "PagePreview.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "QtPagePainter.h"
#include "Units.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Drawing {

namespace {

using namespace Qt::StringLiterals;

// Between the widget's edge and the sheet or the table, in logical pixels.
constexpr int kMargin = 8;
// The table shrinks to show its widest line, down to this size in pixels; wider ones are cut.
constexpr double kSmallestTableFont = 7;

// The zoom's steps, in the order Ctrl with plus and minus walks them.
struct ZoomStep
{
    Zoom zoom;
    double factor; // of the true size; none for Fit
    const char16_t *label;
    const char16_t *name; // for assistive tools
};
// Each Zoom value needs a row, as stepOf() dereferences its search result unchecked. Fit has to
// stay first, because zoomBy() takes index 0 as the way back to fitting.
constexpr ZoomStep kZoomSteps[] = {
    {Zoom::Fit, 0, u"Einpassen", u"Vorschau einpassen"},
    {Zoom::Actual, 1, u"100 %", u"Vorschau in wahrer Größe"},
    {Zoom::Double, 2, u"200 %", u"Vorschau in doppelter Größe"},
};

const ZoomStep &stepOf(Zoom zoom)
{
    return *std::find_if(std::begin(kZoomSteps), std::end(kZoomSteps),
                         [zoom](const ZoomStep &s) { return s.zoom == zoom; });
}

constexpr char16_t kNoPreview[] = u"Keine Vorschau";
constexpr char16_t kRefusedPreview[] = u"Vorschau der letzten gültigen Einstellungen: ";
// Pixels asked of the drawing module at most; a larger zoom shows them scaled up.
constexpr double kMostPixels = 24e6;
// The opacity of a picture that no longer shows the settings.
constexpr double kGreyed = 0.35;

// Where a sheet of `size` logical pixels lies in `area`: centred where it fits, else from the
// area's top left, its corner on a device pixel so that its edges are sharp.
QRectF sheetRect(const QSizeF &size, const QRectF &area, double devicePixelRatio)
{
    if (size.isEmpty() || area.isEmpty())
        return {};
    const auto onDevicePixel = [devicePixelRatio](double logical) {
        return std::round(logical * devicePixelRatio) / devicePixelRatio;
    };
    // For an area from x = 8, 404 wide, the centre is 210: a sheet 300 wide starts at 60, while
    // one 500 wide would start at -40 and is held at 8. At a device pixel ratio of 1.5, a corner
    // at 60.3 is 90.45 device pixels, rounded to 90, which is 60 again in logical ones.
    const QPointF corner(
        onDevicePixel(std::max(area.left(), area.center().x() - size.width() / 2)),
        onDevicePixel(std::max(area.top(), area.center().y() - size.height() / 2)));
    return {corner, size};
}

// One device pixel wide, just outside `inside`.
void drawFrame(QPainter &painter, const QRectF &inside, const QColor &colour)
{
    const double pixel = 1 / devicePixelsPerUnit(painter);
    painter.save();
    painter.setPen(QPen(colour, pixel));
    painter.setBrush(Qt::NoBrush);
    // A pen paints half its width to each side of the line, so moving the rectangle out by half a
    // pixel puts the whole stroke outside the sheet and covers none of it.
    painter.drawRect(inside.adjusted(-pixel / 2, -pixel / 2, pixel / 2, pixel / 2));
    painter.restore();
}

} // namespace

PagePreview::PagePreview(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(u"Vorschau des Satzspiegels"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showNothing();
}

void PagePreview::showPage(const PreviewRequest &request, const Geometry::PageDrawing &drawing)
{
    // This has to come first: present() clears the request and sets m_shown to Drawing, so the
    // page's own state can only be set afterwards. If the renderer is unavailable, the drawing set
    // here is what gets painted.
    showDrawing(drawing);
    m_shown = Shown::Page;
    if (!m_renderer) {
        m_renderer = new PreviewRenderer(this);
        connect(m_renderer, &PreviewRenderer::rendered, this, &PagePreview::accept);
    }
    if (!m_renderer->available())
        return;
    m_request = request;
    // Zero differs from any wanted resolution, so the new page is requested even at the scale of
    // the last one.
    m_requested = 0;
    requestImage();
}

void PagePreview::showDrawing(const Geometry::PageDrawing &drawing)
{
    present(Shown::Drawing, drawing, {}, drawing.caption);
}

void PagePreview::showTable(const QString &text)
{
    present(Shown::Table, {}, text, text);
}

void PagePreview::showNothing()
{
    // present() leaves the image alone, so that one page's pixels stay up until the next page's
    // arrive. Dropping it here makes a page shown after nothing start from its drawing instead of
    // an outdated picture.
    m_image = {};
    present(Shown::Nothing, {}, {}, QString::fromUtf16(kNoPreview));
}

// Whatever was asked of the drawing module before is no longer wanted.
void PagePreview::present(Shown shown, const Geometry::PageDrawing &drawing, const QString &table,
                          const QString &description)
{
    m_shown = shown;
    m_drawing = drawing;
    m_table = table;
    // Must precede setZoom() below, which ends in requestImage() and would otherwise ask for the
    // former page again.
    m_request.reset();
    m_greyed = false;
    if (m_renderer)
        m_renderer->cancel();
    setAccessibleDescription(description);
    // The zoom itself is unchanged, but the minimum size depends on what is shown and on the
    // sheet's size, so it is worked out anew.
    setZoom(m_zoom);
}

void PagePreview::showRefused()
{
    // Returning when already greyed also keeps the prefix below from being put before the
    // description a second time.
    if (m_greyed || m_shown == Shown::Nothing)
        return;
    m_greyed = true;
    if (m_renderer)
        m_renderer->cancel();
    setAccessibleDescription(QString::fromUtf16(kRefusedPreview) + accessibleDescription());
    update();
}

void PagePreview::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    const bool sheet = m_shown == Shown::Page || m_shown == Shown::Drawing;
    if (zoom == Zoom::Fit || !sheet) {
        // Zero lifts the explicit minimum, so minimumSizeHint() counts again and the widget can
        // shrink with the pane.
        setMinimumSize(0, 0);
    } else {
        // The minimum size is what makes the scroll area scroll. At 4 pixels per millimetre a
        // sheet of 148 by 210 mm takes 592 by 840, and with the margin on both sides 608 by 856.
        const QSizeF shown = m_drawing.size * logicalPixelsPerMillimetre(m_drawing.size);
        setMinimumSize(shown.toSize().grownBy({kMargin, kMargin, kMargin, kMargin}));
    }
    requestImage();
    update();
}

// Logical pixels, as the sheet is shown at this zoom.
double PagePreview::logicalPixelsPerMillimetre(const QSizeF &sheet) const
{
    if (m_zoom != Zoom::Fit)
        return Geometry::pixelsPerMillimetre(logicalDpiX()) * stepOf(m_zoom).factor;
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // A scale of 0 gives an empty rectangle in placed(), which the painting methods skip, and
    // requestImage() asks for nothing.
    if (sheet.isEmpty() || area.isEmpty())
        return 0;
    // The tighter direction decides: 210 by 297 mm in 404 by 464 pixels allows 1.92 across but
    // 1.56 down, so 1.56 is used.
    return std::min(area.width() / sheet.width(), area.height() / sheet.height());
}

QRectF PagePreview::placed(const QSizeF &sheet) const
{
    return sheetRect(sheet * logicalPixelsPerMillimetre(sheet),
                     QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin),
                     devicePixelRatioF());
}

void PagePreview::requestImage()
{
    if (!m_request || m_greyed)
        return;
    const QSizeF sheet = m_drawing.size;
    double wanted = logicalPixelsPerMillimetre(sheet) * devicePixelRatioF();
    // Pixels grow with the square of the resolution, hence the root. For 210 by 297 mm the limit
    // is about 19.6 pixels per millimetre, an image of roughly 4119 by 5826.
    wanted = std::min(wanted, std::sqrt(kMostPixels / (sheet.width() * sheet.height())));
    // Written as a negation so that NaN is turned away as well as 0. A change of up to a
    // thousandth is not worth a new rendering: at 4 pixels per millimetre it shifts a 297 mm edge
    // by about one pixel.
    if (!(wanted > 0) || std::abs(wanted - m_requested) <= wanted * 1e-3)
        return;
    m_requested = wanted;
    m_renderer->render(*m_request, wanted);
}

void PagePreview::accept(const QImage &image, double)
{
    m_image = image;
    m_image.setDevicePixelRatio(1);
    // Kept with the image, because m_drawing already describes the next page while these pixels
    // are still on show.
    m_imageSheet = m_drawing.size;
    update();
    Q_EMIT imageShown();
}

QSize PagePreview::sizeHint() const
{
    return {420, 480};
}

QSize PagePreview::minimumSizeHint() const
{
    return {120, 140};
}

// At a fixed zoom the scale does not depend on the widget's size, so m_requested stands and
// scrolling or resizing the pane causes no new rendering.
void PagePreview::resizeEvent(QResizeEvent *)
{
    // A new size asks for pixels of its own; until they come, the last ones are scaled.
    m_requested = m_zoom == Zoom::Fit ? 0 : m_requested;
    requestImage();
}

void PagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_greyed)
        painter.setOpacity(kGreyed);
    switch (m_shown) {
    case Shown::Nothing:
        break;
    case Shown::Drawing:
        drawSheet(painter);
        break;
    case Shown::Page:
        if (m_image.isNull())
            drawSheet(painter);
        else
            drawImage(painter);
        break;
    case Shown::Table:
        drawTable(painter);
        break;
    }
}

// White paper whatever the desktop's colours.
void PagePreview::drawSheet(QPainter &painter) const
{
    const QRectF sheet = placed(m_drawing.size);
    if (sheet.isEmpty())
        return;
    painter.fillRect(sheet, Qt::white);
    drawFrame(painter, sheet, palette().color(QPalette::Dark));

    painter.save();
    // The frame lies outside the sheet and is therefore drawn before this clip, which cuts off
    // whatever the drawing extends beyond the paper.
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    const double scale = sheet.width() / m_drawing.size.width();
    painter.scale(scale, scale);
    paintDrawing(painter, m_drawing);
    painter.restore();
}

// Pixel for pixel where they were drawn for this size, else scaled until the next come.
void PagePreview::drawImage(QPainter &painter) const
{
    QRectF sheet = placed(m_imageSheet);
    if (sheet.isEmpty())
        return;
    const double ratio = devicePixelsPerUnit(painter);
    const QSizeF exact = QSizeF(m_image.size()) / ratio;
    // Rounding to whole pixels leaves small differences. At a ratio of 2, an image 1191 pixels
    // wide measures 595.5 against a sheet of 595.3, 0.4 device pixels apart, so the rectangle
    // takes the image's size and nothing is resampled.
    if (std::abs(exact.width() - sheet.width()) * ratio < 1.5 &&
        std::abs(exact.height() - sheet.height()) * ratio < 1.5)
        sheet.setSize(exact);
    else
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(sheet, m_image);
    drawFrame(painter, sheet, palette().color(QPalette::Dark));
}

void PagePreview::drawTable(QPainter &painter) const
{
    // A field of the dialog's colours, framed like the sheet.
    const double pixel = 1 / devicePixelsPerUnit(painter);
    const QRectF field = QRectF(rect()).adjusted(pixel, pixel, -pixel, -pixel);
    painter.fillRect(field, palette().color(QPalette::Base));
    drawFrame(painter, field, palette().color(QPalette::Dark));
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QStringList lines = m_table.split(u'\n');
    double widest = 0;
    const QFontMetricsF metrics(font, painter.device());
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest > area.width()) {
        const double smallest =
            Geometry::pointsFromPixels(kSmallestTableFont, painter.device()->logicalDpiY());
        // Width follows the font size: a 10 point table 500 wide in an area of 400 is set at 8
        // points. The font is never enlarged.
        font.setPointSizeF(std::max(smallest, font.pointSizeF() * area.width() / widest));
    }
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, m_table);
}

PreviewPane::PreviewPane(PagePreview *preview, QWidget *parent)
    : QWidget(parent), zoomButtons(new QButtonGroup(this)), scrollArea(new QScrollArea(this)),
      m_preview(preview)
{
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    for (const ZoomStep &step : kZoomSteps) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf16(step.label));
        button->setAccessibleName(QString::fromUtf16(step.name));
        button->setCheckable(true);
        button->setChecked(step.zoom == preview->zoom());
        button->setFocusPolicy(Qt::StrongFocus);
        zoomButtons->addButton(button, int(step.zoom));
        bar->addWidget(button);
    }
    // idClicked comes from the user's clicks, not from setChecked(), which is why zoomBy() sets
    // the preview's zoom itself.
    connect(zoomButtons, &QButtonGroup::idClicked, this,
            [this](int id) { m_preview->setZoom(Zoom(id)); });

    scrollArea->setWidget(preview);
    // The preview fills the viewport when it can, and scroll bars appear once its minimum size
    // exceeds it.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setAccessibleName(preview->accessibleName());

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(bar);
    all->addWidget(scrollArea, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    const std::pair<QKeySequence, int> keys[] = {{QKeySequence::ZoomIn, 1},
                                                 {QKeySequence::ZoomOut, -1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_0), 0}};
    for (const auto &[key, steps] : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, steps] { zoomBy(steps); });
    }
}

QSize PreviewPane::sizeHint() const
{
    // Item 0 is the bar of buttons, so the bar must remain the first thing added to the layout.
    return QWidget::sizeHint().expandedTo(m_preview->sizeHint() +
                                          QSize(0, layout()->itemAt(0)->sizeHint().height()));
}

// No steps: back to fitting the pane.
void PreviewPane::zoomBy(int steps)
{
    const auto current =
        std::find_if(std::begin(kZoomSteps), std::end(kZoomSteps),
                     [this](const ZoomStep &s) { return s.zoom == m_preview->zoom(); });
    // Steps stop at the ends: one more from 200 % gives index 3, clamped to 2.
    const qsizetype at = steps == 0
                             ? 0
                             : std::clamp<qsizetype>(current - std::begin(kZoomSteps) + steps, 0,
                                                     std::size(kZoomSteps) - 1);
    const Zoom zoom = kZoomSteps[at].zoom;
    zoomButtons->button(int(zoom))->setChecked(true);
    m_preview->setZoom(zoom);
}

} // namespace Drawing
