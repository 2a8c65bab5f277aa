#include "StandardStreams.h"

#include "CommandLine.h"
#include "FileReplacement.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace CommandLine {

namespace {

bool closedAtStart[3] = {};

// 0 when all was written, else the system's error number; a stream closed at start takes
// nothing.
int writeAll(int descriptor, const QByteArray &bytes)
{
    if (closedAtStart[descriptor] && !bytes.isEmpty())
        return EBADF;
    return Formats::writeAll(descriptor, bytes.constData(), bytes.size());
}

} // namespace

void holdClosedStandardStreams()
{
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number: this one.
            closedAtStart[descriptor] = open("/dev/null", O_RDWR) == descriptor;
        }
    }
}

QString incompleteOutput(int errorNumber)
{
    return QStringLiteral("Die Ausgabe lässt sich nicht vollständig schreiben: %1.")
        .arg(Formats::writeFailureCause(errorNumber));
}

QString standardErrorLine(const QString &message)
{
    return QStringLiteral("paginor: ") + message + u'\n';
}

int deliver(const Decision &decision)
{
    // A closed pipe is answered by EPIPE here rather than by the signal's silent end.
    std::signal(SIGPIPE, SIG_IGN);
    constexpr int failure = int(ExitStatus::Failure);
    if (const int error = writeAll(STDOUT_FILENO, decision.standardOutput)) {
        if (!Formats::readerWentAway(error))
            writeAll(STDERR_FILENO, standardErrorLine(incompleteOutput(error)).toUtf8());
        return failure;
    }
    // A script learns that its command line was wrong from the status alone, line or no line.
    if (writeAll(STDERR_FILENO, decision.standardError.toUtf8()) != 0 &&
        decision.exitStatus != ExitStatus::Usage)
        return failure;
    return int(decision.exitStatus);
}

} // namespace CommandLine
