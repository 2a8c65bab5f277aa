#pragma once

// The preview's pixels, drawn by the drawing module with the code that writes the file, on a
// thread of their own so that the dialog never waits for them. Settings change faster than a
// proof is drawn: each request supersedes those before it, which are skipped where not yet
// begun and dropped where done.

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include "DrawingModule.h"

#include <atomic>
#include <memory>

namespace Drawing {

// A copy of what the page is drawn from, for the other thread to keep.
struct PreviewRequest
{
    Geometry::PageCalculation calculation;
    Formats::FormatOptions options;
    bool proof = false; // the proof's spread with its text, not the page's drawing
};

class PreviewRenderer : public QObject
{
    Q_OBJECT

public:
    explicit PreviewRenderer(QObject *parent = nullptr);
    ~PreviewRenderer() override;

    // False where the drawing module cannot be loaded.
    bool available() const { return m_render != nullptr; }
    void render(const PreviewRequest &request, double pixelsPerMillimetre);
    void cancel();

Q_SIGNALS:
    // The newest request's pixels, `pixelsPerMillimetre` across its sheet.
    void rendered(const QImage &image, double pixelsPerMillimetre);
    void failed(const QString &why);

private:
    RenderPage *m_render = nullptr;
    QThread m_thread;
    QObject *m_worker; // lives on m_thread
    std::shared_ptr<std::atomic<quint64>> m_newest = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace Drawing
