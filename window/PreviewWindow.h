#pragma once

// The preview window. To every command it is there from the start, hidden, and lives for
// the whole run; the program builds it when first asked for. The main window's preview
// command fills its picture, texts and size and shows it. The window itself only places its
// print button and prints, painting what it shows once more at the printer's resolution.

#include <QWidget>

#include <memory>
#include <optional>

#include "ResultSheet.h"

class QAction;
class QLabel;

namespace Platform {
class PopupMenu;
class SpeedButton;
} // namespace Platform

namespace Output {
// The window is designed at 120 pixels per inch and scaled to the screen's resolution when
// built, rounding as whole-number multiply-then-divide does.
inline constexpr int kDesignDotsPerInch = 120;
int designToScreen(int designPixels, int screenDotsPerInch);
} // namespace Output

// The page picture, painted from its values whenever shown: at the screen's pixel ratio, or
// at the printer's resolution when the window is printed.
class PagePicture : public QWidget
{
public:
    explicit PagePicture(QWidget *parent);
    // Throws Geometry::Failure for a page that cannot be drawn, and then keeps what it shows.
    void showSheet(const Output::PageSheet &sheet);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Output::PageSheet> m_sheet;
};

class TAbbildungsrahmen;

// The one preview window of the run: the one built last, or none. Asking for it while a
// PreviewWindowOnDemand waits builds it at that moment.
class PreviewWindowReference
{
public:
    TAbbildungsrahmen *get() const;
    operator TAbbildungsrahmen *() const { return get(); }
    TAbbildungsrahmen *operator->() const { return get(); }
};
extern const PreviewWindowReference Abbildungsrahmen;

// The program's preview window, built on the first request rather than beside the main
// window, so that the main window's first paint does not wait for it. It lives as long as
// this does.
class PreviewWindowOnDemand
{
public:
    PreviewWindowOnDemand();
    ~PreviewWindowOnDemand();
    PreviewWindowOnDemand(const PreviewWindowOnDemand &) = delete;
    PreviewWindowOnDemand &operator=(const PreviewWindowOnDemand &) = delete;

private:
    friend class PreviewWindowReference;
    std::unique_ptr<TAbbildungsrahmen> m_window;
};

class TAbbildungsrahmen : public QWidget
{
public:
    explicit TAbbildungsrahmen(QWidget *parent = nullptr);
    ~TAbbildungsrahmen() override;

    PagePicture *Bild;
    Platform::SpeedButton *Drucken;
    QLabel *Label1, *Label2, *Label3;
    Platform::PopupMenu *PopupMenu1;
    QAction *Drucken1;

    void FormCreate();
    void FormActivate();
    void DruckenClick();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_dotsPerInch;
};
