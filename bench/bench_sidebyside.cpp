// The export dialog comparing every construction: from a changed leading to the side-by-side
// pages drawn, their characters per line set in the font, against writing the proof's PDF for
// an A4 page in the same font and leading, the floor the dialog's previews are held to; and,
// typing a leading digit by digit, the longest the dialog's thread goes without processing an
// event.

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "BackgroundWork.h"
#include "CommandLine.h"
#include "ExportArguments.h"
#include "ExportDialog.h"
#include "RatioReport.h"
#include "SideBySidePages.h"
#include "TypingGaps.h"
#include "WidgetsApplication.h"

#include <memory>

namespace {

const QString kFont = QStringLiteral("DejaVu Serif");

QLineEdit *leadingOf(const Export::ExportDialog &dialog)
{
    for (const Export::ExportDialog::SettingRow &r : dialog.settingRows)
        if (r.label->text() == QStringLiteral("Zeilenabstand"))
            return r.value;
    qFatal("no leading");
}

// Until the figures and pages prepared off the dialog's thread are shown.
void waitForPages(const Export::ExportDialog &dialog)
{
    // Asleep until the answer's event: with a time limit, processEvents() does not wait.
    while (dialog.figuresWork->pending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Shown, with the JSON output, the font named and every construction side by side.
std::unique_ptr<Export::ExportDialog> sideBySideDialog()
{
    auto dialog = std::make_unique<Export::ExportDialog>(
        Window::ExportPage{QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("b")});
    dialog->resize(1100, 760);
    dialog->show();
    const QList<const Formats::Format *> outputs = Export::offeredOutputs();
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (outputs[i]->nameText() == QStringLiteral("json"))
            dialog->outputs->setCurrentRow(int(i));
    for (const Export::ExportDialog::SettingRow &r : dialog->settingRows)
        if (r.label->text() == QStringLiteral("Schrift"))
            r.value->setText(kFont);
    dialog->switchRows[Export::sideBySideSwitch()].box->setChecked(true);
    waitForPages(*dialog);
    return dialog;
}

void sideBySideDrawn(benchmark::State &state)
{
    const std::unique_ptr<Export::ExportDialog> dialog = sideBySideDialog();
    QLineEdit *leading = leadingOf(*dialog);
    bool odd = false;
    for (auto _ : state) {
        leading->setText((odd = !odd) ? QStringLiteral("12") : QStringLiteral("13"));
        waitForPages(*dialog);
        dialog->sideBySide->repaint();
    }
    if (dialog->sideBySide->pages().empty())
        state.SkipWithError("no pages side by side");
}

void proofWritten(benchmark::State &state)
{
    CommandLine::CalculationArguments a;
    a.page = QStringLiteral("A4");
    a.leading = QStringLiteral("12pt");
    a.font = kFont;
    a.format = QStringLiteral("proof");
    const CommandLine::PreparedCalculation prepared = CommandLine::prepareCalculation(a);
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandLine::writtenOrDrawn(prepared));
}

void typingGaps(benchmark::State &state)
{
    const std::unique_ptr<Export::ExportDialog> dialog = sideBySideDialog();
    QLineEdit *leading = leadingOf(*dialog);
    Bench::typeALeading(
        state, leading, [&] { waitForPages(*dialog); },
        [&] { return !dialog->figuresWork->pending(); });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WidgetsApplication app(argc, argv);
    // The pages are prepared on a thread of their own.
    Bench::registerThreadedPair("side-by-side pages after a changed leading", sideBySideDrawn,
                                proofWritten);
    Bench::registerTyping("typing a leading side by side: longest gap", typingGaps);
    return Bench::runAll(argc, argv);
}
