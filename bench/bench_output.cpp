// The saved picture: drawing the A4 result sheet for a 1920 x 1080 screen and encoding it
// as JPEG, against libjpeg encoding an equally sized plain picture alone.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLocale>

#include <jpeglib.h>

#include "JpegExport.h"
#include "RatioReport.h"
#include "ResultSheet.h"

#include <sys/resource.h>

#include <cstdio>
#include <vector>

using namespace Geometry;
using namespace Output;

namespace {

const ResultFields kA4 = {QStringLiteral("210"),      QStringLiteral("297"),
                          QStringLiteral("33,00 mm"), QStringLiteral("23,33 mm"),
                          QStringLiteral("66,00 mm"), QStringLiteral("46,67 mm"),
                          QStringLiteral("A4"),       QStringLiteral("Paginor")};

SheetContext fullHd()
{
    return {QSize(1920, 1080), 96, QStringLiteral("Arial"), QDateTime::currentDateTime()};
}

void renderAndEncode(benchmark::State &state)
{
    const Geometry::TypeArea t = ReadResultFields(kA4);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJpeg(RenderResultSheet(t, kA4, fullHd())));
}

// libjpeg alone, quality 80 and the float DCT, on rows of white.
void plainLibjpeg(benchmark::State &state)
{
    const QImage sheet = RenderResultSheet(ReadResultFields(kA4), kA4, fullHd());
    const int width = sheet.width(), height = sheet.height();
    std::vector<JSAMPLE> row(size_t(width) * 3, 255);
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        unsigned char *buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = JDIMENSION(width);
        cinfo.image_height = JDIMENSION(height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 80, TRUE);
        cinfo.dct_method = JDCT_FLOAT;
        jpeg_start_compress(&cinfo, TRUE);
        JSAMPROW rows[1] = {row.data()};
        while (cinfo.next_scanline < cinfo.image_height)
            jpeg_write_scanlines(&cinfo, rows, 1);
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
}

// The largest sheet the export draws on this screen: the width is fixed by the scale, so
// a page 46 times as tall as wide reaches the painter's side limit. Peak memory, once.
void largestPicture(benchmark::State &state)
{
    ResultFields tall = kA4;
    tall.seitenbreite = QStringLiteral("10");
    tall.seitenhoehe = QStringLiteral("460");
    const Geometry::TypeArea t = ReadResultFields(tall);
    const SheetContext context = fullHd();
    QSize size;
    for (auto _ : state)
        size = RenderResultSheet(t, tall, context).size();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["picture_MiB"] = double(size.width()) * size.height() * 4 / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Bench::registerPair("A4 sheet drawn and saved as JPEG", renderAndEncode, plainLibjpeg);
    benchmark::RegisterBenchmark("largest picture drawn", largestPicture)->Iterations(1);
    return Bench::runAll(argc, argv);
}
