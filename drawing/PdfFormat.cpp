/*
 * Turns a page drawing into the bytes of a PDF or into pixels. writePdf() and renderPdf() describe
 * the page and pass its painting as a callback to writeDrawingPdf() and renderDrawing(), which
 * scale the context so that the callback draws in millimetres. The PDF gathers in memory through
 * appendTo() and then goes through withPrintBoxes(). Both paths drop the context, finish the
 * surface and only then judge the status: lack of memory is thrown, other cairo or qpdf errors
 * give an empty result.
 */
#include "PdfFormat.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "PagePainter.h"
#include "Units.h"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace Drawing {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Called from inside cairo, so nothing may be thrown from here.
cairo_status_t appendTo(void *bytes, const unsigned char *data, unsigned int length) noexcept
{
    try {
        static_cast<QByteArray *>(bytes)->append(reinterpret_cast<const char *>(data),
                                                 qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    } catch (...) {
        // The surface keeps this status, and writeDrawingPdf() turns it back into std::bad_alloc
        // once cairo's own code has been left.
        return CAIRO_STATUS_NO_MEMORY;
    }
}

// A creation date would make two runs differ.
void setMetadata(cairo_surface_t *pdf, const Geometry::PageDrawing &drawing)
{
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Paginor");
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE,
                                   drawing.title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_SUBJECT,
                                   drawing.description().toUtf8().constData());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, "");
}

// A rectangle on the sheet as a PDF box: in points, y running up from the sheet's bottom.
QPDFObjectHandle box(const QRectF &rect, const Geometry::PageDrawing &drawing)
{
    const auto points = [](double millimetres) {
        return QPDFObjectHandle::newReal(double(Geometry::pointsFromMillimetres(millimetres)), 6);
    };
    // Flipping y swaps the edges: on a sheet 297 mm high, a rectangle from 10 down to 250 becomes
    // 47 up to 287, before the conversion to points.
    const double height = drawing.size.height();
    return QPDFObjectHandle::newArray(
        std::vector{points(rect.left()), points(height - rect.bottom()), points(rect.right()),
                    points(height - rect.top())});
}

// cairo 1.16 writes a media box alone; a print shop's program finds the trimmed page and its
// bleed only by the trim box and the bleed box. The ID follows from the content, so two runs
// still write the same bytes.
QByteArray withPrintBoxes(const QByteArray &bytes, const Geometry::PageDrawing &drawing)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // qpdf reads from this buffer without copying it, so the bytes must stay unchanged until the
    // writer is done.
    pdf.processMemoryFile("cairo", bytes.constData(), size_t(bytes.size()));
    // The handle refers to the page inside the document, so replacing its keys changes what is
    // written. Without a page, at() throws, which writeDrawingPdf() turns into an empty result.
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/MediaBox", box(QRectF(QPointF(0, 0), drawing.size), drawing));
    page.replaceKey("/BleedBox", box(drawing.bleed, drawing));
    page.replaceKey("/TrimBox", box(drawing.trim, drawing));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(written->getBuffer()),
                      qsizetype(written->getSize()));
}

} // namespace

QByteArray writeDrawingPdf(const Geometry::PageDrawing &drawing,
                           const std::function<void(cairo_t *)> &paint)
{
    // Declared before the surface so that it is destroyed after it: if the painting throws,
    // destroying the surface can still write here through appendTo().
    QByteArray bytes;
    Surface pdf(cairo_pdf_surface_create_for_stream(
                    appendTo, &bytes, double(Geometry::pointsFromMillimetres(drawing.size.width())),
                    double(Geometry::pointsFromMillimetres(drawing.size.height()))),
                cairo_surface_destroy);
    cairo_pdf_surface_restrict_to_version(pdf.get(), CAIRO_PDF_VERSION_1_4);
    setMetadata(pdf.get(), drawing);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    {
        Context cairo(cairo_create(pdf.get()), cairo_destroy);
        const double scale = double(Geometry::pointsFromMillimetres(1));
        cairo_scale(cairo.get(), scale, scale);
        paint(cairo.get());
        // A context that fails stops drawing without telling its surface.
        status = cairo_status(cairo.get());
    }
    // Finishing writes the rest of the file through appendTo(), so the bytes are complete, and
    // late write errors visible, only from here on.
    cairo_surface_finish(pdf.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(pdf.get());
    switch (status) {
    case CAIRO_STATUS_SUCCESS:
        break;
    case CAIRO_STATUS_NO_MEMORY:
        throw std::bad_alloc();
    default:
        return {};
    }
    try {
        return withPrintBoxes(bytes, drawing);
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base, or a lack of memory would come back as an
        // empty file.
        throw;
    } catch (const std::exception &) {
        return {};
    }
}

Geometry::RenderedDrawing renderDrawing(const Geometry::PageDrawing &drawing,
                                        const std::function<void(cairo_t *)> &paint,
                                        double pixelsPerMillimetre)
{
    // Rounded up so that the whole sheet fits: 210 mm at 3.78 pixels per millimetre is 793.8, so
    // 794 pixels.
    const int width = int(std::ceil(drawing.size.width() * pixelsPerMillimetre));
    const int height = int(std::ceil(drawing.size.height() * pixelsPerMillimetre));
    Geometry::RenderedDrawing rendered{
        {}, width, height, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)};
    // cairo gives a stride of -1 for a width it cannot hold, which ends here too.
    if (width <= 0 || height <= 0 || rendered.stride <= 0)
        return {};
    // Multiplied as qsizetype, since a stride of 80000 times a height of 30000 overflows an int.
    // The bytes may start uninitialized because the white paint below covers them all.
    rendered.pixels = QByteArray(qsizetype(rendered.stride) * height, Qt::Uninitialized);
    // The surface draws straight into the array's memory, so the array must not be resized or
    // shared until the surface is finished.
    Surface image(cairo_image_surface_create_for_data(
                      reinterpret_cast<unsigned char *>(rendered.pixels.data()),
                      CAIRO_FORMAT_ARGB32, width, height, rendered.stride),
                  cairo_surface_destroy);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    {
        Context cairo(cairo_create(image.get()), cairo_destroy);
        cairo_set_source_rgb(cairo.get(), 1, 1, 1);
        cairo_paint(cairo.get());
        cairo_scale(cairo.get(), pixelsPerMillimetre, pixelsPerMillimetre);
        // As a PDF viewer shows the file.
        setUnhinted(cairo.get());
        paint(cairo.get());
        status = cairo_status(cairo.get());
    }
    // Completes pending drawing into the buffer and ends cairo's use of it before the pixels are
    // returned.
    cairo_surface_finish(image.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(image.get());
    if (status == CAIRO_STATUS_NO_MEMORY)
        throw std::bad_alloc();
    return status == CAIRO_STATUS_SUCCESS ? rendered : Geometry::RenderedDrawing{};
}

QByteArray writePdf(const Geometry::PageCalculation &c, const Formats::FormatOptions &options)
{
    const Geometry::PageDrawing drawing =
        Geometry::describePage(c, Formats::drawingRequest(options));
    // The callback may hold the drawing by reference because it is called before writeDrawingPdf()
    // returns.
    return writeDrawingPdf(drawing, [&drawing](cairo_t *cairo) { paintDrawing(cairo, drawing); });
}

Geometry::RenderedDrawing renderPdf(const Geometry::PageCalculation &c,
                                    const Formats::FormatOptions &options,
                                    double pixelsPerMillimetre)
{
    const Geometry::PageDrawing drawing =
        Geometry::describePage(c, Formats::drawingRequest(options));
    // Built from the same request as in writePdf(), so pixels and file show the same shapes; only
    // hairlines and hinting are treated differently.
    return renderDrawing(
        drawing, [&drawing](cairo_t *cairo) { paintDrawing(cairo, drawing); }, pixelsPerMillimetre);
}

} // namespace Drawing
