/*
 * Looks up the drawing module's entry point once, runs it through m_work with a copy of the
 * request, and turns each result into either rendered() or failed().
 */
#include "PreviewRenderer.h"

#include "Modules.h"

#include <utility>

namespace Drawing {

namespace {

// The module's pixels without a copy: the image frees them.
QImage imageOf(Geometry::RenderedDrawing drawn)
{
    if (drawn.pixels.isEmpty())
        return {};
    // The array lives on the heap because the image only borrows its memory; the cleanup function
    // deletes it when the last copy of the image goes.
    auto *pixels = new QByteArray(std::move(drawn.pixels));
    return QImage(
        reinterpret_cast<uchar *>(pixels->data()), drawn.width, drawn.height, drawn.stride,
        QImage::Format_ARGB32_Premultiplied,
        [](void *bytes) { delete static_cast<QByteArray *>(bytes); }, pixels);
}

} // namespace

PreviewRenderer::PreviewRenderer(QObject *parent) : QObject(parent)
{
    QString why;
    m_render = CommandLine::drawingEntryOf<RenderPage>(kRenderPageSymbol, why);
}

void PreviewRenderer::cancel()
{
    m_work.cancel();
}

void PreviewRenderer::render(const PreviewRequest &request, double pixelsPerMillimetre)
{
    if (!m_render)
        return;
    // The drawing step captures copies and not this, so it touches no member of the renderer. A
    // null image marks failure.
    m_work.run(
        [request, pixelsPerMillimetre, draw = m_render] {
            QString why;
            QImage image = imageOf(draw(request.calculation, request.options, request.proof,
                                        pixelsPerMillimetre, why));
            return std::pair(std::move(image), why);
        },
        [this, pixelsPerMillimetre](const std::pair<QImage, QString> &drawn) {
            if (drawn.first.isNull())
                Q_EMIT failed(drawn.second);
            else
                Q_EMIT rendered(drawn.first, pixelsPerMillimetre);
        });
}

} // namespace Drawing
