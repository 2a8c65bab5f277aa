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
    auto *pixels = new QByteArray(std::move(drawn.pixels));
    return QImage(
        reinterpret_cast<uchar *>(pixels->data()), drawn.width, drawn.height, drawn.stride,
        QImage::Format_ARGB32_Premultiplied,
        [](void *bytes) { delete static_cast<QByteArray *>(bytes); }, pixels);
}

} // namespace

PreviewRenderer::PreviewRenderer(QObject *parent) : QObject(parent), m_worker(new QObject)
{
    QString why;
    m_render = CommandLine::drawingEntryOf<RenderPage>(kRenderPageSymbol, why);
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

// A proof under way is finished first: cairo cannot be stopped in the middle of a page.
PreviewRenderer::~PreviewRenderer()
{
    cancel();
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

void PreviewRenderer::cancel()
{
    ++*m_newest;
}

void PreviewRenderer::render(const PreviewRequest &request, double pixelsPerMillimetre)
{
    if (!m_render)
        return;
    const quint64 generation = ++*m_newest;
    // `this` outlives the worker's thread, and an event posted to it is dropped with it.
    QMetaObject::invokeMethod(
        m_worker,
        [this, request, pixelsPerMillimetre, generation, newest = m_newest, draw = m_render] {
            if (*newest != generation)
                return;
            QString why;
            QImage image = imageOf(draw(request.calculation, request.options, request.proof,
                                        pixelsPerMillimetre, why));
            if (*newest != generation)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, image = std::move(image), why, pixelsPerMillimetre, generation] {
                    if (*m_newest != generation)
                        return;
                    if (image.isNull())
                        Q_EMIT failed(why);
                    else
                        Q_EMIT rendered(image, pixelsPerMillimetre);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace Drawing
