#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include "CommandLine.h"
#include "DrawingModule.h"
#include "StandardStreams.h"
#include "Translations.h"
#include "WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// As QCoreApplication::arguments() would give them; Qt's GUI options stay in argv for the
// window.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// A module beside the program, by the same relative path in the build tree and in an
// installation. There is no application object to ask for the program's directory.
QString besideTheProgram(const QString &relativePath)
{
    return QFileInfo(u"/proc/self/exe"_s).canonicalPath() + u'/' + relativePath;
}

int runWindow(int argc, char **argv)
{
    QLibrary module(besideTheProgram(QStringLiteral(PAGINOR_WINDOW_MODULE)));
    // Never unloaded: the window's application leaves objects behind whose code is the
    // module's, and they are destroyed only when the process ends. Functions are bound when
    // first called; tests/app/tst_windowmodule holds the program to lending all the module takes.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    auto *run = reinterpret_cast<RunWindow *>(module.resolve(kRunWindowSymbol));
    if (!run) {
        // Qt tells why a library does not load, but not that a symbol is missing.
        const QString why =
            module.isLoaded()
                ? u"%1 fehlt in %2"_s.arg(QLatin1StringView(kRunWindowSymbol), module.fileName())
                : module.errorString();
        return CommandLine::deliver(CommandLine::failed(windowFailure(why)));
    }
    return run(&argc, argv);
}

// Answers and calculations need no display, and a QCoreApplication with the translator for
// Qt's texts in German; it is gone before a drawing module builds its own application.
CommandLine::Decision answer(int argc, char **argv, const CommandLine::Reading &reading)
{
    QCoreApplication core(argc, argv);
    Translations::installGerman(core);
    return CommandLine::decide(reading, isatty(STDOUT_FILENO) == 1);
}

CommandLine::Decision writeWithGui(const QString &modulePath, const CommandLine::GuiOutput &output)
{
    void *module = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    auto *write = module ? reinterpret_cast<WriteWithGui *>(dlsym(module, output.writer)) : nullptr;
    if (!write)
        return CommandLine::failed(
            QStringLiteral("%1 kann nicht geschrieben werden: %2")
                .arg(output.format.toUpper(), QString::fromLocal8Bit(dlerror())));
    const QByteArray bytes = write(output.calculation, output.options);
    if (bytes.isEmpty())
        return CommandLine::failed(
            QStringLiteral("%1 kann nicht gezeichnet werden.").arg(output.format.toUpper()));
    return CommandLine::delivered(bytes, output.outputFile);
}

int run(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Paginor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGINOR_VERSION));

    // Most starts ask for the window, which the arguments alone tell: its QApplication is then
    // the run's only application object.
    const CommandLine::Reading reading = CommandLine::read(argumentsOf(argc, argv));
    if (reading.opensWindow())
        return runWindow(argc, argv);
    const CommandLine::Decision decision = answer(argc, argv, reading);
    if (decision.guiOutput)
        return CommandLine::deliver(writeWithGui(
            besideTheProgram(QStringLiteral(PAGINOR_DRAWING_MODULE)), *decision.guiOutput));
    return CommandLine::deliver(decision);
}

} // namespace

int main(int argc, char **argv)
{
    CommandLine::holdClosedStandardStreams();
    try {
        return run(argc, argv);
    } catch (...) {
        return CommandLine::endWithCurrentException();
    }
}
