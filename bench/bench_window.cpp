// The main window against bare Qt widgets doing the same visible work: building and
// showing the windows at start-up, and a keystroke in the width field, which under a
// ratio row derives the height and throws the results away every time.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "Application.h"
#include "ComboList.h"
#include "EditField.h"
#include "RatioReport.h"
#include "Seitenproportionen.h"
#include "Vorschau.h"

namespace {

void startOurs(benchmark::State &state)
{
    for (auto _ : state) {
        TFormat format;
        TAbbildungsrahmen preview;
        format.show();
        QApplication::processEvents();
    }
}

void startFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(626, 703);
        window.show();
        QApplication::processEvents();
    }
}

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::setApplicationTitle(QStringLiteral("Paginor"));
    Bench::registerPair("start-up: build and show the windows", startOurs, startFloor);
    Bench::registerPair("keystroke in the width field", keystrokeOurs, keystrokeFloor);
    benchmark::RegisterBenchmark("Button1Click", calculate);
    return Bench::runAll(argc, argv);
}
