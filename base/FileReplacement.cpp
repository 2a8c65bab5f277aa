#include "FileReplacement.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Formats {

namespace {

constexpr qsizetype kBlockSize = 64 * 1024;

[[noreturn]] void cannotCreate(const QString &fileName)
{
    throw Geometry::Failure(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
}

// 0 when all of it was written, else the system's error number.
int writeAll(int descriptor, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Gathers a writer's many small pieces into blocks. After the first refused write it takes
// nothing more, so that a writer that ignores failures (QPdfWriter does) leaves no gap
// followed by more content.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int descriptor) : m_descriptor(descriptor)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int error() const { return m_error; }
    // 0 when everything reached the descriptor, else the first error number.
    int finish()
    {
        pass();
        return m_error;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_block.size() + size > kBlockSize)
            pass();
        if (m_error == 0 && size >= kBlockSize)
            m_error = writeAll(m_descriptor, data, size);
        else if (m_error == 0)
            m_block.append(data, size);
        return m_error == 0 ? size : -1;
    }

private:
    void pass()
    {
        if (m_error == 0)
            m_error = writeAll(m_descriptor, m_block.constData(), m_block.size());
        m_block.clear();
    }

    int m_descriptor;
    int m_error = 0;
    QByteArray m_block;
};

void writeInto(int descriptor, const std::function<void(QIODevice &)> &write)
{
    DescriptorDevice device(descriptor);
    try {
        write(device);
    } catch (const Geometry::Failure &) {
        if (device.error() != 0)
            throw WriteFailure(device.error());
        throw;
    }
    if (const int error = device.finish())
        throw WriteFailure(error);
}

class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }
    // 0, or the error a network file system may keep for the close.
    int close()
    {
        const int closed = ::close(std::exchange(m_descriptor, -1));
        return closed == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_descriptor;
};

// A reader that went away answers a write with EPIPE and SIGPIPE, and the signal would end
// the program without a word; this thread holds it back while writing and drops it.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        m_pendingBefore = pending();
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;
    ~PipeSignalHeld()
    {
        if (!m_pendingBefore && pending()) {
            const timespec now{};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    static bool pending()
    {
        sigset_t signals;
        return sigpending(&signals) == 0 && sigismember(&signals, SIGPIPE) == 1;
    }

    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_pendingBefore;
};

// The name a replacement takes: the file a symbolic link leads to, so that the link stays.
QByteArray replacedPath(QByteArray path)
{
    // As many links as the system follows in one name.
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.constData(), target, sizeof target);
        if (length <= 0 || size_t(length) == sizeof target)
            break;
        QByteArray next(target, length);
        if (!next.startsWith('/'))
            next.prepend(path.left(path.lastIndexOf('/') + 1));
        path = next;
    }
    return path;
}

// Created beside the target, so that renaming it stays within one file system; it is
// removed again unless it took the target's place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QByteArray &target)
    {
        const QByteArray prefix = target.left(target.lastIndexOf('/') + 1) + ".paginor-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path =
                prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            // 0666 as for any new file: the umask takes off what the user wants taken off.
            const int descriptor =
                open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                m_descriptor = std::make_unique<Descriptor>(descriptor);
                m_path = path;
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        m_descriptor.reset();
        if (!m_path.isEmpty())
            unlink(m_path.constData());
    }
    bool isOpen() const { return m_descriptor != nullptr; }
    int descriptor() const { return m_descriptor->get(); }
    int close() { return m_descriptor->close(); }
    bool takePlaceOf(const QByteArray &target)
    {
        if (rename(m_path.constData(), target.constData()) != 0)
            return false;
        m_path.clear();
        return true;
    }

private:
    std::unique_ptr<Descriptor> m_descriptor;
    QByteArray m_path;
};

// As editors keep a file they save by replacing it: the owner where the process may give it
// (as root), the group where the user belongs to it, then the mode. Set-id bits stay only
// with the owner or group they were given for. A file system without owners or modes keeps
// its own; that is no reason to refuse the content.
void keepOwnerAndMode(int descriptor, const struct stat &old)
{
    mode_t mode = old.st_mode & 07777;
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        mode &= ~mode_t(S_ISUID);
        if (fchown(descriptor, uid_t(-1), old.st_gid) != 0)
            mode &= ~mode_t(S_ISGID);
    }
    fchmod(descriptor, mode);
}

void replaceRegular(const QString &fileName, const QByteArray &path, const struct stat *old,
                    const std::function<void(QIODevice &)> &write)
{
    const QByteArray target = replacedPath(path);
    TemporaryFile temporary(target);
    if (!temporary.isOpen())
        cannotCreate(fileName);
    writeInto(temporary.descriptor(), write);
    if (old)
        keepOwnerAndMode(temporary.descriptor(), *old);
    if (fdatasync(temporary.descriptor()) != 0)
        throw WriteFailure(errno);
    if (const int error = temporary.close())
        throw WriteFailure(error);
    // The content is complete; only giving it the chosen name can fail now.
    if (!temporary.takePlaceOf(target))
        cannotCreate(fileName);
}

void replaceExisting(const QString &fileName, const QByteArray &path, const struct stat &old,
                     const std::function<void(QIODevice &)> &write)
{
    // Renaming asks the folder's permission only; a file the user may not write stays
    // refused, as writing into it would be.
    if (faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        cannotCreate(fileName);
    replaceRegular(fileName, path, &old, write);
}

} // namespace

WriteFailure::WriteFailure(int errorNumber)
    : Failure(streamWriteFailure()), m_errorNumber(errorNumber)
{
}

QString streamWriteFailure()
{
    return QStringLiteral("Stream-Schreibfehler");
}

QString writeFailureCause(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("kein Platz mehr auf dem Gerät");
    case EBADF:
        return QStringLiteral("die Ausgabe ist geschlossen");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case EFBIG:
        return QStringLiteral("die Datei wäre zu groß");
    case EDQUOT:
        return QStringLiteral("das Kontingent ist erschöpft");
    case EPIPE:
        return QStringLiteral("der Leser hat die Verbindung geschlossen");
    default:
        return QStringLiteral("Systemfehler %1").arg(errorNumber);
    }
}

void replaceFile(const QString &fileName, const std::function<void(QIODevice &)> &write)
{
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty())
        cannotCreate(fileName);
    struct stat found;
    if (stat(path.constData(), &found) != 0) {
        if (errno != ENOENT)
            cannotCreate(fileName);
        return replaceRegular(fileName, path, nullptr, write);
    }
    if (S_ISREG(found.st_mode))
        return replaceExisting(fileName, path, found, write);
    if (S_ISDIR(found.st_mode))
        cannotCreate(fileName);

    // What is written is what was opened: a pipe's open waits for its reader, as the shell's
    // does, and a terminal opened does not become the program's controlling terminal. A
    // socket cannot be opened (ENXIO) and is refused as the shell refuses it.
    Descriptor opened(open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    struct stat kind;
    if (opened.get() < 0 || fstat(opened.get(), &kind) != 0)
        cannotCreate(fileName);
    if (S_ISREG(kind.st_mode)) { // it became one since it was looked at
        opened.close();
        return replaceExisting(fileName, path, kind, write);
    }
    const PipeSignalHeld held;
    writeInto(opened.get(), write);
    if (const int error = opened.close())
        throw WriteFailure(error);
}

} // namespace Formats
