#pragma once

// Files the program writes go through here: the content is written to a temporary file
// beside the target and takes the target's place only once all of it is on disk, so a
// failed write leaves an existing file as it was and no temporary file behind.

#include <functional>

class QIODevice;
class QString;

namespace Formats {

// Throws Geometry::Failure: "Datei %1 kann nicht erstellt werden" when the name cannot be
// created there, "Stream-Schreibfehler" when a write fails. Whatever `write` throws passes
// through, and the target stays as it was.
void replaceFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

QString streamWriteFailure();

} // namespace Formats
