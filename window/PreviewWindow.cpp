/*
 * Shows a page sheet in a tool window and prints that window. Two file-level pointers link the
 * parts: a PreviewWindowOnDemand registers itself as waiting, and the first request through
 * Abbildungsrahmen makes it build the window, whose constructor records itself as the one built
 * last. PagePicture keeps a copy of the sheet and paints from it, so the same code serves the
 * screen and the printer. Activation places the print button, which therefore needs the label
 * texts and the window size to be set before.
 */
#include "PreviewWindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>

#include "Controls.h"
#include "Dialogs.h"
#include "Environment.h"
#include "LightPalette.h"
#include "Messages.h"
#include "Printing.h"
#include "Rounding.h"

#include <memory>

using namespace Platform;

namespace {
// Neither pointer owns anything: the window and the waiting object enter themselves on
// construction and take themselves out on destruction.
TAbbildungsrahmen *builtLast = nullptr;
PreviewWindowOnDemand *waiting = nullptr;
} // namespace

// Holds no window itself; each use asks get() afresh, so it follows whatever is built or destroyed
// meanwhile.
const PreviewWindowReference Abbildungsrahmen;

TAbbildungsrahmen *PreviewWindowReference::get() const
{
    // The new window's constructor sets builtLast, which is why the return below already finds it.
    // With no window and nothing waiting the result is null, so callers have to check.
    if (!builtLast && waiting && !waiting->m_window)
        waiting->m_window = std::make_unique<TAbbildungsrahmen>();
    return builtLast;
}

PreviewWindowOnDemand::PreviewWindowOnDemand()
{
    waiting = this;
}

PreviewWindowOnDemand::~PreviewWindowOnDemand()
{
    // Runs before m_window is destroyed, so a request made while the window goes down cannot build
    // another one.
    waiting = nullptr;
}

namespace Output {

int designToScreen(int designPixels, int screenDotsPerInch)
{
    // At 96 pixels per inch a design width of 353 becomes 353 * 96 / 120 = 282.4, hence 282; at
    // 120 it stays 353.
    return Geometry::mulDiv(designPixels, screenDotsPerInch, kDesignDotsPerInch);
}

} // namespace Output

PagePicture::PagePicture(QWidget *parent) : QWidget(parent) {}

void PagePicture::showSheet(const Output::PageSheet &sheet)
{
    // Asked for first because it may throw: the old sheet is replaced only once the new one has a
    // valid size.
    const QSize size = sheet.size();
    m_sheet = sheet;
    resize(size);
    update();
}

void PagePicture::paintEvent(QPaintEvent *)
{
    // Empty until the first showSheet.
    if (!m_sheet)
        return;
    // The sheet's size was checked when it was shown, under the event's guard; nothing thrown
    // here may reach Qt's event loop, so a paint that fails all the same leaves the picture blank.
    try {
        QPainter painter(this);
        Output::paintPageSheet(painter, *m_sheet);
    } catch (...) {
    }
}

TAbbildungsrahmen::TAbbildungsrahmen(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      m_dotsPerInch(screenDotsPerInch())
{
    // Scales position and size separately, with the resolution read once at construction.
    const auto scaled = [this](int x, int y, int w, int h) {
        return QRect(
            Output::designToScreen(x, m_dotsPerInch), Output::designToScreen(y, m_dotsPerInch),
            Output::designToScreen(w, m_dotsPerInch), Output::designToScreen(h, m_dotsPerInch));
    };
    setObjectName(QStringLiteral("Abbildungsrahmen"));
    setWindowTitle(QStringLiteral("Paginor [Seitenlayout Vorschau]"));
    setFixedSize(scaled(0, 0, 513, 513).size());
    setPalette(lightPalette());
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(Output::designToScreen(13, m_dotsPerInch));
    setFont(font);

    Bild = new PagePicture(this);
    Bild->setObjectName(QStringLiteral("Bild"));
    Bild->setGeometry(scaled(68, 64, 353, 381));

    Drucken = new SpeedButton(this);
    Drucken->setObjectName(QStringLiteral("Drucken"));
    Drucken->setAccessibleName(QStringLiteral("Drucken"));
    Drucken->setGeometry(scaled(416, 448, 25, 21));
    const QString printer = QStringLiteral(":/glyphs/printer");
    Drucken->setGlyph(printer, printer, QColor(255, 0, 255));

    // All three start with the same text; the preview command later replaces it and adjusts the
    // size again.
    const auto label = [&](const char *name, int top) {
        auto *l = new QLabel(QStringLiteral("Label1"), this);
        l->setObjectName(QLatin1String(name));
        l->move(scaled(36, top, 0, 0).topLeft());
        l->adjustSize();
        return l;
    };
    Label1 = label("Label1", 464);
    Label2 = label("Label2", 480);
    Label3 = label("Label3", 496);

    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Drucken1 = PopupMenu1->addAction(QStringLiteral("Drucken"));
    Drucken1->setObjectName(QStringLiteral("Drucken1"));

    onClick(Drucken, [this] { DruckenClick(); });
    onTriggered(Drucken1, [this] { DruckenClick(); });
    // Entered before FormCreate runs, so the reference already leads to this window there.
    builtLast = this;
    guarded([this] { FormCreate(); });
}

TAbbildungsrahmen::~TAbbildungsrahmen()
{
    // A window built later may have taken the entry over; then it has to stay.
    if (builtLast == this)
        builtLast = nullptr;
}

void TAbbildungsrahmen::FormCreate()
{
    // Changes a copy of the current font, so the scaled pixel size set by the constructor is kept.
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    setFont(f);
}

void TAbbildungsrahmen::FormActivate()
{
    // With Label1 200 wide and the window 490 high, the button goes to (250, 425), to the right of
    // the first legend line.
    Drucken->move(Label1->width() + 50, height() - 65);
}

void TAbbildungsrahmen::DruckenClick()
{
    // Hidden before anything is rendered, since render draws the visible children too.
    Drucken->hide();
    // Shown again however printing ends: cancelled, done or failed.
    const std::unique_ptr<SpeedButton, void (*)(SpeedButton *)> showAgain(
        Drucken, [](SpeedButton *button) { button->show(); });
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs().runPrintDialog(printer))
        return;
    // One page: the client area as shown, without the hidden button, each part painting
    // itself again on the printer.
    Output::printPage({size(), [this](QPainter &painter) { render(&painter); }}, printer);
}

void TAbbildungsrahmen::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

void TAbbildungsrahmen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well; the second test lets only gaining it through.
    // The button is placed anew each time, as texts and size may have changed since.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded([this] { FormActivate(); });
}
