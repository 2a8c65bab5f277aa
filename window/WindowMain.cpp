#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <thread>
#include <type_traits>

#include "Application.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "DisplayConnection.h"
#include "ExportModule.h"
#include "FirstPaintReport.h"
#include "Printing.h"
#include "Seitenproportionen.h"
#include "Translations.h"
#include "PreviewWindow.h"
#include "WindowModule.h"

namespace {

int runWindow(int &argc, char **argv)
{
    // Reading the font configuration is the largest single step of the start; it needs no
    // display, so it runs while the display connection is made, and is done before any text
    // is measured.
    std::jthread fontConfiguration([] {
        // Only a head start: where it fails, Qt's font database initialises fontconfig again
        // when it first needs a font and warns itself of what it cannot find, so a failure
        // here is worth no line of its own.
        static_cast<void>(FcInit());
    });
    QGuiApplication::setDesktopFileName(QStringLiteral(PAGINOR_APP_ID));
    const auto app = DisplayConnection::open(argc, argv);
    Translations::installGerman(*app);
    Platform::setApplicationTitle(QStringLiteral("Paginor"));
    Platform::setPrintDialog(&Output::runPrintDialog);
    fontConfiguration.join();

    TFormat format;
    format.exportOpener = [](const Window::ExportPage &page, QWidget *parent) {
        showExportDialog(QStringLiteral(PAGINOR_EXPORT_MODULE), page, parent);
    };
    QApplication::setWindowIcon(format.windowIcon()); // for the preview, read once
    const PreviewWindowOnDemand preview;
    FirstPaintReport::watch(&format);
    format.show();
    return app->exec();
}

} // namespace

extern "C" Q_DECL_EXPORT int paginorRunWindow(int *argc, char **argv)
{
    // An event's own failures end at its guard; this one catches what fails while the
    // windows are built or torn down.
    try {
        return runWindow(*argc, argv);
    } catch (...) {
        return CommandLine::endWithCurrentException();
    }
}

static_assert(std::is_same_v<decltype(paginorRunWindow), RunWindow>);
