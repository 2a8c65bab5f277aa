#pragma once

// The command line's answer reaches its reader completely or the run says that it did not:
// a full disk or a closed descriptor ends with one line on standard error and exit status 1,
// a reader that went away (a closed pipe) ends quietly with status 1.

#include <QByteArray>
#include <QString>

namespace CommandLine {

struct Decision;

// Run first: a standard stream that was closed at start is held open on /dev/null, so that
// no file the program opens takes its number, and is remembered as closed.
void holdClosedStandardStreams();

// Writes the decision's answer and returns the exit status the run ends with.
int deliver(const Decision &decision);

// What a run says when its answer, on standard output or in the file of --output, did not
// reach its reader completely: the sentence, from the system's error number.
QString incompleteOutput(int errorNumber);

// The line a run writes on standard error for a message: the program's name before it.
QString standardErrorLine(const QString &message);

} // namespace CommandLine
