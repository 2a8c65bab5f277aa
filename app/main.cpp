#include <QApplication>

#include "Application.h"
#include "CommandLine.h"
#include "DisplayConnection.h"
#include "Seitenproportionen.h"
#include "Vorschau.h"

#include <cstdio>
#include <vector>

namespace {

// Read with a QCoreApplication of its own, so that answering --help or a wrong option
// needs no display. Qt's GUI options stay in argv for the QApplication that follows.
CommandLine::Decision readCommandLine(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc + 1);
    int count = argc;
    QCoreApplication core(count, arguments.data());
    Platform::installGermanTranslations(core);
    return CommandLine::decide(QCoreApplication::arguments());
}

void write(const QString &text, std::FILE *stream)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Paginor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAGINOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PAGINOR_APP_ID));

    const CommandLine::Decision decision = readCommandLine(argc, argv);
    if (!decision.openWindow) {
        write(decision.standardOutput, stdout);
        write(decision.standardError, stderr);
        return decision.exitStatus;
    }

    const auto app = DisplayConnection::open(argc, argv);
    Platform::installGermanTranslations(*app);
    Platform::setApplicationTitle(QStringLiteral("Paginor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/paginor.png")));

    TFormat format;
    TAbbildungsrahmen preview;
    format.show();
    return app->exec();
}
