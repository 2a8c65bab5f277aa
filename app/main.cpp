#include <QCoreApplication>

#include "CommandLine.h"
#include "Modules.h"
#include "StandardStreams.h"
#include "Translations.h"
#include "WindowModule.h"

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

int runWindow(int argc, char **argv)
{
    // Functions are bound when first called, which the start of the window does not wait for.
    QString why;
    auto *run = CommandLine::entryOf<RunWindow>(QStringLiteral(PAGINOR_WINDOW_MODULE),
                                                kRunWindowSymbol, {}, why);
    if (!run) {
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

CommandLine::Decision writeWithGui(const CommandLine::GuiOutput &output)
{
    try {
        return CommandLine::delivered(
            CommandLine::drawn(output.writer, output.format, output.calculation, output.options),
            output.outputFile);
    } catch (const CommandLine::Refusal &refusal) {
        return CommandLine::failed(refusal.message);
    }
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
        return CommandLine::deliver(writeWithGui(*decision.guiOutput));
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
