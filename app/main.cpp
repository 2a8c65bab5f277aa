#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "CommandLine.h"
#include "DrawingModule.h"
#include "StandardStreams.h"
#include "Translations.h"
#include "WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

struct Start
{
    CommandLine::Decision decision;
    QString windowModule, drawingModule;
};

// Read with a QCoreApplication of its own, so that answering --help, a calculation or a
// wrong option needs no display. Qt's GUI options stay in argv for the window.
Start readCommandLine(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc + 1);
    int count = argc;
    QCoreApplication core(count, arguments.data());
    Translations::installGerman(core);
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {CommandLine::decide(QCoreApplication::arguments(), isatty(STDOUT_FILENO) == 1),
            programDir.filePath(QStringLiteral(PAGINOR_WINDOW_MODULE)),
            programDir.filePath(QStringLiteral(PAGINOR_DRAWING_MODULE))};
}

int runWindow(const QString &modulePath, int argc, char **argv)
{
    void *module = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    auto *run = module ? reinterpret_cast<RunWindow *>(dlsym(module, kRunWindowSymbol)) : nullptr;
    if (!run) {
        CommandLine::Decision failed;
        failed.standardError = QStringLiteral("paginor: Das Fenster kann nicht geöffnet werden: %1\n")
                                   .arg(QString::fromLocal8Bit(dlerror()));
        failed.exitStatus = CommandLine::ExitStatus::Failure;
        return CommandLine::deliver(failed);
    }
    return run(&argc, argv);
}

CommandLine::Decision writeWithGui(const QString &modulePath, const CommandLine::GuiOutput &output)
{
    void *module = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    auto *write =
        module ? reinterpret_cast<WriteWithGui *>(dlsym(module, kWriteWithGuiSymbol)) : nullptr;
    if (!write)
        return CommandLine::failed(
            QStringLiteral("%1 kann nicht geschrieben werden: %2")
                .arg(output.format.toUpper(), QString::fromLocal8Bit(dlerror())));
    const QByteArray bytes = write(output.format, output.calculation, output.options);
    if (bytes.isEmpty())
        return CommandLine::failed(
            QStringLiteral("%1 kann nicht gezeichnet werden.").arg(output.format.toUpper()));
    return CommandLine::delivered(bytes, output.outputFile);
}

} // namespace

int main(int argc, char **argv)
{
    CommandLine::holdClosedStandardStreams();
    QCoreApplication::setApplicationName(QStringLiteral("Paginor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGINOR_VERSION));

    const Start start = readCommandLine(argc, argv);
    if (start.decision.openWindow)
        return runWindow(start.windowModule, argc, argv);
    if (start.decision.guiOutput)
        return CommandLine::deliver(writeWithGui(start.drawingModule, *start.decision.guiOutput));
    return CommandLine::deliver(start.decision);
}
