// The export dialog's preview while a designer types: from a changed leading to the new proof
// of an A4 spread on the screen, against writing that proof's PDF from the same settings in
// the same run; and, typing a leading digit by digit at a brisk typist's pace, the longest the
// dialog's thread goes without processing an event, against a frame of 60 Hz.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include "Application.h"
#include "CommandLine.h"
#include "ExportDialog.h"
#include "PagePreview.h"
#include "RatioReport.h"
#include "TypingGaps.h"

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
    Bench::Gaps gaps;
    for (auto _ : state) {
        leading->clear();
        QSignalSpy shown(dialog->preview, &Drawing::PagePreview::imageShown);
        shown.wait(10000);
        shown.clear();
        Bench::noteGaps(gaps, leading, u"12,5"_s, [&] { return !shown.isEmpty(); });
    }
    Bench::reportGaps(state, gaps);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::setApplicationTitle(u"Paginor"_s);
    // The preview is drawn on a thread of its own: the process's CPU time counts, and the
    // time on the clock is what the designer waits.
    const std::string preview = "proof preview, A4 spread";
    for (benchmark::internal::Benchmark *b :
         {benchmark::RegisterBenchmark(preview.c_str(), previewOurs),
          benchmark::RegisterBenchmark((preview + Bench::kFloorSuffix).c_str(), previewFloor)})
        b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("typing a leading: longest gap", typingGaps)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    return Bench::runAll(argc, argv);
}
