#pragma once

// Faults of the file system made on purpose, and what a test looks at afterwards: a full
// disk (a lowered file-size limit), a picture large enough to fill it midway, and the bytes
// and names a folder holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace Testing {

// Noise compresses badly: its file is large for its size, and the same for the same seed.
inline QImage noisePicture(QSize size, quint32 seed)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return picture;
}

inline QByteArray fileContent(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Lowers the largest file the process may write, as a disk with that much room left does;
// beyond it, write() fails with EFBIG instead of the process being killed by SIGXFSZ.
class FileSizeLimit
{
public:
    bool lower(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return false;
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_lowered = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        return m_lowered;
    }
    ~FileSizeLimit()
    {
        if (m_lowered)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        if (m_savedHandler != SIG_ERR)
            std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_ERR;
    bool m_lowered = false;
};

} // namespace Testing
