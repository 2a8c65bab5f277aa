#pragma once

// The main window. The user's input lives in its controls and so do the results: the page
// sides in Seitenbreite and Seitenhoehe, the margins in Edit1 to Edit4, the type-area size
// in panel 0 of StatusBar1. Events reach the handlers below through the platform layer's
// guard; handlers call each other, and field writes run change handlers, as plain calls.

#include <QIcon>
#include <QWidget>

#include <memory>

#include "Construction.h"
#include "ExportPage.h"
#include "Margins.h"
#include "ResultFields.h"
#include "ResultSheet.h"

class QAction;
class QLabel;
class QPushButton;

namespace Platform {
class ComboList;
class EditField;
class PictureLabel;
class PopupMenu;
class RadioGroup;
class SaveDialog;
class SpeedButton;
class StatusBar;
} // namespace Platform

namespace Window {
// The window's and the application's icon.
QIcon paginorIcon();
// Left edge of the window on a screen of this width: centred by its outer width, halves
// to the even neighbour; may be negative on a narrow screen.
int windowLeftFor(int screenWidth);
inline constexpr int kWindowTop = 4;
inline constexpr int kOuterWidth = 634;
// A page-size field's look: the window colour where the side is given, the tooltip colour
// where it is derived.
void setDerivedLook(QWidget *field, bool derived);
// Where every construction's diagram stands, so captions and result fields fit them all.
inline constexpr QPoint kDiagramPosition(28, 100);
} // namespace Window

class TFormat : public QWidget
{
public:
    explicit TFormat(QWidget *parent = nullptr);
    ~TFormat() override;

    // Laid out in this order: labels and pictures below every field, button, list and bar.
    QLabel *Label1, *Label2;
    Platform::PictureLabel *Image1, *Image2, *Image3;
    QLabel *Label3, *Label4, *Label5, *Label6;
    Platform::SpeedButton *SpeedButton1, *SpeedButton2;
    QLabel *Label8;
    Platform::EditField *Seitenhoehe, *Seitenbreite;
    QPushButton *Button1;
    QWidget *Panel1;
    QLabel *Label7;
    Platform::EditField *Edit1, *Edit2, *Edit3, *Edit4;
    Platform::StatusBar *StatusBar1;
    Platform::ComboList *ComboBox1;
    Platform::RadioGroup *RadioGroup1;
    Platform::ComboList *ComboBox2;
    Platform::EditField *Edit5;
    QPushButton *Button2;
    Platform::EditField *Edit6;

    Platform::PopupMenu *PopupMenu1;
    QAction *WerteinZwischenablagealsText1, *WerteinZwischenablagealsGrafik1,
        *GrafikalsDateiabspeichern1, *SeitenlayoutVorschauproportional1, *Satzspiegelexportieren1;
    Platform::PopupMenu *PopupMenu2;
    QAction *WerteinZwischenablage1;
    std::unique_ptr<Platform::SaveDialog> SaveDialog1;
    // Opens the export dialog; empty in a test that does not ask for it.
    Window::ExportOpener exportOpener;

    bool showHint() const { return m_showHint; }
    void setShowHint(bool on) { m_showHint = on; }
    QString hint() const { return m_hint; }

    void FormCreate();

    // Proportion choice and page-size entry.
    void ComboBox1Select();
    void ComboBox1Change();
    void RadioGroup1Click();
    void SeitenbreiteChange();
    void SeitenhoeheChange();
    void SeitenhoeheKeyDown(int key, Qt::KeyboardModifiers shift);
    // Calculation and the Fibonacci series.
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Construction choice.
    void ComboBox2Change();
    // The context menus' output commands.
    void WerteinZwischenablagealsText1Click();
    void WerteinZwischenablagealsGrafik1Click();
    void GrafikalsDateiabspeichern1Click();
    void SeitenlayoutVorschauproportional1Click();
    void Satzspiegelexportieren1Click();
    void WerteinZwischenablage1Click();

    // What the output commands read back from the window.
    Geometry::ResultFields resultFields() const;
    // "Verdana", or "Arial" where Verdana cannot be set: chosen at start-up, drawn with by
    // the result pictures.
    const QString &uiFontName() const { return m_uiFontName; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildControls();
    void nameControls();
    void buildMenus();
    void setTabOrder();
    void connectHandlers();

    // Edit1 to Edit4.
    Platform::EditField *marginField(Geometry::Margin margin) const;
    // The menu items that need a result: off until the first calculation.
    void enableResultItems(bool on);
    void clearStatusText();
    void resetResultFields();
    void hideFibonacci();
    void discardShownResults();
    void showDiagram(Platform::PictureLabel *image);
    void showFirstConstruction();
    Platform::PictureLabel *diagramOf(Geometry::Construction construction) const;
    void showCaptions(Geometry::Construction construction);
    void applyConstruction(int row);
    void deriveHeightFromWidth();
    void deriveWidthFromHeight();

    Output::SheetContext sheetContext() const;

    QString m_uiFontName;
    QString m_hint;
    bool m_showHint = true;
};
