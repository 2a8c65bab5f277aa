// The export dialog's preview while a designer types: from a changed leading to the new proof
// of an A4 spread on the screen, against writing that proof's PDF from the same settings in
// the same run; and, typing a leading digit by digit at a brisk typist's pace, the longest the
// dialog's thread goes without processing an event, against a frame of 60 Hz.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include "CommandLine.h"
#include "ExportDialog.h"
#include "PagePreview.h"
#include "RatioReport.h"
#include "TypingGaps.h"
#include "WidgetsApplication.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const Window::ExportPage kA4{u"210"_s, u"297"_s, u"paginor"_s};

QLineEdit *leadingOf(Export::ExportDialog &dialog)
{
    for (const Export::ExportDialog::SettingRow &r : dialog.settingRows)
        if (r.label->text() == u"Zeilenabstand"_s)
            return r.value;
    return nullptr;
}

// The dialog offscreen with the proof chosen and its first preview drawn.
std::unique_ptr<Export::ExportDialog> proofDialog()
{
    auto dialog = std::make_unique<Export::ExportDialog>(kA4);
    dialog->resize(1000, 700);
    dialog->show();
    const QList<const Formats::Format *> outputs = Export::offeredOutputs();
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (outputs[i]->nameText() == u"proof"_s)
            dialog->outputs->setCurrentRow(int(i));
    QSignalSpy shown(dialog->preview, &Drawing::PagePreview::imageShown);
    if (dialog->preview->image().isNull())
        shown.wait(10000);
    return dialog;
}

const QString kLeadings[] = {u"12"_s, u"13"_s};

void previewOurs(benchmark::State &state)
{
    const std::unique_ptr<Export::ExportDialog> dialog = proofDialog();
    QLineEdit *leading = leadingOf(*dialog);
    QSignalSpy shown(dialog->preview, &Drawing::PagePreview::imageShown);
    int i = 0;
    for (auto _ : state) {
        leading->setText(kLeadings[i++ % 2]);
        if (!shown.wait(10000))
            state.SkipWithError("no preview");
    }
}

void previewFloor(benchmark::State &state)
{
    const std::unique_ptr<Export::ExportDialog> dialog = proofDialog();
    QLineEdit *leading = leadingOf(*dialog);
    int i = 0;
    for (auto _ : state) {
        leading->setText(kLeadings[i++ % 2]);
        const QByteArray pdf = CommandLine::writtenOrDrawn(
            CommandLine::prepareCalculation(Export::argumentsFor(kA4, dialog->choices())));
        benchmark::DoNotOptimize(pdf.size());
    }
}

void typingGaps(benchmark::State &state)
{
    const std::unique_ptr<Export::ExportDialog> dialog = proofDialog();
    QLineEdit *leading = leadingOf(*dialog);
    QSignalSpy shown(dialog->preview, &Drawing::PagePreview::imageShown);
    Bench::typeALeading(
        state, leading,
        [&] {
            QSignalSpy cleared(dialog->preview, &Drawing::PagePreview::imageShown);
            cleared.wait(10000);
            shown.clear();
        },
        [&] { return !shown.isEmpty(); });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WidgetsApplication app(argc, argv);
    // The preview is drawn on a thread of its own.
    Bench::registerThreadedPair("proof preview, A4 spread", previewOurs, previewFloor);
    Bench::registerTyping("typing a leading: longest gap", typingGaps);
    return Bench::runAll(argc, argv);
}
