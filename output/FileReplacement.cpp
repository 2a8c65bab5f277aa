#include "FileReplacement.h"

#include <QSaveFile>

#include "Failure.h"

namespace Output {

namespace {

[[noreturn]] void cannotCreate(const QString &fileName)
{
    throw Geometry::Failure(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
}

} // namespace

QString streamWriteFailure()
{
    return QStringLiteral("Stream-Schreibfehler");
}

void replaceFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        cannotCreate(fileName);
    write(file);
    // QSaveFile::commit() takes a failed flush of its last buffered bytes for success and
    // would put a truncated file in the target's place, so the flush is checked here.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw Geometry::Failure(streamWriteFailure());
    if (!file.commit()) {
        // The content is complete; only giving it the chosen name failed (too long, say).
        if (file.error() == QFileDevice::RenameError)
            cannotCreate(fileName);
        throw Geometry::Failure(streamWriteFailure());
    }
}

} // namespace Output
