/*
 * Builds the small controls out of Qt widgets and leads their events into the program. Glyphs get
 * their transparency from a key colour, the status bar lays out its labels again on each resize,
 * and an application-wide event filter turns Shift+F10 into a context-menu event. Clicks and menu
 * items run through guarded, so a handler's exception is shown there and does not travel into Qt's
 * event loop.
 */
#include "Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>

#include "Messages.h"
#include "Pictures.h"

namespace Platform {

QPixmap glyphFromBitmap(const QImage &bitmap, QColor transparentKey)
{
    QPixmap pixmap = QPixmap::fromImage(bitmap);
    // The match is exact: only pixels of precisely the key colour turn transparent, and a
    // neighbouring shade stays visible.
    pixmap.setMask(
        QBitmap::fromImage(bitmap.createMaskFromColor(transparentKey.rgb(), Qt::MaskInColor)));
    return pixmap;
}

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
}

void SpeedButton::setGlyph(const QString &normal, const QString &disabled, QColor transparentKey)
{
    setIcon(glyphIcon(normal, disabled, transparentKey));
}

StatusBar::StatusBar(const QList<int> &fixedPanelWidths, QWidget *parent)
    : QFrame(parent), m_fixedWidths(fixedPanelWidths)
{
    // Runs one past the fixed widths, so two widths give three panels and an empty list still
    // gives one.
    for (int i = 0; i <= fixedPanelWidths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(2, 0, 2, 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_panels.append(label);
    }
}

QString StatusBar::panelText(int panel) const
{
    return m_panels.at(panel)->text();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    m_panels.at(panel)->setText(text);
}

void StatusBar::setPanelAlignment(int panel, Qt::Alignment alignment)
{
    m_panels.at(panel)->setAlignment(alignment | Qt::AlignVCenter);
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        // With fixed widths 100 and 50 in a bar 400 wide, the panels start at 0, 100 and 150, and
        // the last takes the remaining 250.
        const int width = i < m_fixedWidths.size() ? m_fixedWidths[i] : this->width() - left;
        m_panels[i]->setGeometry(left, 0, width, height());
        left += width;
    }
}

namespace {

class ShiftF10Menu : public QObject
{
public:
    using QObject::QObject;

    // Sees the key at the control it goes to, the focused one, before that control does.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // Where Qt places a menu the Menu key opens.
        const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at),
                               key->modifiers());
        // sendEvent delivers before it returns, which is why the event can live on the stack.
        // Returning true afterwards keeps the key from the control.
        QCoreApplication::sendEvent(widget, &menu);
        return true;
    }
};

} // namespace

void openContextMenuWithShiftF10()
{
    // The pointer clears itself when the application deletes the filter, so a further call
    // installs one only if none is alive.
    static QPointer<ShiftF10Menu> installed;
    if (installed)
        return;
    installed = new ShiftF10Menu(qApp);
    qApp->installEventFilter(installed);
}

void onClick(QAbstractButton *button, std::function<void()> handler)
{
    // The button is also the connection's context, so the handler is dropped together with it.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { guarded(handler); });
}

void onTriggered(QAction *action, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(handler)] { guarded(handler); });
}

} // namespace Platform
