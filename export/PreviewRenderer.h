#pragma once

// The preview's pixels, drawn by the drawing module with the code that writes the file, on a
// thread of their own so that the dialog never waits for them, the newest request alone.

#include <QImage>
#include <QObject>
#include <QString>

#include "BackgroundWork.h"
#include "DrawingModule.h"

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
    // A proof under way is finished first: cairo cannot be stopped in the middle of a page.
    Export::BackgroundWork m_work;
};

} // namespace Drawing
