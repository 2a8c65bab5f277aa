#pragma once

// The kinds of name a file can be written to, each made in a fresh folder as a user meets
// it: a new name, an old file, a device, a pipe with its reader, a terminal, a link, files
// of unusual modes, access lists, extended attributes or other users, a hard link, a socket,
// a missing folder, a directory, a full disk. Every way the program writes a file runs the
// one table: a test sets the target up, runs its write while readers take in what reaches a
// pipe or terminal, and checks the row. The command line adds the rows where the file to
// write is the one its --text reads.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/acl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include "FileFaults.h"

namespace Testing {

enum class Target {
    NewName,
    LongerOldFile,
    NullDevice,
    FullDevice,
    Pipe,
    Terminal,
    Link,
    HardLink,
    UnusualMode,
    AccessList,
    UserAttributes,
    UnreadableAttributes,
    ReadOnlyAsRoot,
    ReadOnlyAsUser,
    OthersFile,
    Socket,
    MissingFolder,
    Directory,
    FullDisk,
    SameAsText,
    SameAsTextByLink,
    SameAsTextByHardLink,
};

// Refused: a usage error, before anything is written.
enum class Outcome { Written, CannotCreate, AttributesLost, WriteFails, Refused };

inline void addFileTargetRows()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("errorNumber"); // why the write fails

    QTest::addRow("new name") << Target::NewName << Outcome::Written << 0;
    QTest::addRow("old file longer than the new") << Target::LongerOldFile << Outcome::Written << 0;
    QTest::addRow("null device") << Target::NullDevice << Outcome::Written << 0;
    QTest::addRow("full device") << Target::FullDevice << Outcome::WriteFails << ENOSPC;
    QTest::addRow("named pipe with a reader") << Target::Pipe << Outcome::Written << 0;
    QTest::addRow("terminal") << Target::Terminal << Outcome::Written << 0;
    QTest::addRow("link into another folder") << Target::Link << Outcome::Written << 0;
    // The name is replaced; the other name keeps the old file, as an editor's save leaves it.
    QTest::addRow("hard link") << Target::HardLink << Outcome::Written << 0;
    QTest::addRow("mode 604 kept") << Target::UnusualMode << Outcome::Written << 0;
    QTest::addRow("access list with a user and a narrow mask kept")
        << Target::AccessList << Outcome::Written << 0;
    QTest::addRow("user attributes kept") << Target::UserAttributes << Outcome::Written << 0;
    // A user attribute cannot be read without read permission; the file is not replaced
    // without it.
    QTest::addRow("write-only file with user attributes, as its user")
        << Target::UnreadableAttributes << Outcome::AttributesLost << 0;
    QTest::addRow("read-only file, as root") << Target::ReadOnlyAsRoot << Outcome::Written << 0;
    QTest::addRow("read-only file, as its user")
        << Target::ReadOnlyAsUser << Outcome::CannotCreate << 0;
    QTest::addRow("another user's file, as root") << Target::OthersFile << Outcome::Written << 0;
    QTest::addRow("socket") << Target::Socket << Outcome::CannotCreate << 0;
    QTest::addRow("missing folder") << Target::MissingFolder << Outcome::CannotCreate << 0;
    QTest::addRow("directory") << Target::Directory << Outcome::CannotCreate << 0;
    QTest::addRow("full disk keeps the old file")
        << Target::FullDisk << Outcome::WriteFails << EFBIG;
}

// The table with the rows where the command line's --text names the file it is to write.
inline void addCommandLineFileTargetRows()
{
    addFileTargetRows();
    QTest::addRow("same file as --text") << Target::SameAsText << Outcome::Refused << 0;
    QTest::addRow("link to the --text file") << Target::SameAsTextByLink << Outcome::Refused << 0;
    QTest::addRow("hard link to the --text file")
        << Target::SameAsTextByHardLink << Outcome::Refused << 0;
}

// What the window's file commands report for a row's outcome: nothing, or the message of
// the failure they throw.
inline std::optional<QString> windowFailure(Outcome outcome, const QString &fileName)
{
    switch (outcome) {
    case Outcome::Written:
    case Outcome::Refused:
        break;
    case Outcome::CannotCreate:
        return QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName);
    case Outcome::AttributesLost:
        return QStringLiteral("Datei %1 würde ihre Zugriffsliste oder erweiterten Attribute "
                              "verlieren")
            .arg(fileName);
    case Outcome::WriteFails:
        return QStringLiteral("Stream-Schreibfehler");
    }
    return std::nullopt;
}

// Names a folder holding plain.txt and an empty folder cannot create: under the plain file,
// or too long for the file system. `failureWriting` writes to the whole name; it must fail
// as the window reports it and leave the folder as it was.
inline void addUncreatableNameRows(const QString &suffix)
{
    QTest::addColumn<QString>("relativeName");
    QTest::addRow("folder is a plain file") << QStringLiteral("plain.txt/name.") + suffix;
    QTest::addRow("spelling kept as typed") << QStringLiteral("./plain.txt//name.") + suffix;
    // The file system takes 255 bytes a name; the dialog counts characters.
    QTest::addRow("name of 300 letters") << QString(300, u'a') + u'.' + suffix;
    QTest::addRow("name of 130 umlauts, 264 bytes") << QString(130, u'ü') + u'.' + suffix;
}

inline void
checkUncreatableName(const QString &folder, const QString &relativeName,
                     const std::function<std::optional<QString>(const QString &)> &failureWriting)
{
    QVERIFY(writeFile(folder + QStringLiteral("/plain.txt"), "text\n"));
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder")));
    const QString fileName = folder + u'/' + relativeName;
    QCOMPARE(failureWriting(fileName), windowFailure(Outcome::CannotCreate, fileName));
    QCOMPARE(entries(folder), (QStringList{QStringLiteral("folder"), QStringLiteral("plain.txt")}));
    QVERIFY(entries(folder + QStringLiteral("/folder")).isEmpty());
    QCOMPARE(fileContent(folder + QStringLiteral("/plain.txt")), QByteArray("text\n"));
}

struct User
{
    uid_t uid;
    gid_t gid;
};

// The user and group a root-run test hands files to, or switches to.
inline std::optional<User> nobody()
{
    const passwd *user = getpwnam("nobody");
    const group *users = getgrnam("nogroup");
    if (!user || !users)
        return std::nullopt;
    return User{user->pw_uid, users->gr_gid};
}

// Runs the code of this process as another user until it goes out of scope.
class EffectiveUser
{
public:
    explicit EffectiveUser(std::optional<User> user)
    {
        if (!user)
            return;
        m_switched = setegid(user->gid) == 0 && seteuid(user->uid) == 0;
    }
    EffectiveUser(const EffectiveUser &) = delete;
    EffectiveUser &operator=(const EffectiveUser &) = delete;
    ~EffectiveUser()
    {
        // A test left as another user would judge every later one wrongly.
        if (m_switched && (seteuid(m_uid) != 0 || setegid(m_gid) != 0))
            std::abort();
    }

private:
    uid_t m_uid = geteuid();
    gid_t m_gid = getegid();
    bool m_switched = false;
};

class FileTarget
{
public:
    explicit FileTarget(Target target) : m_target(target) { set(); }
    FileTarget(const FileTarget &) = delete;
    FileTarget &operator=(const FileTarget &) = delete;
    ~FileTarget()
    {
        for (int descriptor : {m_terminal, m_terminalSide})
            if (descriptor >= 0)
                close(descriptor);
    }

    // Empty when the row can run here, else why it cannot.
    const QString &unavailable() const { return m_unavailable; }
    const QString &name() const { return m_name; }
    // The file the command line's --text reads, for the rows that have one.
    const QString &textName() const { return m_textName; }
    // The user the write runs as, where it is not the test's own.
    std::optional<User> otherUser() const { return m_otherUser; }

    // Where the write becomes the row's other user: here, or in the child it starts.
    enum class UserSwitch { Here, InTheChild };

    // Runs `write` with the row's room on disk while a reader takes in what reaches a pipe or
    // terminal.
    void run(const std::function<void()> &write, UserSwitch userSwitch = UserSwitch::Here)
    {
        FileSizeLimit limit;
        if (m_target == Target::FullDisk)
            QVERIFY(limit.lower(16));
        int reading = -1, latch = -1;
        if (m_target == Target::Pipe) {
            // The test's own writer keeps the pipe from ending before the write has opened it.
            reading = open(QFile::encodeName(m_name).constData(), O_RDONLY | O_NONBLOCK);
            latch = open(QFile::encodeName(m_name).constData(), O_WRONLY);
            QVERIFY(reading >= 0 && latch >= 0);
            QVERIFY(fcntl(reading, F_SETFL, 0) == 0);
        } else if (m_target == Target::Terminal) {
            reading = m_terminal;
        }
        std::thread reader;
        if (reading >= 0)
            reader = std::thread([this, reading] { m_received = readToEnd(reading); });
        {
            const EffectiveUser user(userSwitch == UserSwitch::Here ? m_otherUser : std::nullopt);
            write();
        }
        // The reader sees the end once the last writer is gone.
        if (m_target == Target::Pipe)
            close(latch);
        if (m_target == Target::Terminal)
            close(std::exchange(m_terminalSide, -1));
        if (reader.joinable())
            reader.join();
        if (m_target == Target::Pipe)
            close(reading);
    }

    // What the name and the folder hold after a write that ended as `outcome`, where a
    // written one took `expected` (as `normalised` sees it, if given).
    void verify(Outcome outcome, const QByteArray &expected,
                const std::function<QByteArray(const QByteArray &)> &normalised = {}) const
    {
        const auto seen = [&normalised](const QByteArray &bytes) {
            return normalised ? normalised(bytes) : bytes;
        };
        QCOMPARE(entries(m_folder.path()), m_entries);
        struct stat at;
        const bool present = lstat(QFile::encodeName(m_name).constData(), &at) == 0;
        QCOMPARE(present, m_kind != 0);
        if (present) {
            QCOMPARE(at.st_mode & S_IFMT, m_kind);
            if (S_ISCHR(m_kind) && m_target != Target::Terminal)
                QCOMPARE(at.st_rdev, m_device);
            if (S_ISLNK(m_kind))
                QCOMPARE(QFile::symLinkTarget(m_name), QFileInfo(m_content).absoluteFilePath());
            if (S_ISDIR(m_kind))
                QVERIFY(entries(m_name).isEmpty());
        }
        if (!m_content.isEmpty()) {
            QCOMPARE(seen(fileContent(m_content)),
                     seen(outcome == Outcome::Written ? expected : m_oldContent));
            struct stat content;
            QVERIFY(stat(QFile::encodeName(m_content).constData(), &content) == 0);
            QCOMPARE(content.st_mode & 07777, m_mode);
            QCOMPARE(content.st_uid, m_owner.uid);
            QCOMPARE(content.st_gid, m_owner.gid);
            QCOMPARE(accessList(m_content), m_accessList);
            QCOMPARE(userAttributes(m_content), m_userAttributes);
        }
        if (!m_otherName.isEmpty())
            QCOMPARE(fileContent(m_otherName), m_oldContent);
        if (m_target == Target::Pipe || m_target == Target::Terminal)
            QCOMPARE(seen(m_received), outcome == Outcome::Written ? seen(expected) : QByteArray());
    }

private:
    static QByteArray readToEnd(int descriptor)
    {
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(descriptor, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) // a terminal whose other side is closed answers EIO
                return bytes;
            bytes.append(buffer, n);
        }
    }

    // As getfacl shows it; empty where the file has none beyond its mode.
    static QByteArray accessList(const QString &fileName)
    {
        const acl_t list = acl_get_file(QFile::encodeName(fileName).constData(), ACL_TYPE_ACCESS);
        if (!list)
            return {};
        char *text = acl_to_any_text(list, nullptr, ',', 0);
        QByteArray shown = text && acl_entries(list) > 3 ? QByteArray(text) : QByteArray();
        acl_free(text);
        acl_free(list);
        return shown;
    }

    static QList<std::pair<QByteArray, QByteArray>> userAttributes(const QString &fileName)
    {
        const QByteArray path = QFile::encodeName(fileName);
        char names[4096];
        const ssize_t length = listxattr(path.constData(), names, sizeof names);
        QList<std::pair<QByteArray, QByteArray>> attributes;
        for (const QByteArray &name : QByteArray(names, std::max<ssize_t>(length, 0)).split('\0')) {
            if (!name.startsWith("user."))
                continue;
            char value[4096];
            const ssize_t size = getxattr(path.constData(), name.constData(), value, sizeof value);
            attributes.append({name, QByteArray(value, std::max<ssize_t>(size, 0))});
        }
        std::sort(attributes.begin(), attributes.end());
        return attributes;
    }

    // Two attributes, one of them a binary value.
    static bool setUserAttributes(const QByteArray &path)
    {
        const QByteArray binary("\0\x01\xff rest", 8);
        return setxattr(path.constData(), "user.paginor.quelle", "Satzspiegel", 11, 0) == 0 &&
               setxattr(path.constData(), "user.paginor.bytes", binary.constData(),
                        size_t(binary.size()), 0) == 0;
    }

    static mode_t newFileMode()
    {
        const mode_t mask = umask(0);
        umask(mask);
        return 0666 & ~mask;
    }

    QString path(const QString &relative) const { return m_folder.filePath(relative); }

    // An old file, its mode and its owner, as the write is to find them.
    void oldFile(const QString &relative, const QByteArray &content, mode_t mode,
                 std::optional<User> owner = std::nullopt)
    {
        m_content = path(relative);
        m_oldContent = content;
        m_mode = mode;
        QVERIFY(writeFile(m_content, content));
        const QByteArray name = QFile::encodeName(m_content);
        QVERIFY(chmod(name.constData(), mode) == 0);
        if (owner) {
            QVERIFY(chown(name.constData(), owner->uid, owner->gid) == 0);
            m_owner = *owner;
        }
    }

    // A device made in the folder as root, the system's own otherwise: an ordinary user
    // cannot replace that one.
    void device(const QString &systemName, const QString &twin, unsigned minorNumber)
    {
        m_kind = S_IFCHR;
        m_device = makedev(1, minorNumber);
        if (geteuid() != 0) {
            m_name = systemName;
            m_entries.clear();
            return;
        }
        m_name = path(twin);
        m_entries = QStringList{twin};
        QVERIFY(mknod(QFile::encodeName(m_name).constData(), S_IFCHR | 0666, m_device) == 0);
    }

    void openTerminal()
    {
        m_terminal = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(m_terminal >= 0 && grantpt(m_terminal) == 0 && unlockpt(m_terminal) == 0);
        m_name = QFile::decodeName(ptsname(m_terminal));
        // Raw, so that what arrives is what was written; held open by the test until the write
        // is done.
        m_terminalSide = open(ptsname(m_terminal), O_RDWR | O_NOCTTY);
        termios settings;
        QVERIFY(m_terminalSide >= 0 && tcgetattr(m_terminalSide, &settings) == 0);
        cfmakeraw(&settings);
        QVERIFY(tcsetattr(m_terminalSide, TCSANOW, &settings) == 0);
        m_kind = S_IFCHR;
    }

    void set()
    {
        QVERIFY(m_folder.isValid());
        const bool root = geteuid() == 0;
        m_owner = User{geteuid(), getegid()};
        m_name = path(QStringLiteral("seite"));
        m_entries = QStringList{QStringLiteral("seite")};
        m_kind = S_IFREG;
        switch (m_target) {
        case Target::NewName:
            m_content = m_name;
            m_mode = newFileMode();
            break;
        case Target::LongerOldFile:
            oldFile(QStringLiteral("seite"), QByteArray(1 << 20, 'x'), 0644);
            break;
        case Target::NullDevice:
            device(QStringLiteral("/dev/null"), QStringLiteral("null"), 3);
            break;
        case Target::FullDevice:
            device(QStringLiteral("/dev/full"), QStringLiteral("full"), 7);
            break;
        case Target::Pipe:
            m_kind = S_IFIFO;
            QVERIFY(mkfifo(QFile::encodeName(m_name).constData(), 0600) == 0);
            break;
        case Target::Terminal:
            m_entries.clear();
            openTerminal();
            break;
        case Target::Link:
        case Target::SameAsTextByLink:
            QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("ordner")));
            oldFile(QStringLiteral("ordner/ziel"), "alt", 0644);
            m_name = path(QStringLiteral("verweis"));
            m_entries = QStringList{QStringLiteral("ordner"), QStringLiteral("verweis")};
            m_kind = S_IFLNK;
            QVERIFY(symlink("ordner/ziel", QFile::encodeName(m_name).constData()) == 0);
            if (m_target == Target::SameAsTextByLink)
                m_textName = m_content;
            break;
        case Target::UnusualMode:
            oldFile(QStringLiteral("seite"), "alt", 0604);
            break;
        case Target::HardLink:
        case Target::SameAsTextByHardLink:
            oldFile(QStringLiteral("seite"), "alt", 0644);
            m_otherName = path(QStringLiteral("zweiter"));
            m_entries = QStringList{QStringLiteral("seite"), QStringLiteral("zweiter")};
            QVERIFY(link(QFile::encodeName(m_content).constData(),
                         QFile::encodeName(m_otherName).constData()) == 0);
            if (m_target == Target::SameAsTextByHardLink)
                m_textName = m_otherName;
            break;
        case Target::AccessList: {
            // The group may read, the mask lets a user write: a mode taken from the list's
            // mask as the group's rights would let the group write.
            oldFile(QStringLiteral("seite"), "alt", 0640);
            const acl_t list = acl_from_text("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
            QVERIFY(list);
            const int set =
                acl_set_file(QFile::encodeName(m_content).constData(), ACL_TYPE_ACCESS, list);
            acl_free(list);
            if (set != 0) {
                m_unavailable = QStringLiteral("the folder's file system has no access lists");
                break;
            }
            m_mode = 0660; // the mode shows the mask
            m_accessList = accessList(m_content);
            QVERIFY(!m_accessList.isEmpty());
            break;
        }
        case Target::UserAttributes:
        case Target::UnreadableAttributes: {
            const bool unreadable = m_target == Target::UnreadableAttributes;
            if (unreadable && root) {
                m_otherUser = nobody();
                if (!m_otherUser) {
                    m_unavailable = QStringLiteral("no user nobody to switch to");
                    break;
                }
                QVERIFY(chmod(QFile::encodeName(m_folder.path()).constData(), 0777) == 0);
            }
            oldFile(QStringLiteral("seite"), "alt", unreadable ? 0200 : 0644, m_otherUser);
            if (!setUserAttributes(QFile::encodeName(m_content))) {
                m_unavailable = QStringLiteral("the folder's file system has no user attributes");
                break;
            }
            m_userAttributes = userAttributes(m_content);
            break;
        }
        case Target::ReadOnlyAsRoot:
            if (!root)
                m_unavailable = QStringLiteral("needs root");
            else
                oldFile(QStringLiteral("seite"), "alt", 0444);
            break;
        case Target::ReadOnlyAsUser:
            // As root, the file is nobody's own and the write runs as nobody.
            if (root) {
                m_otherUser = nobody();
                if (!m_otherUser) {
                    m_unavailable = QStringLiteral("no user nobody to switch to");
                    break;
                }
                QVERIFY(chmod(QFile::encodeName(m_folder.path()).constData(), 0777) == 0);
            }
            oldFile(QStringLiteral("seite"), "alt", 0444, m_otherUser);
            break;
        case Target::OthersFile:
            if (!root || !nobody())
                m_unavailable = QStringLiteral("needs root and the user nobody");
            else
                oldFile(QStringLiteral("seite"), "alt", 0640, nobody());
            break;
        case Target::Socket: {
            m_kind = S_IFSOCK;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(m_name);
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            memcpy(address.sun_path, name.constData(), size_t(name.size()));
            const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(listening >= 0);
            const bool bound =
                bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
            close(listening);
            QVERIFY(bound);
            break;
        }
        case Target::MissingFolder:
            m_name = path(QStringLiteral("fehlt/seite"));
            m_entries.clear();
            m_kind = 0;
            break;
        case Target::Directory:
            m_kind = S_IFDIR;
            QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("seite")));
            break;
        case Target::FullDisk:
            oldFile(QStringLiteral("seite"), "alt", 0644);
            break;
        case Target::SameAsText:
            oldFile(QStringLiteral("seite"), "alt", 0644);
            m_textName = m_name;
            break;
        }
    }

    Target m_target;
    QTemporaryDir m_folder;
    QString m_unavailable;
    QString m_name;
    QStringList m_entries; // in the folder afterwards
    mode_t m_kind = 0;     // of what the name is afterwards; 0 for nothing
    dev_t m_device = 0;
    QString m_content;   // the regular file that holds the content, if any
    QString m_otherName; // a hard link that keeps the old content
    QString m_textName;
    QByteArray m_oldContent;
    QByteArray m_accessList;
    QList<std::pair<QByteArray, QByteArray>> m_userAttributes;
    mode_t m_mode = 0;
    User m_owner{};
    std::optional<User> m_otherUser;
    int m_terminal = -1;
    int m_terminalSide = -1;
    QByteArray m_received;
};

} // namespace Testing
