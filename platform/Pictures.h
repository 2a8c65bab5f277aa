#pragma once

// Pictures drawn for several device pixel ratios, as resources/draw writes them: name.png for
// ratio 1, name@1.5x.png and name@2x.png beside it. Each drawing is read only when a window
// first shows it, for the ratio of the screen the window is on: a picture not shown at start,
// or drawn for another ratio, costs nothing until then. One that is shown at start may be read
// ahead on another thread while its window is built.

#include <QIcon>
#include <QImage>
#include <QLabel>

#include <future>

namespace Platform {

// The drawn ratio that serves a screen of this ratio: the smallest at least as large, else
// the largest, so that a picture is only ever scaled down.
qreal drawnRatioFor(qreal devicePixelRatio);
// The file of the picture `base` (":/diagrams/paginor") drawn for that ratio.
QString pictureFileFor(const QString &base, qreal devicePixelRatio);

// A picture control. It reads its drawing when shown, and again when its window moves to a
// screen of another ratio.
class PictureLabel : public QLabel
{
public:
    explicit PictureLabel(const QString &base, QWidget *parent = nullptr);
    // The size in window pixels, from the picture's header alone.
    QSize pictureSize() const;
    // For a picture its window shows at once: the drawing for the primary screen's ratio is
    // read on another thread meanwhile, and the first show only takes it over.
    void readAhead();

protected:
    bool event(QEvent *event) override;

private:
    void showDrawingForRatio();

    QString m_base;
    qreal m_shownRatio = 0;
    std::future<QImage> m_readAhead;
    qreal m_readAheadRatio = 0;
};

// A button glyph from bitmaps whose key colour stands for transparency, in a normal and a
// disabled drawing, each read the first time it is painted at a ratio.
QIcon glyphIcon(const QString &normalBase, const QString &disabledBase, QColor transparentKey);
// An icon with the drawing of every ratio: a window manager takes them all with the window.
QIcon iconForEveryRatio(const QString &base);

} // namespace Platform
