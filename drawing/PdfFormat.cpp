#include "PdfFormat.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "PagePainter.h"
#include "Units.h"

#include <memory>
#include <new>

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
                                   drawing.caption.toUtf8().constData());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, "");
}

} // namespace

QByteArray writePdf(const Geometry::PageCalculation &c, const Formats::FormatOptions &options)
{
    const Geometry::PageDrawing drawing =
        Geometry::describePage(c, Formats::drawingRequest(options));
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
        paintDrawing(cairo.get(), drawing);
        // A context that fails stops drawing without telling its surface.
        status = cairo_status(cairo.get());
    }
    cairo_surface_finish(pdf.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(pdf.get());
    switch (status) {
    case CAIRO_STATUS_SUCCESS:
        return bytes;
    case CAIRO_STATUS_NO_MEMORY:
        throw std::bad_alloc();
    default:
        return {};
    }
}

} // namespace Drawing
