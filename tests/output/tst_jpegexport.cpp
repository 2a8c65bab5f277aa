/*
 * Checks the JPEG export at three levels: bytes in memory, a QIODevice that fills up, and files on
 * disk. Encoded pictures are taken apart twice, by walking the marker segments and by decoding
 * them with libjpeg, and the tables found are compared with those libjpeg derives for quality 80.
 * The device tests expect a write to stop at the first refusal with an unbroken beginning of the
 * file taken, and the file tests expect an existing picture to survive a failed write.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "Failure.h"
#include "FailureOf.h"
#include "FileFaults.h"
#include "FileTargets.h"
#include "JpegExport.h"
#include "TestSupport.h"

using namespace Output;
using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

// Rows such as "exactly one chunk" meet a boundary only while the writer hands over pieces of this
// size.
constexpr qint64 kChunk = 64 * 1024;

// What a decoder finds in a file; tables are copied out before the decoder goes away.
struct JpegFacts
{
    // The defaults differ from what the tests expect (not decoded, progressive, unit −1, warnings
    // −1), so a decode that stops early cannot pass by accident.
    bool decoded = false;
    int width = 0;
    int height = 0;
    int components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool jfif = false;
    int densityUnit = -1;
    int xDensity = 0;
    int yDensity = 0;
    bool progressive = true;
    int sampling[3][2] = {};
    JQUANT_TBL quant[2] = {};
    JHUFF_TBL dc[2] = {};
    JHUFF_TBL ac[2] = {};
    long warnings = -1;
};

struct ErrorJump
{
    // Must stay the first member: jumpBack() gets a pointer to the manager and casts it to the
    // whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg's own error_exit ends the process. A replacement must not return, since the library
// would carry on with a broken state.
[[noreturn]] void jumpBack(j_common_ptr codec)
{
    std::longjmp(reinterpret_cast<ErrorJump *>(codec->err)->back, 1);
}

// Decodes into `pixels` when the file has its size. Only objects without destructors live
// in this frame: error_exit lands back here.
void decodeInto(const QByteArray &bytes, JpegFacts &facts, QImage &pixels)
{
    // Zeroed so that a failure inside jpeg_create_decompress leaves a null memory manager, which
    // jpeg_destroy_decompress skips.
    jpeg_decompress_struct codec{};
    ErrorJump errors;
    codec.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    // Returns 0 on the first pass and 1 when jumpBack() lands here. It comes before the first call
    // that can fail; facts read before the error are kept.
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&codec);
        facts.decoded = false;
        return;
    }
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    facts.width = int(codec.image_width);
    facts.height = int(codec.image_height);
    facts.components = codec.num_components;
    facts.colorSpace = codec.jpeg_color_space;
    facts.jfif = codec.saw_JFIF_marker;
    facts.densityUnit = codec.density_unit;
    facts.xDensity = codec.X_density;
    facts.yDensity = codec.Y_density;
    facts.progressive = codec.progressive_mode;
    for (int i = 0; i < 3 && i < codec.num_components; ++i) {
        facts.sampling[i][0] = codec.comp_info[i].h_samp_factor;
        facts.sampling[i][1] = codec.comp_info[i].v_samp_factor;
    }
    // jpeg_read_header stops at the first scan, so tables defined ahead of it are loaded by now. A
    // slot left null keeps its zeroed table.
    for (int i = 0; i < 2; ++i) {
        if (codec.quant_tbl_ptrs[i])
            facts.quant[i] = *codec.quant_tbl_ptrs[i];
        if (codec.dc_huff_tbl_ptrs[i])
            facts.dc[i] = *codec.dc_huff_tbl_ptrs[i];
        if (codec.ac_huff_tbl_ptrs[i])
            facts.ac[i] = *codec.ac_huff_tbl_ptrs[i];
    }
    // Has to be set between reading the header and starting; RGB gives three bytes a pixel, the
    // layout of Format_RGB888.
    codec.out_color_space = JCS_RGB;
    jpeg_start_decompress(&codec);
    // On a size mismatch no row is read, as it could run past the image's memory; the facts still
    // count as decoded and the pixels stay magenta.
    if (int(codec.output_width) == pixels.width() && int(codec.output_height) == pixels.height()) {
        while (codec.output_scanline < codec.output_height) {
            // Rows are fetched singly because QImage pads them to four bytes: 203 pixels take 609
            // bytes and occupy 612.
            JSAMPROW row = pixels.scanLine(int(codec.output_scanline));
            jpeg_read_scanlines(&codec, &row, 1);
        }
        jpeg_finish_decompress(&codec);
    }
    // libjpeg reports damage it can work around, such as a truncated scan, as a warning and goes
    // on, so the count is needed beside decoded.
    facts.warnings = errors.manager.num_warnings;
    facts.decoded = true;
    jpeg_destroy_decompress(&codec);
}

struct Decoded
{
    JpegFacts facts;
    QImage pixels;
};

Decoded decode(const QByteArray &bytes, QSize expectedSize)
{
    Decoded result;
    result.pixels = QImage(expectedSize, QImage::Format_RGB888);
    result.pixels.fill(Qt::magenta);
    decodeInto(bytes, result.facts, result.pixels);
    return result;
}

// The tables libjpeg itself chooses for quality 80 on a colour picture.
struct Quality80
{
    JQUANT_TBL quant[2];
    JHUFF_TBL dc[2];
    JHUFF_TBL ac[2];
};

Quality80 quality80()
{
    jpeg_compress_struct codec{};
    jpeg_error_mgr errors;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 80, TRUE);
    Quality80 tables{};
    for (int i = 0; i < 2; ++i) {
        tables.quant[i] = *codec.quant_tbl_ptrs[i];
        tables.dc[i] = *codec.dc_huff_tbl_ptrs[i];
        tables.ac[i] = *codec.ac_huff_tbl_ptrs[i];
    }
    jpeg_destroy_compress(&codec);
    return tables;
}

// Takes the 64 entries alone; the struct also holds a sent_table flag, which is encoder state and
// would upset a comparison.
QList<int> values(const JQUANT_TBL &table)
{
    return QList<int>(std::begin(table.quantval), std::end(table.quantval));
}

// Code lengths and the symbols they code, as the DHT segment carries them.
QByteArray codes(const JHUFF_TBL &table)
{
    // bits[0] is unused; bits[1] to bits[16] count the codes of each length. Their sum tells how
    // much of the 256-entry huffval is in use: the standard luminance DC table has 12 symbols,
    // giving 28 bytes.
    QByteArray lengths(reinterpret_cast<const char *>(table.bits + 1), 16);
    int symbols = 0;
    for (int i = 1; i <= 16; ++i)
        symbols += table.bits[i];
    return lengths + QByteArray(reinterpret_cast<const char *>(table.huffval), symbols);
}

// The marker codes up to the first scan, in file order.
QList<int> headerMarkers(const QByteArray &bytes)
{
    QList<int> markers;
    if (!bytes.startsWith("\xFF\xD8"))
        return markers;
    markers << 0xD8;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        const int code = uchar(bytes[at + 1]);
        markers << code;
        // The scan header is followed by entropy-coded data that carries no length, so the walk
        // ends here.
        if (code == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker: a JFIF segment of
        // length 16 moves from 2 to 20.
        at += 2 + (uchar(bytes[at + 2]) << 8 | uchar(bytes[at + 3]));
    }
    return markers;
}

// Filters the start-of-frame codes. C0 is a baseline frame, C2 would be a progressive one, so a
// result of just C0 means one baseline frame.
QList<int> frameMarkers(const QList<int> &markers)
{
    QList<int> frames;
    for (const int code : markers) {
        // C4, C8 and CC share the range but start no frame.
        if ((code & 0xF0) == 0xC0 && code != 0xC4 && code != 0xC8 && code != 0xCC)
            frames << code;
    }
    return frames;
}

void fillRect(QImage &picture, const QRect &rect, QRgb colour)
{
    // QRect's bottom() and right() are inclusive, hence <=: top 16 and height 48 cover rows 16 to
    // 63.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            picture.setPixel(x, y, colour);
    }
}

// Flat areas large enough for their centres to come back nearly unchanged; the size is
// no multiple of the 16-pixel blocks.
const QList<QRect> kBlocks = {QRect(16, 16, 64, 48), QRect(112, 16, 64, 48),
                              QRect(16, 80, 160, 48)};

QImage blockPicture(QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(203, 141, QImage::Format_RGB32);
    picture.fill(Qt::white);
    fillRect(picture, kBlocks[0], qRgb(0, 0, 0));
    fillRect(picture, kBlocks[1], qRgb(200, 30, 30));
    fillRect(picture, kBlocks[2], qRgb(30, 60, 200));
    // Painted in RGB32 and converted last, because setPixel on an indexed image expects a palette
    // index, not a colour.
    return picture.convertToFormat(format);
}

// Its file spans several chunks.
QImage noisePicture()
{
    return Testing::noisePicture(QSize(512, 512), 20240611);
}

// Takes bytes until it is full, as a filling disk does: a write that does not fit takes
// what still fits, the next one fails.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 capacity) : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    const QByteArray &taken() const { return m_taken; }
    bool askedAgainAfterFailing() const { return m_askedAgain; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Reads m_failed before this call updates it, so a write after a short or refused one is
        // what sets the flag. With room for 66,536 bytes a first write of 65,536 passes, a second
        // of that size gets 1,000 in and counts as failed.
        m_askedAgain = m_askedAgain || m_failed;
        const qint64 room = qMin(size, m_capacity - m_taken.size());
        m_failed = room < size;
        if (room <= 0)
            return -1;
        m_taken.append(data, room);
        return room;
    }

private:
    qint64 m_capacity;
    QByteArray m_taken;
    bool m_failed = false;
    bool m_askedAgain = false;
};

} // namespace

class TestJpegExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesBaselineJfif_data();
    void writesBaselineJfif();
    void keepsTheColours_data();
    void keepsTheColours();
    void deviceFailureEndsTheWrite_data();
    void deviceFailureEndsTheWrite();
    void pictureLibjpegRefusesWritesNothing();
    void fileTargets_data();
    void fileTargets();
    void uncreatableFileIsReported_data();
    void uncreatableFileIsReported();
    void failedFileWriteKeepsTheOldFile_data();
    void failedFileWriteKeepsTheOldFile();
};

void TestJpegExport::writesBaselineJfif_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addRow("blocks") << blockPicture();
    QTest::addRow("one pixel") << blockPicture().copy(0, 0, 1, 1);
    QTest::addRow("grey-scale source") << blockPicture(QImage::Format_Grayscale8);
    QTest::addRow("noise over several chunks") << noisePicture();
}

void TestJpegExport::writesBaselineJfif()
{
    QFETCH(QImage, picture);
    const QByteArray bytes = encodeJpeg(picture);

    const QList<int> markers = headerMarkers(bytes);
    // value() yields 0 past the list's end, so a short or empty marker list fails the comparison
    // instead of asserting.
    QCOMPARE(markers.value(1), 0xE0); // JFIF directly after the start of image
    QCOMPARE(frameMarkers(markers), QList<int>{0xC0});
    QCOMPARE(markers.value(markers.size() - 1), 0xDA);
    QVERIFY(bytes.endsWith("\xFF\xD9"));

    const Decoded decoded = decode(bytes, picture.size());
    const JpegFacts &facts = decoded.facts;
    QVERIFY(facts.decoded);
    QCOMPARE(facts.warnings, 0L);
    QCOMPARE(facts.width, picture.width());
    QCOMPARE(facts.height, picture.height());
    QCOMPARE(facts.components, 3);
    QCOMPARE(int(facts.colorSpace), int(JCS_YCbCr));
    QVERIFY(facts.jfif);
    // Unit 0 means no physical density; 1 and 1 then state just square pixels.
    QCOMPARE(facts.densityUnit, 0);
    QCOMPARE(facts.xDensity, 1);
    QCOMPARE(facts.yDensity, 1);
    QVERIFY(!facts.progressive);
    // Luminance 2×2 against 1×1 for both chroma components: colour is stored at half resolution
    // each way, hence blocks of 16 pixels.
    QCOMPARE(facts.sampling[0][0], 2);
    QCOMPARE(facts.sampling[0][1], 2);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(facts.sampling[i][0], 1);
        QCOMPARE(facts.sampling[i][1], 1);
    }

    const Quality80 expected = quality80();
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(values(facts.quant[i]), values(expected.quant[i]));
        QCOMPARE(codes(facts.dc[i]), codes(expected.dc[i]));
        QCOMPARE(codes(facts.ac[i]), codes(expected.ac[i]));
    }
}

void TestJpegExport::keepsTheColours_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addRow("RGB32") << blockPicture(QImage::Format_RGB32);
    QTest::addRow("ARGB32") << blockPicture(QImage::Format_ARGB32);
    QTest::addRow("ARGB32 premultiplied") << blockPicture(QImage::Format_ARGB32_Premultiplied);
    QTest::addRow("RGB888") << blockPicture(QImage::Format_RGB888);
    QTest::addRow("BGR888") << blockPicture(QImage::Format_BGR888);
    QTest::addRow("RGBA8888") << blockPicture(QImage::Format_RGBA8888);
    QTest::addRow("RGB16") << blockPicture(QImage::Format_RGB16);
    QTest::addRow("indexed") << blockPicture(QImage::Format_Indexed8);
    QTest::addRow("grey-scale") << blockPicture(QImage::Format_Grayscale8);
}

void TestJpegExport::keepsTheColours()
{
    QFETCH(QImage, picture);
    const Decoded decoded = decode(encodeJpeg(picture), picture.size());
    QVERIFY(decoded.facts.decoded);

    // Two white points outside the blocks; the second lies in rows 128 to 140, which fill the last
    // block row just in part.
    QList<QPoint> samples = {QPoint(190, 8), QPoint(100, 134)};
    for (const QRect &block : kBlocks)
        samples << block.center();
    for (const QPoint &at : samples) {
        // Read from the converted picture, since RGB16 and grey-scale have altered the colours
        // before encoding.
        const QColor want = picture.pixelColor(at);
        const QColor got = decoded.pixels.pixelColor(at);
        const int apart = std::max({qAbs(got.red() - want.red()), qAbs(got.green() - want.green()),
                                    qAbs(got.blue() - want.blue())});
        const QString where = u"at %1,%2: "_s.arg(at.x()).arg(at.y());
        QVERIFY2(apart <= 6, qPrintable(where + got.name() + u" instead of "_s + want.name()));
    }
}

void TestJpegExport::deviceFailureEndsTheWrite_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<bool>("countedFromTheEnd");
    QTest::addRow("nothing accepted") << qint64(0) << false;
    QTest::addRow("exactly one chunk") << kChunk << false;
    QTest::addRow("midway through the second chunk") << kChunk + 1000 << false;
    // The file's size is not known here, so −1 and 0 are added to it in the test.
    QTest::addRow("all but the last byte") << qint64(-1) << true;
    QTest::addRow("room for all of it") << qint64(0) << true;
}

void TestJpegExport::deviceFailureEndsTheWrite()
{
    QFETCH(qint64, capacity);
    QFETCH(bool, countedFromTheEnd);
    const QImage picture = noisePicture();
    const QByteArray whole = encodeJpeg(picture);
    QVERIFY2(whole.size() > 2 * kChunk, "the file must span several chunks");
    if (countedFromTheEnd)
        capacity += whole.size();

    FillingDevice device(capacity);
    if (capacity >= whole.size()) {
        writeJpeg(picture, device);
        QCOMPARE(device.taken(), whole);
        return;
    }
    QCOMPARE(failureOf([&] { writeJpeg(picture, device); }), u"Stream-Schreibfehler"_s);
    // Nothing may follow the short write, and what got out must match the start of the file byte
    // for byte.
    QVERIFY(!device.askedAgainAfterFailing());
    QVERIFY(whole.startsWith(device.taken()));
}

// libjpeg's error exit, taken before any byte is out: the device sees nothing.
void TestJpegExport::pictureLibjpegRefusesWritesNothing()
{
    // One column beyond libjpeg's limit of 65,500 pixels a side; the device has room, so its
    // emptiness is the encoder's doing.
    const QImage tooWide = blockPicture().scaled(JPEG_MAX_DIMENSION + 1, 1);
    FillingDevice device(kChunk);
    QVERIFY_THROWS_EXCEPTION(Geometry::Failure, writeJpeg(tooWide, device));
    QVERIFY(device.taken().isEmpty());
}

void TestJpegExport::fileTargets_data()
{
    addFileTargetRows();
}

void TestJpegExport::fileTargets()
{
    QFETCH(Target, target);
    QFETCH(Outcome, outcome);
    FileTarget file(target);
    // A failed check inside a helper returns from the helper alone, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    if (!file.unavailable().isEmpty())
        QSKIP(qPrintable(file.unavailable()));

    const QImage picture = blockPicture();
    std::optional<QString> failure;
    file.run([&] { failure = failureOf([&] { writeJpegFile(picture, file.name()); }); });
    QCOMPARE(failure, windowFailure(outcome, file.name()));
    file.verify(outcome, encodeJpeg(picture));
}

void TestJpegExport::uncreatableFileIsReported_data()
{
    addUncreatableNameRows(u"jpg"_s);
}

void TestJpegExport::uncreatableFileIsReported()
{
    QFETCH(QString, relativeName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    checkUncreatableName(dir.path(), relativeName, [](const QString &fileName) {
        return failureOf([&] { writeJpegFile(blockPicture(), fileName); });
    });
}

void TestJpegExport::failedFileWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("sizeLimit");
    QTest::addRow("within the first chunk") << noisePicture() << 1000;
    QTest::addRow("after two chunks") << noisePicture() << int(2 * kChunk + 1000);
    // Written in one piece small enough for the file's buffer, which is flushed last.
    QTest::addRow("small file, all of it buffered") << blockPicture() << 1000;
}

void TestJpegExport::failedFileWriteKeepsTheOldFile()
{
    QFETCH(QImage, picture);
    QFETCH(int, sizeLimit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(u"picture.jpg"_s);
    const QByteArray oldContent("the picture saved before\n");
    QVERIFY(writeFile(target, oldContent));
    // The limit must lie below the file's size, or the write would succeed.
    QVERIFY(encodeJpeg(picture).size() > sizeLimit);

    {
        FileSizeLimit limit;
        QVERIFY(limit.lower(rlim_t(sizeLimit)));
        QCOMPARE(failureOf([&] { writeJpegFile(picture, target); }), u"Stream-Schreibfehler"_s);
    }
    QCOMPARE(fileContent(target), oldContent);
    // No temporary or half-written file may stay beside the old one.
    QCOMPARE(entries(dir.path()), QStringList{u"picture.jpg"_s});
}

PAGINOR_TEST_MAIN_CORE(TestJpegExport)
#include "tst_jpegexport.moc"
