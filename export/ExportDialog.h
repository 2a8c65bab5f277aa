#pragma once

// The dialog "Satzspiegel exportieren": the window's page and the settings typed here become
// the command line's arguments; the command line's preparation checks and calculates them, and
// what it refuses stands beside the setting it names. Saving writes the bytes the command line
// writes for the command line shown.

#include <QDialog>

#include <optional>

#include "CalculationOptions.h"
#include "ExportArguments.h"
#include "ExportPage.h"
#include "SaveDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Drawing {
class PagePreview;
class PreviewPane;
} // namespace Drawing

namespace Export {

class BackgroundWork;
class SideBySidePages;

class ExportDialog : public QDialog
{
public:
    explicit ExportDialog(const Window::ExportPage &page, QWidget *parent = nullptr);

    struct SettingRow
    {
        QLabel *label;
        QLineEdit *value;
        QComboBox *unit;     // nullptr for plain text
        QLabel *message;     // the refusal this setting caused
        QComboBox *families; // the font's list, whose field `value` is; nullptr elsewhere
    };
    struct SwitchRow
    {
        QCheckBox *box;
        QLabel *message;
    };

    QListWidget *outputs;
    QLabel *message; // a refusal that names no setting
    QList<SettingRow> settingRows;
    QList<SwitchRow> switchRows;
    Drawing::PagePreview *preview;
    Drawing::PreviewPane *previewPane; // the preview with its zoom
    SideBySidePages *sideBySide;       // in the preview's place with every construction
    QLabel *figures;                   // the text output's figures for the settings
    BackgroundWork *figuresWork;       // prepares the figures and the pages off this thread
    QLineEdit *commandLine;
    QPushButton *saveButton, *clipboardButton, *closeButton;

    void save();
    void copyToClipboard();
    // What the fields hold now.
    Choices choices() const;

private:
    void buildControls();
    void connectControls();
    const Formats::Format &chosenOutput() const;
    // Shows which settings the chosen output takes, the command line and the drawing, or
    // beside its cause why the settings are refused.
    void showChoices();
    // Counting the characters per line, the slow figure, only where asked.
    std::optional<CommandLine::PreparedCalculation> prepared(bool countCharacters = true);
    void showRefusal(const CommandLine::Refusal &refusal);
    void clearRefusals();
    // The figures and, side by side, the pages of the text output for the choices, once
    // prepared off this thread, the last ones until then; greyed while a refusal stands (no
    // preparation).
    void showFigures(const Choices &choices, bool refused);
    void showFiguresOf(const Choices &choices,
                       const std::optional<CommandLine::PreparedCalculation> &text);
    void takeConstruction(const Geometry::PageRequest &request);

    Window::ExportPage m_page;
    QList<const Formats::Format *> m_outputs;
    Platform::SaveDialog m_saveDialog;
};

} // namespace Export
