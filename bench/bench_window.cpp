// The main window against bare Qt widgets doing the same visible work: a keystroke in the
// width field, which under a ratio row derives the height and throws the results away every
// time. The start of the window is measured as a whole process in bench_startup.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "ComboList.h"
#include "EditField.h"
#include "RatioReport.h"
#include "WidgetsApplication.h"
#include "Seitenproportionen.h"

namespace {

// Two keystrokes an iteration: a digit and its deletion, so the text stays short.
void typeKeys(QLineEdit *field, benchmark::State &state)
{
    field->setText(QStringLiteral("21"));
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_0);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void keystrokeOurs(benchmark::State &state)
{
    TFormat format; // row 12, 8 : 9, width given
    format.show();
    typeKeys(format.Seitenbreite, state);
}

void keystrokeFloor(benchmark::State &state)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    typeKeys(field, state);
}

void calculate(benchmark::State &state)
{
    TFormat format;
    format.show();
    format.Seitenbreite->writeText(QStringLiteral("210"));
    for (auto _ : state)
        format.Button1Click();
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WidgetsApplication app(argc, argv);
    Bench::registerPair("keystroke in the width field", keystrokeOurs, keystrokeFloor);
    benchmark::RegisterBenchmark("Button1Click", calculate);
    return Bench::runAll(argc, argv);
}
