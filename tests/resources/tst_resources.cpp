/*
 * Checks the pictures embedded in the library against the committed files and against pixels
 * listed by hand. The name lists at the top give the pictures, their copies for larger pixel
 * ratios and the icons for the installation, and several tests build their rows or expectations
 * from them. hasTone sorts a pixel into a class of grey or colour, so that a row can ask for a
 * range and not one exact value. Embedded pictures are loaded through resource paths, the menu
 * icons from the source folder. The last test runs the drawing program into a temporary folder and
 * demands the same files, byte for byte.
 */
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// The build has to define the macro as a string literal holding the path of the committed
// pictures.
const QString sourceDir = QStringLiteral(PAGINOR_RESOURCES_DIR);

// Every picture the windows show, each drawn for the pixel ratios 1, 1.5 and 2.
const QStringList drawnPictures = {
    u"diagrams/paginor"_s,
    u"diagrams/konstruktion_a"_s,
    u"diagrams/konstruktion_b"_s,
    u"glyphs/arrow_left"_s,
    u"glyphs/arrow_left_disabled"_s,
    u"glyphs/arrow_right"_s,
    u"glyphs/arrow_right_disabled"_s,
    u"glyphs/printer"_s,
};
const QList<std::pair<qreal, QString>> ratios = {{1, u""_s}, {1.5, u"@1.5x"_s}, {2, u"@2x"_s}};

// The pictures drawn for the library, by the name the program reads them under.
const QStringList pictures = [] {
    // Eight bases at three ratios give 24 names, and the icon makes 25. drawnPictures and ratios
    // must stay above this list, because globals in one source file are initialised in the order
    // they are written.
    QStringList names;
    for (const QString &base : drawnPictures)
        for (const auto &[ratio, suffix] : ratios)
            names.append(base + suffix + u".png"_s);
    names.append(u"icon/paginor.png"_s);
    return names;
}();

// The window icon at the larger ratios is the menu icon of that size, under another name.
const QMap<QString, QString> iconAliases = {{u"icon/paginor@1.5x.png"_s, u"icon/paginor_48.png"_s},
                                            {u"icon/paginor@2x.png"_s, u"icon/paginor_64.png"_s}};

qreal ratioOf(const QString &name)
{
    // The ratio is read back from the file name suffix; a name without one counts as 1.
    return name.contains(u"@1.5x"_s) ? 1.5 : name.contains(u"@2x"_s) ? 2 : 1;
}

// Drawn for the installation only; the program itself shows the 32-pixel icon above.
const QList<int> menuIconSizes = {16, 24, 48, 64, 128, 256};

QString menuIcon(int size)
{
    return u"icon/paginor_%1.png"_s.arg(size);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so it differs from any picture with content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString colourText(QRgb c)
{
    return u"(%1, %2, %3)"_s.arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

bool isNeutral(QRgb c)
{
    // Black, white and every grey between them pass; alpha is not looked at.
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

// qRgb sets alpha to 255, so comparing a pixel with one of these also demands that it is opaque.
constexpr QRgb olive = qRgb(128, 128, 0);
constexpr QRgb magenta = qRgb(255, 0, 255);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb black = qRgb(0, 0, 0);

// Light: white, or the faint edge of a shadow.
enum class Tone { Black, MidGrey, Ink, Red, Shadow, Light, White };

bool hasTone(QRgb c, Tone tone)
{
    // One channel is enough as the grey value, because the cases that use it also ask for three
    // equal channels.
    const int v = qRed(c);
    // The classes overlap: 30 is Black and Ink, 128 is MidGrey and Ink, 255 is Light and White,
    // while 240 is only Shadow. A grey of 200 belongs to none of them.
    switch (tone) {
    case Tone::Black:
        return isNeutral(c) && v <= 40;
    case Tone::MidGrey:
        return isNeutral(c) && v >= 100 && v <= 150;
    case Tone::Ink:
        return isNeutral(c) && v <= 150;
    case Tone::Red:
        return c == red;
    case Tone::Shadow: // the middle of a shadow
        return isNeutral(c) && v >= 239 && v <= 241;
    case Tone::Light:
        return isNeutral(c) && v >= 245;
    case Tone::White:
        return c == qRgb(255, 255, 255);
    }
    return false;
}

} // namespace

// QTest keeps a column's values by metatype, so Tone has to be one. The macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Tone)

class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesLoadFromTheLibrary_data();
    void picturesLoadFromTheLibrary();
    void diagramPixels_data();
    void diagramPixels();
    void shadowsLieSevenAndAHalfPixelsOff_data();
    void shadowsLieSevenAndAHalfPixelsOff();
    void glyphs_data();
    void glyphs();
    void linesAtRatioTwoAreTwoSolidPixels_data();
    void linesAtRatioTwoAreTwoSolidPixels();
    void iconIsASpreadBetweenClearBands();
    void menuIconsAreDrawnForTheirSize_data();
    void menuIconsAreDrawnForTheirSize();
    void drawingAgainGivesTheCommittedFiles();
};

void TestResources::picturesLoadFromTheLibrary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    // The 25 pictures and the two further names of the window icon make 27 rows.
    for (const QString &name : pictures + iconAliases.keys()) {
        // These are the sizes at ratio 1, multiplied below: a diagram at 1.5 is 867 by 663, and
        // the icon at 1.5 is 48 by 48.
        const QSize size = name.startsWith(u"diagrams/") ? QSize(578, 442)
                           : name.startsWith(u"glyphs/") ? QSize(16, 16)
                                                         : QSize(32, 32);
        QTest::addRow("%s", qPrintable(name))
            << name << size * ratioOf(name) << name.startsWith(u"icon/");
    }
}

void TestResources::picturesLoadFromTheLibrary()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    const QString resource = u":/"_s + name;
    const QImage image(resource);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QCOMPARE(image.hasAlphaChannel(), alpha);
    // Only the icons carry transparency; an opaque picture may load with 24 or 32 bits per pixel.
    if (alpha)
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    else
        QVERIFY2(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGB888,
                 qPrintable(QString::number(image.format())));
    QVERIFY2(contents(resource) == contents(sourceDir + u'/' + iconAliases.value(name, name)),
             "the library embeds another picture than the committed one");
}

void TestResources::diagramPixels_data()
{
    QTest::addColumn<QString>("diagram");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<Tone>("tone");

    // Lines on half coordinates (the frame at 8.5, the spine at 281.5) share two pixels and
    // show mid grey; shadows lie 7.5 pixels further right and down, darkest on their middle.
    for (const char *d : {"paginor", "konstruktion_a", "konstruktion_b"}) {
        const QString diagram = QString::fromLatin1(d);
        QTest::addRow("%s frame, left edge", d) << diagram << QPoint(8, 200) << Tone::MidGrey;
        QTest::addRow("%s frame, left edge inside", d)
            << diagram << QPoint(9, 200) << Tone::MidGrey;
        QTest::addRow("%s frame, top edge", d) << diagram << QPoint(150, 9) << Tone::MidGrey;
        QTest::addRow("%s spine", d) << diagram << QPoint(281, 380) << Tone::MidGrey;
        QTest::addRow("%s spine, right pixel", d) << diagram << QPoint(282, 380) << Tone::MidGrey;
        // With 280 and 283 light, the spine covers exactly the pixels 281 and 282.
        QTest::addRow("%s left of the spine", d) << diagram << QPoint(280, 380) << Tone::Light;
        QTest::addRow("%s right of the spine", d) << diagram << QPoint(283, 380) << Tone::Light;
        // 281.5 plus 7.5 is 289, a whole pixel, so the shadow has a single middle column.
        QTest::addRow("%s spine shadow", d) << diagram << QPoint(289, 380) << Tone::Shadow;
        QTest::addRow("%s spread diagonal shadow", d)
            << diagram << QPoint(450, 100) << Tone::Shadow;
        QTest::addRow("%s top margin", d) << diagram << QPoint(140, 32) << Tone::White;
        QTest::addRow("%s left type area", d) << diagram << QPoint(170, 250) << Tone::White;
    }

    const QString paginor = u"paginor"_s, a = u"konstruktion_a"_s, b = u"konstruktion_b"_s;
    QTest::addRow("paginor point") << paginor << QPoint(312, 54) << Tone::Red;
    QTest::addRow("paginor construction vertical") << paginor << QPoint(372, 80) << Tone::MidGrey;
    QTest::addRow("paginor construction vertical, right pixel")
        << paginor << QPoint(373, 80) << Tone::MidGrey;
    // The same column is grey at row 80 and white at row 190, so the line has to end between them.
    QTest::addRow("paginor construction vertical ends")
        << paginor << QPoint(372, 190) << Tone::White;
    QTest::addRow("paginor type area, left outer top") << paginor << QPoint(69, 54) << Tone::Black;
    QTest::addRow("paginor type area, right outer bottom")
        << paginor << QPoint(494, 327) << Tone::Black;
    // The same pixel is inked in the two other diagrams, which do have the arc.
    QTest::addRow("paginor has no arc") << paginor << QPoint(501, 410) << Tone::White;

    QTest::addRow("konstruktion_a point") << a << QPoint(492, 325) << Tone::Red;
    QTest::addRow("konstruktion_a point, right pixel") << a << QPoint(493, 325) << Tone::Red;
    QTest::addRow("konstruktion_a arc") << a << QPoint(501, 410) << Tone::Ink;
    QTest::addRow("konstruktion_a type area, right inner top")
        << a << QPoint(317, 46) << Tone::Black;
    QTest::addRow("konstruktion_a type area, right inner bottom")
        << a << QPoint(317, 325) << Tone::Black;
    QTest::addRow("konstruktion_a type area, right top edge")
        << a << QPoint(400, 45) << Tone::MidGrey;

    QTest::addRow("konstruktion_b upper point") << b << QPoint(313, 55) << Tone::Red;
    QTest::addRow("konstruktion_b upper point, lower pixel") << b << QPoint(313, 56) << Tone::Red;
    QTest::addRow("konstruktion_b lower point") << b << QPoint(492, 325) << Tone::Red;
    QTest::addRow("konstruktion_b arc") << b << QPoint(501, 410) << Tone::Ink;
    QTest::addRow("konstruktion_b type area, left inner top")
        << b << QPoint(251, 55) << Tone::Black;
    QTest::addRow("konstruktion_b type area, right outer top")
        << b << QPoint(493, 55) << Tone::Black;
    QTest::addRow("konstruktion_b type area, right inner edge")
        << b << QPoint(312, 200) << Tone::MidGrey;
}

void TestResources::diagramPixels()
{
    QFETCH(QString, diagram);
    QFETCH(QPoint, pixel);
    QFETCH(Tone, tone);

    // Loads the picture without a suffix, as the coordinates in the table hold for ratio 1.
    const QImage image(u":/diagrams/"_s + diagram + u".png"_s);
    QVERIFY(!image.isNull());
    const QRgb c = image.pixel(pixel);
    QVERIFY2(hasTone(c, tone), qPrintable(colourText(c)));
}

void TestResources::shadowsLieSevenAndAHalfPixelsOff_data()
{
    QTest::addColumn<QString>("diagram");
    QTest::addColumn<QPoint>("centre");
    // One step at right angles to the line, so the same loop serves upright and level shadows.
    QTest::addColumn<QPoint>("across");

    for (const char *d : {"paginor", "konstruktion_a", "konstruktion_b"}) {
        const QString diagram = QString::fromLatin1(d);
        // The spine at 281.5 and the bottom edge at 418.5, each plus 7.5, put the shadow centres
        // on column 289 and row 426.
        QTest::addRow("%s spine", d) << diagram << QPoint(289, 380) << QPoint(1, 0);
        QTest::addRow("%s bottom edge", d) << diagram << QPoint(150, 426) << QPoint(0, 1);
    }
}

// The line itself lies 7.5 pixels before the centre of its shadow and covers the two pixels
// there; everywhere else across the shadow the grey falls off alike on both sides.
void TestResources::shadowsLieSevenAndAHalfPixelsOff()
{
    QFETCH(QString, diagram);
    QFETCH(QPoint, centre);
    QFETCH(QPoint, across);

    const QImage image(u":/diagrams/"_s + diagram + u".png"_s);
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(centre), qRgb(240, 240, 240));
    for (int d = 1; d <= 12; ++d) {
        // For the spine, 289 - 7 and 289 - 8 are columns 282 and 281, the line itself, which has
        // no counterpart on the far side.
        if (d == 7 || d == 8)
            continue;
        QCOMPARE(image.pixel(centre - d * across), image.pixel(centre + d * across));
    }
    // Fourteen pixels out the shadow has faded to pure white; for the bottom edge that is row 440,
    // still inside the 442 rows of the picture.
    QCOMPARE(image.pixel(centre + 14 * across), qRgb(255, 255, 255));
}

void TestResources::glyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<int>("pointing"); // -1 left, +1 right, 0 not an arrow
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("tipInset");       // from the side the arrow points to
    QTest::addColumn<QList<int>>("tipRows"); // the tip, one unit of the 16-unit glyph high

    // One entry per pixel ratio. The tip rows are the two middle ones: 7 and 8 of 16, 11 and 12 of
    // 24, 15 and 16 of 32.
    const struct
    {
        const char *suffix;
        int size, tipInset;
        QList<int> tipRows;
    } drawings[] = {{"", 16, 1, {7, 8}}, {"@1.5x", 24, 2, {11, 12}}, {"@2x", 32, 2, {15, 16}}};
    for (const auto &d : drawings) {
        // Adds one glyph at the current ratio; five calls at three ratios make 15 rows.
        const auto row = [&](const char *name, QRgb background, int pointing, bool enabled) {
            QTest::addRow("%s%s", name, d.suffix)
                << QString::fromLatin1(name) + QString::fromLatin1(d.suffix) << background
                << pointing << enabled << d.size << d.tipInset << d.tipRows;
        };
        row("arrow_left", olive, -1, true);
        row("arrow_left_disabled", olive, -1, false);
        row("arrow_right", olive, +1, true);
        row("arrow_right_disabled", olive, +1, false);
        row("printer", magenta, 0, true);
    }
}

void TestResources::glyphs()
{
    QFETCH(QString, name);
    QFETCH(QRgb, background);
    QFETCH(int, pointing);
    QFETCH(bool, enabled);
    QFETCH(int, size);

    const QImage image(u":/glyphs/"_s + name + u".png"_s);
    QVERIFY(!image.isNull());
    const int last = size - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(image.pixel(corner), background);

    bool hasRed = false, hasBlack = false, hasOtherColour = false;
    // Starts just outside the picture on the side away from the tip, so the first drawn pixel of
    // an arrow replaces it.
    int tipColumn = pointing > 0 ? -1 : size;
    QList<int> tipRows;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = image.pixel(x, y);
            hasRed |= c == red;
            hasBlack |= c == black;
            // A smoothed edge between red and the background would give a mixture, which counts
            // here.
            hasOtherColour |= c != background && c != red && !isNeutral(c);
            // The white relief of a disabled arrow lies beyond its tip, so it is left out.
            if (c == background || c == qRgb(255, 255, 255))
                continue;
            // Multiplying by pointing turns the comparison round for left arrows: with -1, column
            // 1 beats column 2, as -1 > -2. With 0, for the printer, it never holds and no tip is
            // recorded.
            if (pointing * x > pointing * tipColumn) {
                tipColumn = x;
                tipRows.clear();
            }
            // Also takes the pixel that has just set a new column. Rows are scanned downwards, so
            // the list comes out ascending, as in the table.
            if (x == tipColumn)
                tipRows.append(y);
        }
    // Red is expected only in an enabled arrow, black in any enabled glyph, the printer included.
    QCOMPARE(hasRed, enabled && pointing != 0);
    QCOMPARE(hasBlack, enabled);
    if (pointing != 0) {
        QVERIFY(!hasOtherColour); // drawn unsmoothed: nothing to blend with the key colour
        QFETCH(int, tipInset);
        // At 16 pixels with inset 1 the tip lies in column 1 for a left arrow and in column 14 for
        // a right one.
        QCOMPARE(tipColumn, pointing < 0 ? tipInset : last - tipInset);
        QTEST(tipRows, "tipRows");
    }
}

// At ratio 2 a line of one window pixel covers two device pixels, solid black, whether it
// lies on a pixel (type-area edges) or between two (the frame, the spine): nothing beside it
// is grey, only the white or the faint shadow edge.
void TestResources::linesAtRatioTwoAreTwoSolidPixels_data()
{
    QTest::addColumn<QString>("diagram");
    QTest::addColumn<QPoint>("first"); // the first of the two pixels, in device pixels
    QTest::addColumn<QPoint>("across");

    for (const char *d : {"paginor", "konstruktion_a", "konstruktion_b"}) {
        const QString diagram = QString::fromLatin1(d);
        // Coordinate 281.5 is the border between pixels 281 and 282. At ratio 2 that border lies
        // before pixel 564, so a line two pixels wide covers 563 and 564. The frame at 8.5 gives
        // 17 and 18 in the same way.
        QTest::addRow("%s spine", d) << diagram << QPoint(563, 760) << QPoint(1, 0);
        QTest::addRow("%s frame, left edge", d) << diagram << QPoint(17, 400) << QPoint(1, 0);
        QTest::addRow("%s frame, top edge", d) << diagram << QPoint(300, 17) << QPoint(0, 1);
    }
    // A line on the whole pixel 69 becomes the pixels 138 and 139.
    QTest::addRow("paginor type area, left edge")
        << u"paginor"_s << QPoint(138, 300) << QPoint(1, 0);
    QTest::addRow("konstruktion_b type area, top edge")
        << u"konstruktion_b"_s << QPoint(300, 110) << QPoint(0, 1);
}

void TestResources::linesAtRatioTwoAreTwoSolidPixels()
{
    QFETCH(QString, diagram);
    QFETCH(QPoint, first);
    QFETCH(QPoint, across);

    const QImage image(u":/diagrams/"_s + diagram + u"@2x.png"_s);
    QVERIFY(!image.isNull());
    for (const QPoint p : {first, first + across})
        QVERIFY2(image.pixel(p) == black, qPrintable(colourText(image.pixel(p))));
    // The pixels just outside, 562 and 565 for the spine, must be light, or the line would be too
    // wide or blurred.
    for (const QPoint p : {first - across, first + 2 * across})
        QVERIFY2(hasTone(image.pixel(p), Tone::Light), qPrintable(colourText(image.pixel(p))));
}

void TestResources::iconIsASpreadBetweenClearBands()
{
    const QImage icon(u":/icon/paginor.png"_s);
    QVERIFY(!icon.isNull());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = icon.pixel(x, y);
            // Rows 0 to 2 and 29 to 31 are clear, which leaves 26 rows for the spread.
            const bool clear = y < 3 || y > 28;
            // The outline is one pixel wide, the spine two: columns 15 and 16, the middle of 32.
            const bool frame =
                !clear && (y == 3 || y == 28 || x == 0 || x == 31 || x == 15 || x == 16);
            if (clear)
                QVERIFY2(qAlpha(c) == 0, qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
            else if (frame)
                QVERIFY2(c == black, qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
            else
                QVERIFY2(qAlpha(c) == 255 && isNeutral(c), qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
        }
}

void TestResources::menuIconsAreDrawnForTheirSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("outline");
    QTest::addColumn<int>("grid"); // weight of the coarse grid lines, 0 where there is none
    // True where the drawing holds greys that come from blending at smoothed edges.
    QTest::addColumn<bool>("smooth");

    QTest::addRow("16") << 16 << 1 << 0 << false;
    QTest::addRow("24") << 24 << 1 << 0 << false;
    QTest::addRow("48") << 48 << 1 << 1 << true;
    QTest::addRow("64") << 64 << 2 << 1 << true;
    QTest::addRow("128") << 128 << 3 << 2 << true;
    QTest::addRow("256") << 256 << 6 << 4 << true;
}

// Along the middle row of the left page, from its outer edge: the page outline, white
// margin, the type-area outline; and along the row just inside the page's top outline a
// coarse grid line (light grey) where the size has room for one. A copy scaled from
// another size would have its outlines and grid lines too thick or blurred.
void TestResources::menuIconsAreDrawnForTheirSize()
{
    QFETCH(int, size);
    QFETCH(int, outline);
    QFETCH(int, grid);
    QFETCH(bool, smooth);

    // Converted to one format, so the pixel checks below do not depend on how each file is stored.
    const QImage icon =
        QImage(sourceDir + u'/' + menuIcon(size)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));

    const auto clearRow = [&](int y) {
        for (int x = 0; x < size; ++x)
            if (qAlpha(icon.pixel(x, y)) != 0)
                return false;
        return true;
    };
    // Counts the clear rows inwards from the top and from the bottom; equal counts mean that the
    // spread sits in the vertical middle.
    int above = 0, below = 0;
    while (clearRow(above))
        ++above;
    while (clearRow(size - 1 - below))
        ++below;
    QVERIFY(above > 0);
    QCOMPARE(below, above);

    // Runs of equal pixels along a row, as (colour, length).
    const auto runs = [&](int y, int from, int to) {
        // Black, white, white, black becomes black 1, white 2, black 1. The column given by to is
        // not included.
        QList<std::pair<QRgb, int>> r;
        for (int x = from; x < to; ++x) {
            const QRgb c = icon.pixel(x, y);
            if (!r.isEmpty() && r.last().first == c)
                ++r.last().second;
            else
                r.append({c, 1});
        }
        return r;
    };
    const QRgb white = qRgb(255, 255, 255);
    // Stops at the fold, so the last run holds only the left part of the spine. At 64 this is row
    // 32, columns 0 to 31.
    const auto middle = runs(size / 2, 0, size / 2);
    QVERIFY(middle.size() >= 3);
    QCOMPARE(middle[0], std::make_pair(black, outline));
    QVERIFY2(middle[1].first != black, "no margin between page and type area");
    // The search starts behind the page outline, or it would find that black run again.
    const auto typeArea = std::find_if(middle.begin() + 1, middle.end(),
                                       [&](const auto &run) { return run.first == black; });
    QVERIFY(typeArea != middle.end());
    QCOMPARE(typeArea->second, outline);
    QCOMPARE(middle.last(), std::make_pair(black, outline)); // half of the spine

    // The row just below the top outline, without the page outline on the left and the half spine
    // on the right: at 64 with outline 2, columns 2 to 29.
    const auto insideTop = runs(above + outline, outline, size / 2 - outline);
    const auto coarse = std::find_if(insideTop.begin(), insideTop.end(), [](const auto &run) {
        return run.first == qRgb(208, 208, 208);
    });
    // No coarse run counts as weight 0, which is what the table asks for at 16 and 24.
    QCOMPARE(coarse != insideTop.end() ? coarse->second : 0, grid);

    bool blended = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = icon.pixel(x, y);
            // Counts an opaque grey that is none of the flat values black, white, 208, 232 and
            // 128. A single such pixel is enough.
            blended |= qAlpha(c) == 255 && isNeutral(c) && c != white && c != black &&
                       qRed(c) != 208 && qRed(c) != 232 && qRed(c) != 128;
        }
    QCOMPARE(blended, smooth);
}

void TestResources::drawingAgainGivesTheCommittedFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess draw;
    draw.start(QStringLiteral(PAGINOR_DRAW_RESOURCES), {dir.path()});
    // Gives up after one minute, and also fails if the program could not be started.
    QVERIFY(draw.waitForFinished(60000));
    // A crash and a non-zero exit code both fail, with the program's error output as the message.
    QVERIFY2(draw.exitStatus() == QProcess::NormalExit && draw.exitCode() == 0,
             draw.readAllStandardError().constData());

    QStringList drawn;
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        drawn.append(QDir(dir.path()).relativeFilePath(it.next()));
    // The directory walk promises no order, so both lists are sorted before they are compared.
    drawn.sort();
    QStringList expected = pictures;
    // The 25 pictures and six menu icons make 31 files. The aliases are left out, as they are only
    // other names for two of the menu icons.
    for (const int size : menuIconSizes)
        expected.append(menuIcon(size));
    expected.sort();
    // An extra file has to fail here, because the loop below goes by the expected names and would
    // pass over it.
    QCOMPARE(drawn, expected);

    for (const QString &name : expected)
        QVERIFY2(contents(dir.filePath(name)) == contents(sourceDir + u'/' + name),
                 qPrintable(name + u" differs from the committed file"_s));
}

// The pictures are read as QImage, which needs no widget application.
PAGINOR_TEST_MAIN_CORE(TestResources)
#include "tst_resources.moc"
