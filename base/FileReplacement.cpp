#include "FileReplacement.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Formats {

namespace {

constexpr qsizetype kBlockSize = 64 * 1024;

[[noreturn]] void cannotCreate(const QString &fileName)
{
    throw Geometry::Failure(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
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

// The name a new file has while it is being given the target's: a signal that ends the
// program then removes it first, and ends the program as it would have. Where the signal
// was ignored before (nohup), it stays ignored. One replacement at a time holds the name.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
char pendingName[PATH_MAX];
volatile sig_atomic_t pendingNamed = 0;

extern "C" void removePendingAndEnd(int signalNumber)
{
    const int savedErrno = errno;
    if (pendingNamed)
        unlink(pendingName);
    ::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    errno = savedErrno;
}

class PendingName
{
public:
    PendingName()
    {
        struct sigaction action;
        memset(&action, 0, sizeof action);
        action.sa_handler = removePendingAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            m_installed[i] = sigaction(kEndingSignals[i], nullptr, &m_previous[i]) == 0 &&
                             m_previous[i].sa_handler != SIG_IGN &&
                             sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
    }
    PendingName(const PendingName &) = delete;
    PendingName &operator=(const PendingName &) = delete;
    ~PendingName()
    {
        pendingNamed = 0;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (m_installed[i])
                sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }
    // Before the name is taken: a signal between taking it and holding it would leave it.
    bool hold(const QByteArray &path)
    {
        if (size_t(path.size()) >= sizeof pendingName)
            return false;
        pendingNamed = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        memcpy(pendingName, path.constData(), size_t(path.size()) + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pendingNamed = 1;
        return true;
    }
    void release() { pendingNamed = 0; }

private:
    struct sigaction m_previous[std::size(kEndingSignals)];
    bool m_installed[std::size(kEndingSignals)] = {};
};

QByteArray temporaryName(const QByteArray &target)
{
    return target.left(target.lastIndexOf('/') + 1) + ".paginor-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The new content, beside the target so that renaming it stays within one file system.
// Unnamed until it is complete, so that nothing is left of it whatever ends the program;
// where the file system has no unnamed files, under a temporary name that is removed again
// unless it took the target's place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QByteArray &target)
    {
        // Naming an unnamed file goes through its link in /proc.
        if (access("/proc/self/fd", X_OK) == 0) {
            const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
            // 0666 as for any new file: the umask takes off what the user wants taken off.
            const int descriptor = open(folder.isEmpty() ? "." : folder.constData(),
                                        O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                m_descriptor = std::make_unique<Descriptor>(descriptor);
                return;
            }
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path = temporaryName(target);
            if (!m_pending.hold(path))
                return;
            const int descriptor =
                open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor >= 0) {
                m_descriptor = std::make_unique<Descriptor>(descriptor);
                m_path = path;
                return;
            }
            m_pending.release();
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
    // Names an unnamed file and closes it: 0, or the error number of a close that failed.
    // `named` is false where no name could be given.
    int close(const QByteArray &target, bool &named)
    {
        named = !m_path.isEmpty() || link(target);
        return named ? m_descriptor->close() : 0;
    }
    bool takePlaceOf(const QByteArray &target)
    {
        if (rename(m_path.constData(), target.constData()) != 0)
            return false;
        m_pending.release();
        m_path.clear();
        return true;
    }

private:
    // AT_EMPTY_PATH would need a capability; the descriptor's link in /proc does not.
    bool link(const QByteArray &target)
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_descriptor->get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path = temporaryName(target);
            if (!m_pending.hold(path))
                return false;
            if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) ==
                0) {
                m_path = path;
                return true;
            }
            m_pending.release();
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    PendingName m_pending;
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

// The old file's access list, after the mode: setting the mode rewrote the list's mask. One
// that says no more than the mode need not be kept where it cannot be (a file system
// without lists); an extended one must, or others would gain the group's rights.
bool keptAccessList(int descriptor, const QByteArray &old)
{
    const acl_t list = acl_get_file(old.constData(), ACL_TYPE_ACCESS);
    if (!list)
        return errno == ENOTSUP || errno == ENOSYS;
    const bool kept = acl_set_fd(descriptor, list) == 0 || acl_equiv_mode(list, nullptr) == 0;
    acl_free(list);
    return kept;
}

// A value the size of which can change between asking and reading: asked again then.
template <typename Read> std::optional<QByteArray> readGrowing(const Read &read)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(size, Qt::Uninitialized);
        const ssize_t got = read(bytes.data(), size_t(size));
        if (got >= 0)
            return bytes.left(got);
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// The old file's extended attributes. The system's and the security modules' are the
// system's to give, and the process copies those it may; the user's own (user.*) are the
// user's content, and one that cannot be copied refuses the file.
bool keptAttributes(int descriptor, const QByteArray &old)
{
    const std::optional<QByteArray> names = readGrowing(
        [&old](char *list, size_t size) { return listxattr(old.constData(), list, size); });
    if (!names)
        return errno == ENOTSUP;
    for (const QByteArray &name : names->split('\0')) {
        // The access list is kept by its own rules; a file has no default list.
        if (name.isEmpty() || name.startsWith("system.posix_acl_"))
            continue;
        const std::optional<QByteArray> value =
            readGrowing([&old, &name](char *bytes, size_t size) {
                return getxattr(old.constData(), name.constData(), bytes, size);
            });
        const bool copied = value && fsetxattr(descriptor, name.constData(), value->constData(),
                                               size_t(value->size()), 0) == 0;
        if (!copied && name.startsWith("user."))
            return false;
    }
    return true;
}

void replaceRegular(const QString &fileName, const QByteArray &path, const struct stat *old,
                    const std::function<void(QIODevice &)> &write)
{
    const QByteArray target = replacedPath(path);
    TemporaryFile temporary(target);
    if (!temporary.isOpen())
        cannotCreate(fileName);
    writeInto(temporary.descriptor(), write);
    if (old) {
        keepOwnerAndMode(temporary.descriptor(), *old);
        if (!keptAttributes(temporary.descriptor(), target) ||
            !keptAccessList(temporary.descriptor(), target))
            throw Geometry::Failure(
                QStringLiteral("Datei %1 würde ihre Zugriffsliste oder erweiterten Attribute "
                               "verlieren")
                    .arg(fileName));
    }
    if (fdatasync(temporary.descriptor()) != 0)
        throw WriteFailure(errno);
    bool named = false;
    if (const int error = temporary.close(target, named))
        throw WriteFailure(error);
    // The content is complete; only giving it the chosen name can fail now.
    if (!named || !temporary.takePlaceOf(target))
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

bool readerWentAway(int errorNumber)
{
    return errorNumber == EPIPE;
}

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
