#pragma once

// Files the program writes go through here. A regular file, or a name not yet taken, is
// written to an unnamed file beside it, which takes its place with its mode, owner, group,
// access list and extended attributes only once all of it is on disk: a failed or
// interrupted write leaves an existing file as it was and no temporary file behind. A
// device, pipe or terminal is written straight through, as the shell's `> NAME` does, and
// never replaced.

#include <functional>

#include "Failure.h"

class QIODevice;
class QString;

namespace Formats {

// A write the system refused, with its reason; the window shows it as "Stream-Schreibfehler".
class WriteFailure : public Geometry::Failure
{
public:
    explicit WriteFailure(int errorNumber);
    int errorNumber() const noexcept { return m_errorNumber; }

private:
    int m_errorNumber;
};

// Throws Geometry::Failure "Datei %1 kann nicht erstellt werden" when the name cannot be
// created or opened there (a directory or a socket, say), Geometry::Failure too when the new
// file could not keep the old one's access list or user attributes, WriteFailure when a
// write fails.
// Whatever `write` throws passes through, unless the target refused a write first: then it
// is that WriteFailure. A replaced target stays as it was.
void replaceFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

QString streamWriteFailure();

// Writes all of it to the descriptor, again where a signal interrupted a write: 0 when all
// was written, else the system's error number.
int writeAll(int descriptor, const char *data, qsizetype size);

// A reader that went away (EPIPE) has what it wanted, as `| head` has: the write failed, but
// there is nobody left to tell and nothing worth a line.
bool readerWentAway(int errorNumber);

// Why writing failed, in German, from the system's error number.
QString writeFailureCause(int errorNumber);

} // namespace Formats
