#include "JpegExport.h"

#include <QBuffer>
#include <QImage>
#include <QIODevice>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "Failure.h"
#include "FileReplacement.h"

namespace Output {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// libjpeg's error_exit must not return. Ours jumps back into compress(); no frame in
// between holds an object with a destructor when it is called.
struct ErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(codec->err)->back, 1);
}

struct DeviceDestination
{
    jpeg_destination_mgr manager;
    QIODevice *device;
    JOCTET *chunk;
};

DeviceDestination &destinationOf(j_compress_ptr codec)
{
    return *reinterpret_cast<DeviceDestination *>(codec->dest);
}

// Called from inside libjpeg, so nothing may be thrown from here.
bool deliver(QIODevice &device, const JOCTET *data, std::size_t size) noexcept
{
    try {
        return device.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
    } catch (...) {
        return false;
    }
}

void startChunk(j_compress_ptr codec)
{
    DeviceDestination &destination = destinationOf(codec);
    destination.chunk = static_cast<JOCTET *>(
        (*codec->mem->alloc_small)(reinterpret_cast<j_common_ptr>(codec), JPOOL_IMAGE, kChunkSize));
    destination.manager.next_output_byte = destination.chunk;
    destination.manager.free_in_buffer = kChunkSize;
}

boolean passFullChunk(j_compress_ptr codec)
{
    DeviceDestination &destination = destinationOf(codec);
    if (!deliver(*destination.device, destination.chunk, kChunkSize))
        ERREXIT(codec, JERR_FILE_WRITE);
    destination.manager.next_output_byte = destination.chunk;
    destination.manager.free_in_buffer = kChunkSize;
    return TRUE;
}

void passLastChunk(j_compress_ptr codec)
{
    DeviceDestination &destination = destinationOf(codec);
    const std::size_t used = kChunkSize - destination.manager.free_in_buffer;
    if (!deliver(*destination.device, destination.chunk, used))
        ERREXIT(codec, JERR_FILE_WRITE);
}

enum class Outcome { Written, WriteFailed, OutOfMemory };

// Holds only objects without destructors: error_exit lands back in this frame. The rows
// are 24-bit RGB, or the 32-bit pixels of the drawn sheet read as RGB by libjpeg itself.
Outcome compress(const QImage &rgb, QIODevice &device)
{
    jpeg_compress_struct codec{};
    ErrorJump errors;
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    if (setjmp(errors.back)) {
        const bool outOfMemory = errors.manager.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(&codec);
        return outOfMemory ? Outcome::OutOfMemory : Outcome::WriteFailed;
    }
    jpeg_create_compress(&codec);

    DeviceDestination destination{};
    destination.manager.init_destination = startChunk;
    destination.manager.empty_output_buffer = passFullChunk;
    destination.manager.term_destination = passLastChunk;
    destination.device = &device;
    codec.dest = &destination.manager;

    codec.image_width = JDIMENSION(rgb.width());
    codec.image_height = JDIMENSION(rgb.height());
    const bool xrgb = rgb.format() == QImage::Format_RGB32;
    codec.input_components = xrgb ? 4 : 3;
    codec.in_color_space = xrgb ? JCS_EXT_BGRX : JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 80, TRUE);
    codec.dct_method = JDCT_FLOAT;
    codec.write_JFIF_header = TRUE;
    codec.density_unit = 0;
    codec.X_density = 1;
    codec.Y_density = 1;

    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPLE *>(rgb.constScanLine(int(codec.next_scanline)));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return Outcome::Written;
}

} // namespace

QByteArray encodeJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeJpeg(picture, buffer);
    buffer.close();
    return bytes;
}

void writeJpeg(const QImage &picture, QIODevice &device)
{
    // 0xffRRGGBB words lie in memory as B, G, R, X on this little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    // QImage answers a failed allocation with a null image.
    if (rgb.isNull() && !picture.isNull())
        throw std::bad_alloc();
    switch (compress(rgb, device)) {
    case Outcome::Written:
        return;
    case Outcome::OutOfMemory:
        throw std::bad_alloc();
    case Outcome::WriteFailed:
        break;
    }
    throw Geometry::Failure(Formats::streamWriteFailure());
}

void writeJpegFile(const QImage &picture, const QString &fileName)
{
    Formats::replaceFile(fileName, [&picture](QIODevice &file) { writeJpeg(picture, file); });
}

} // namespace Output
