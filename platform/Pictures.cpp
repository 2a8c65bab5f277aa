/*
 * Finds, reads and shows pictures drawn at several pixel ratios. A wanted ratio is mapped to a
 * drawn one, that to a file name, and the file is read as PNG. Glyph icons do this lazily in an
 * icon engine that caches each drawing, while PictureLabel picks its drawing when shown or moved
 * to another screen and can have it read beforehand on another thread.
 */
#include "Pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include "Controls.h"

#include <map>
#include <memory>
#include <utility>

namespace Platform {

namespace {

// Must stay in ascending order: drawnRatioFor takes the first that is large enough, and the last
// as the largest.
constexpr qreal kDrawnRatios[] = {1, 1.5, 2};

// Ratio 1 adds nothing, 1.5 gives "@1.5x" and 2 gives "@2x".
QString suffixOf(qreal drawnRatio)
{
    return drawnRatio == 1 ? QString() : QStringLiteral("@%1x").arg(drawnRatio);
}

// Every picture is a PNG, which Qt reads itself. Told so, the reader does not load each of
// Qt's image format plugins to ask whether it reads PNG too.
struct PictureReader : QImageReader
{
    explicit PictureReader(const QString &file) : QImageReader(file, "png")
    {
        setAutoDetectImageFormat(false);
    }
};

QImage readPicture(const QString &file)
{
    return PictureReader(file).read();
}

QSize pictureSizeOf(const QString &file)
{
    return PictureReader(file).size();
}

class GlyphEngine : public QIconEngine
{
public:
    GlyphEngine(const QString &normalBase, const QString &disabledBase, QColor key)
        : m_glyph(std::make_shared<Glyph>(Glyph{{normalBase, disabledBase}, key, {}, {}}))
    {
        // The size at ratio 1 is the glyph's logical size, against which requested sizes are
        // measured.
        m_glyph->size = pictureSizeOf(pictureFileFor(normalBase, 1));
    }

    // Called with the size in device pixels.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // For a glyph 16 wide, a request for 20 pixels is ratio 1.25, so the 1.5 drawing is taken
        // and scaled down.
        const qreal ratio = drawnRatioFor(qreal(size.width()) / m_glyph->size.width());
        const bool disabled = mode == QIcon::Disabled;
        // A reference into the cache, so the picture read below is stored for the next request
        // with the same mode and ratio.
        QPixmap &drawn = m_glyph->drawn[{disabled, ratio}];
        if (drawn.isNull())
            drawn = glyphFromBitmap(readPicture(pictureFileFor(m_glyph->bases[disabled], ratio)),
                                    m_glyph->key);
        return drawn.size() == size
                   ? drawn
                   : drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        // The size already counts device pixels, so the scale is not applied a second time.
        return pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatioF();
        // Fetched in device pixels and then marked with the ratio, so the glyph covers the
        // rectangle's logical size.
        QPixmap glyph = pixmap(rect.size() * ratio, mode, state);
        glyph.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), glyph);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Never larger than the logical size: a bigger request does not enlarge the glyph.
        return m_glyph->size.boundedTo(size);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_glyph->size}; }
    QIconEngine *clone() const override { return new GlyphEngine(*this); }
    bool isNull() override { return m_glyph->size.isEmpty(); }

private:
    struct Glyph
    {
        QString bases[2]; // normal, disabled
        QColor key;
        QSize size;
        std::map<std::pair<bool, qreal>, QPixmap> drawn;
    };
    // Shared by the engine's clones, so copies of an icon use one cache of drawings.
    std::shared_ptr<Glyph> m_glyph;
};

} // namespace

// Rounds up to a drawn ratio, as shrinking loses less than enlarging: 1.25 gives 1.5, while 3 gets
// the largest, 2. The 0.01 lets a ratio such as 1.005 still count as 1.
qreal drawnRatioFor(qreal devicePixelRatio)
{
    for (const qreal drawn : kDrawnRatios)
        if (drawn >= devicePixelRatio - 0.01)
            return drawn;
    return std::end(kDrawnRatios)[-1];
}

QString pictureFileFor(const QString &base, qreal devicePixelRatio)
{
    return base + suffixOf(drawnRatioFor(devicePixelRatio)) + QStringLiteral(".png");
}

PictureLabel::PictureLabel(const QString &base, QWidget *parent) : QLabel(parent), m_base(base)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize PictureLabel::pictureSize() const
{
    return pictureSizeOf(pictureFileFor(m_base, 1));
}

bool PictureLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
        showDrawingForRatio();
    return QLabel::event(event);
}

// Guesses the ratio from the primary screen, since the label may not be on its screen yet. The
// thread gets its own copy of the file name and produces a QImage; the pixmap is made later, in
// showDrawingForRatio.
void PictureLabel::readAhead()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_readAheadRatio = drawnRatioFor(screen ? screen->devicePixelRatio() : 1);
    m_readAhead = std::async(std::launch::async, [file = pictureFileFor(m_base, m_readAheadRatio)] {
        return readPicture(file);
    });
}

void PictureLabel::showDrawingForRatio()
{
    const qreal ratio = drawnRatioFor(devicePixelRatioF());
    if (ratio == m_shownRatio)
        return;
    QPixmap drawing;
    if (m_readAhead.valid()) { // taken once, or dropped
        // Waits if the reading is still under way, and leaves the future invalid, so later calls
        // skip this block. A picture read for another ratio is discarded and the right one read
        // below.
        QImage ahead = m_readAhead.get();
        if (m_readAheadRatio == ratio)
            drawing = QPixmap::fromImage(std::move(ahead));
    }
    if (drawing.isNull())
        drawing = QPixmap::fromImage(readPicture(pictureFileFor(m_base, ratio)));
    drawing.setDevicePixelRatio(ratio);
    setPixmap(drawing);
    m_shownRatio = ratio;
}

QIcon glyphIcon(const QString &normalBase, const QString &disabledBase, QColor transparentKey)
{
    // The icon takes ownership of the engine.
    return QIcon(new GlyphEngine(normalBase, disabledBase, transparentKey));
}

QIcon iconForEveryRatio(const QString &base)
{
    QIcon icon;
    for (const qreal ratio : kDrawnRatios)
        icon.addPixmap(QPixmap::fromImage(readPicture(pictureFileFor(base, ratio))));
    return icon;
}

} // namespace Platform
