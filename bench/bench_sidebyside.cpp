// The export dialog comparing every construction: from a changed leading to the side-by-side
// pages drawn, their characters per line set in the font, against writing the proof's PDF for
// an A4 page in the same font and leading, the floor the dialog's previews are held to.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "CommandLine.h"
#include "ExportArguments.h"
#include "ExportDialog.h"
#include "RatioReport.h"
#include "WidgetsApplication.h"
#include "SideBySidePages.h"

namespace {

const QString kFont = QStringLiteral("DejaVu Serif");

Export::ExportDialog::SettingRow rowOf(const Export::ExportDialog &dialog, const QString &label)
{
    for (const Export::ExportDialog::SettingRow &r : dialog.settingRows)
        if (r.label->text() == label)
            return r;
    qFatal("no setting %s", qPrintable(label));
}

void sideBySideDrawn(benchmark::State &state)
{
    Export::ExportDialog dialog(
        {QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("b")});
    dialog.resize(1100, 760);
    dialog.show();
    const QList<const Formats::Format *> outputs = Export::offeredOutputs();
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (outputs[i]->nameText() == QStringLiteral("json"))
            dialog.outputs->setCurrentRow(int(i));
    rowOf(dialog, QStringLiteral("Schrift")).value->setText(kFont);
    dialog.switchRows[Export::sideBySideSwitch()].box->setChecked(true);
    QLineEdit *leading = rowOf(dialog, QStringLiteral("Zeilenabstand")).value;
    bool odd = false;
    for (auto _ : state) {
        leading->setText((odd = !odd) ? QStringLiteral("12") : QStringLiteral("13"));
        dialog.sideBySide->repaint();
    }
    if (dialog.sideBySide->pages().empty())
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

} // namespace

int main(int argc, char **argv)
{
    Bench::WidgetsApplication app(argc, argv);
    Bench::registerPair("side-by-side pages after a changed leading", sideBySideDrawn,
                        proofWritten);
    return Bench::runAll(argc, argv);
}
