#include "DisplayConnection.h"

#include "CommandLine.h"
#include "Failure.h"
#include "StandardStreams.h"
#include "WindowModule.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace DisplayConnection {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::vector<HeldMessage> held;
QString explicitPlatform;

QString reason()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!explicitPlatform.isEmpty())
        return u"die Qt-Plattform „%1“ lässt sich nicht starten"_s.arg(
            Geometry::quotedValue(explicitPlatform));
    if (display.isEmpty() && wayland.isEmpty())
        return u"keine Anzeige erreichbar (DISPLAY und WAYLAND_DISPLAY sind leer)"_s;
    return u"die Anzeige „%1“ ist nicht erreichbar"_s.arg(
        Geometry::quotedValue(display.isEmpty() ? wayland : display));
}

void holdWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const QByteArray line =
            CommandLine::standardErrorLine(windowFailure(reason()) + u'.').toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(int(CommandLine::ExitStatus::Failure));
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

// Qt notes on every start outside a login session (over su or ssh, in a container) that it
// keeps its runtime files under /tmp instead. The window works all the same, and the user
// can do nothing about it.
bool saysOnlyThatThereIsNoSession(const HeldMessage &m)
{
    return m.type == QtWarningMsg &&
           m.text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"_s);
}

// The platform named on the command line or in the environment, as QGuiApplication reads it.
QString platformAskedFor(int argc, char **argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    return platform;
}

} // namespace

std::unique_ptr<QApplication> open(int &argc, char **argv)
{
    explicitPlatform = platformAskedFor(argc, argv);
    if (explicitPlatform == u"xcb"_s || explicitPlatform.startsWith(u"wayland"_s))
        explicitPlatform.clear(); // for these the display is what is missing
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileConnecting);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage &m : held) {
        if (saysOnlyThatThereIsNoSession(m))
            continue;
        qt_message_output(
            m.type,
            QMessageLogContext(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                               m.function.isNull() ? nullptr : m.function.constData(),
                               m.category.isNull() ? nullptr : m.category.constData()),
            m.text);
    }
    held.clear();
    return application;
}

} // namespace DisplayConnection
