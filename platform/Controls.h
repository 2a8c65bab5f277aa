#pragma once

// The small controls of the two windows: flat image buttons whose glyph bitmaps mark their
// background by a key colour, a status bar of fixed panels, a context menu that opens on
// its own only while allowed to, and guarded connections of clicks and menu items.

#include <QFrame>
#include <QMenu>
#include <QToolButton>

#include <functional>

class QAbstractButton;
class QAction;
class QLabel;

namespace Platform {

// A glyph bitmap whose key colour stands for transparency.
QPixmap glyphFromBitmap(const QImage &bitmap, QColor transparentKey);

class SpeedButton : public QToolButton
{
public:
    explicit SpeedButton(QWidget *parent = nullptr);
    // Glyph pictures as Pictures.h names them, drawn for every pixel ratio.
    void setGlyph(const QString &normal, const QString &disabled, QColor transparentKey);
};

class StatusBar : public QFrame
{
public:
    // Panels left to right; the last one fills the rest of the bar.
    StatusBar(const QList<int> &fixedPanelWidths, QWidget *parent = nullptr);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    void setPanelAlignment(int panel, Qt::Alignment alignment);
    QLabel *panel(int panel) const { return m_panels.at(panel); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<int> m_fixedWidths;
    QList<QLabel *> m_panels;
};

class PopupMenu : public QMenu
{
public:
    using QMenu::QMenu;
    // Whether a right click opens the menu by itself.
    bool autoPopup() const { return m_autoPopup; }
    void setAutoPopup(bool on) { m_autoPopup = on; }

private:
    bool m_autoPopup = true;
};

// Shift+F10 opens the context menu of the focused control wherever the Menu key does; the
// platform makes a context-menu event of the Menu key only. Once for the application.
void openContextMenuWithShiftF10();

void onClick(QAbstractButton *button, std::function<void()> handler);
void onTriggered(QAction *action, std::function<void()> handler);

} // namespace Platform
