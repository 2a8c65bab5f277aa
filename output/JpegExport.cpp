#include "JpegExport.h"

#include <QImage>
#include <QIODevice>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "Failure.h"
#include "FileReplacement.h"

namespace Output {
namespace {

// libjpeg reports errors by calling error_exit, which must not return, so the encoder below
// is written as C: error_exit jumps back into it, and nothing between holds an object whose
// destructor the jump would skip. It sees raw rows and writes into a malloc'd buffer; every
// Qt object stays with its caller.

// Rows of 24-bit RGB, or 32-bit pixels lying as B, G, R, X in memory, `stride` bytes apart.
struct RawRows
{
    const unsigned char *first;
    std::size_t stride;
    unsigned width;
    unsigned height;
    bool bgrx;
};

// The encoded file, malloc'd; the caller frees `data`.
struct EncodedBytes
{
    unsigned char *data;
    std::size_t size;
};

enum class Outcome { Written, OutOfMemory, Failed };

constexpr int kQuality = 80;
constexpr std::size_t kFirstCapacity = 64 * 1024;

struct ErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(codec->err)->back, 1);
}

// A buffer that doubles when full. Unlike jpeg_mem_dest's, it stays reachable from the
// encoder's frame after an error, so that frame can free it.
struct GrowingBuffer
{
    jpeg_destination_mgr manager;
    unsigned char *data;
    std::size_t capacity;
};

GrowingBuffer &bufferOf(j_compress_ptr codec)
{
    return *reinterpret_cast<GrowingBuffer *>(codec->dest);
}

void startBuffer(j_compress_ptr codec)
{
    GrowingBuffer &buffer = bufferOf(codec);
    buffer.data = static_cast<unsigned char *>(std::malloc(kFirstCapacity));
    if (!buffer.data)
        ERREXIT1(codec, JERR_OUT_OF_MEMORY, 0);
    buffer.capacity = kFirstCapacity;
    buffer.manager.next_output_byte = buffer.data;
    buffer.manager.free_in_buffer = buffer.capacity;
}

// libjpeg calls this only when the whole buffer is taken.
boolean growBuffer(j_compress_ptr codec)
{
    GrowingBuffer &buffer = bufferOf(codec);
    void *grown = std::realloc(buffer.data, 2 * buffer.capacity);
    if (!grown)
        ERREXIT1(codec, JERR_OUT_OF_MEMORY, 0);
    buffer.data = static_cast<unsigned char *>(grown);
    buffer.manager.next_output_byte = buffer.data + buffer.capacity;
    buffer.manager.free_in_buffer = buffer.capacity;
    buffer.capacity *= 2;
    return TRUE;
}

void keepBuffer(j_compress_ptr) {}

// A baseline JFIF file without a stated resolution. On failure nothing is left to free.
Outcome compressRows(const RawRows &rows, int quality, EncodedBytes &out) noexcept
{
    jpeg_compress_struct codec{};
    ErrorJump errors;
    GrowingBuffer buffer{};
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    if (setjmp(errors.back)) {
        const bool outOfMemory = errors.manager.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_compress(&codec);
        std::free(buffer.data);
        return outOfMemory ? Outcome::OutOfMemory : Outcome::Failed;
    }
    jpeg_create_compress(&codec);

    buffer.manager.init_destination = startBuffer;
    buffer.manager.empty_output_buffer = growBuffer;
    buffer.manager.term_destination = keepBuffer;
    codec.dest = &buffer.manager;

    codec.image_width = rows.width;
    codec.image_height = rows.height;
    codec.input_components = rows.bgrx ? 4 : 3;
    codec.in_color_space = rows.bgrx ? JCS_EXT_BGRX : JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    codec.dct_method = JDCT_FLOAT;
    codec.write_JFIF_header = TRUE;
    codec.density_unit = 0;
    codec.X_density = 1;
    codec.Y_density = 1;

    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPLE *>(rows.first + codec.next_scanline * rows.stride);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    out.data = buffer.data;
    out.size = buffer.capacity - buffer.manager.free_in_buffer;
    jpeg_destroy_compress(&codec);
    return Outcome::Written;
}

using MallocBytes = std::unique_ptr<unsigned char, decltype(&std::free)>;

struct Encoded
{
    MallocBytes data{nullptr, &std::free};
    std::size_t size = 0;
};

// Throws std::bad_alloc when memory runs out, Geometry::Failure when libjpeg refuses.
Encoded encode(const QImage &picture)
{
    // 0xffRRGGBB words lie in memory as B, G, R, X on this little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    // QImage answers a failed allocation with a null image.
    if (rgb.isNull() && !picture.isNull())
        throw std::bad_alloc();
    const RawRows rows{rgb.constBits(), std::size_t(rgb.bytesPerLine()), unsigned(rgb.width()),
                       unsigned(rgb.height()), rgb.format() == QImage::Format_RGB32};
    EncodedBytes bytes{nullptr, 0};
    switch (compressRows(rows, kQuality, bytes)) {
    case Outcome::Written:
        break;
    case Outcome::OutOfMemory:
        throw std::bad_alloc();
    case Outcome::Failed:
        throw Geometry::Failure(Formats::streamWriteFailure());
    }
    Encoded encoded;
    encoded.data.reset(bytes.data);
    encoded.size = bytes.size;
    return encoded;
}

} // namespace

QByteArray encodeJpeg(const QImage &picture)
{
    const Encoded encoded = encode(picture);
    return QByteArray(reinterpret_cast<const char *>(encoded.data.get()), qsizetype(encoded.size));
}

void writeJpeg(const QImage &picture, QIODevice &device)
{
    const Encoded encoded = encode(picture);
    const qint64 size = qint64(encoded.size);
    if (device.write(reinterpret_cast<const char *>(encoded.data.get()), size) != size)
        throw Geometry::Failure(Formats::streamWriteFailure());
}

void writeJpegFile(const QImage &picture, const QString &fileName)
{
    Formats::replaceFile(fileName, [&picture](QIODevice &file) { writeJpeg(picture, file); });
}

} // namespace Output
