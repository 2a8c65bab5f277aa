#include "FileReplacement.h"

#include <QSaveFile>

#include "Failure.h"

namespace Formats {

namespace {

// Passes writes on and remembers one that came back short: a file device reports a block
// it could write only in part as the bytes written, without an error.
class ShortWriteGuard : public QIODevice
{
public:
    explicit ShortWriteGuard(QIODevice &target) : m_target(target)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed || m_target.write(data, size) != size) {
            m_failed = true;
            return -1;
        }
        return size;
    }

private:
    QIODevice &m_target;
    bool m_failed = false;
};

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
    ShortWriteGuard guard(file);
    write(guard);
    // QSaveFile::commit() takes a failed flush of its last buffered bytes for success and
    // would put a truncated file in the target's place, so the flush is checked here.
    if (guard.failed() || !file.flush() || file.error() != QFileDevice::NoError)
        throw Geometry::Failure(streamWriteFailure());
    if (!file.commit()) {
        // The content is complete; only giving it the chosen name failed (too long, say).
        if (file.error() == QFileDevice::RenameError)
            cannotCreate(fileName);
        throw Geometry::Failure(streamWriteFailure());
    }
}

} // namespace Formats
