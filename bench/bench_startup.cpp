// Start-up cost: building and showing the main window with its hidden preview, against
// building and showing a bare QWidget, on the offscreen platform.

#include <QApplication>
#include <QWidget>

#include "Application.h"
#include "Dialogs.h"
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::setApplicationTitle(QStringLiteral("Paginor"));
    Bench::registerPair("start-up: build and show the windows", startOurs, startFloor);
    return Bench::runAll(argc, argv);
}
