// The drawings where they end up: the SVG checked by xmllint and drawn by rsvg-convert, the
// PDF measured by pdfinfo, drawn by pdftoppm and read by pdftotext. The type-area frame
// carries the numbers of the JSON output and lands on them at ten pixels per millimetre.

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "FileFaults.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

// Runs the program once for its JSON numbers and again, with the same arguments, for a drawing,
// then compares the two. `pageOf` yields a `Page`, from which `Sheet` works out the expected sheet
// size and type areas. `drawing` writes the SVG or PDF into a temporary folder, where `readSvg` or
// an external tool picks it up. The box test is the exception: its rows spell out the expected
// sheet themselves. This scale fixes the resolution of the rendered pictures, so a tenth of a
// millimetre is one pixel.
constexpr double kPixelsPerMillimetre = 10;
// PDF lengths are in points, 72 to the inch of 25.4 mm: 210 mm is 595.28 points.
constexpr double kPointsPerMillimetre = 72 / 25.4;

// `fromJson` fills this by position, so the order of the fields here and of the values there must
// change together.
struct Page
{
    double width, height, top, inner, bottom, outer, areaWidth, areaHeight; // millimetres
    int lines;                                                              // 0 without a grid
    // Both come from the JSON's input section and are 0 when it has no such key.
    double leading, fontSize;
};

// A missing key or unparsable text gives zeros rather than an error, so a failed run shows up only
// when the numbers are compared.
Page fromJson(const QString &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonObject in = o[u"input"_s].toObject(), out = o[u"result"_s].toObject();
    const QJsonObject area = out[u"typeArea"_s].toObject();
    return {in[u"width"_s].toDouble(),   in[u"height"_s].toDouble(),   out[u"top"_s].toDouble(),
            out[u"inner"_s].toDouble(),  out[u"bottom"_s].toDouble(),  out[u"outer"_s].toDouble(),
            area[u"width"_s].toDouble(), area[u"height"_s].toDouble(), out[u"lines"_s].toInt(),
            in[u"leading"_s].toDouble(), in[u"fontSize"_s].toDouble()};
}

// How the page is laid on the drawn sheet. The tests ask for the JSON without these options and
// add them only for the drawing, so one `Page` serves every kind of sheet.
struct Sheet
{
    bool spread = false, marks = false;

    QStringList arguments() const
    {
        QStringList a;
        if (spread)
            a += u"--spread"_s;
        if (marks)
            a += u"--marks"_s;
        return a;
    }
    // Millimetres added on each of the four sides when the marks are drawn.
    double slug() const { return marks ? 10 : 0; }
    // An A5 spread with marks is 2 × 148 + 20 = 316 mm wide and 210 + 20 = 230 mm high. Bleed does
    // not enter here, so this holds only for arguments without it.
    QSizeF size(const Page &p) const
    {
        return {(spread ? 2 : 1) * p.width + 2 * slug(), p.height + 2 * slug()};
    }
    // The type areas on the sheet, the left page's first.
    QList<QRectF> typeAreas(const Page &p) const
    {
        QList<QRectF> areas;
        // The left page is the mirror of the right one: its outer margin lies at the sheet's left.
        if (spread)
            areas += QRectF(slug() + p.outer, slug() + p.top, p.areaWidth, p.areaHeight);
        // A single page counts as a right-hand page, its inner margin at the left; in a spread it
        // starts one page width further on.
        areas += QRectF(slug() + (spread ? p.width : 0) + p.inner, slug() + p.top, p.areaWidth,
                        p.areaHeight);
        return areas;
    }
};

// The exit code is not looked at: a failed run gives a `Page` of zeros.
Page pageOf(const QStringList &arguments)
{
    return fromJson(
        Testing::paginor(arguments + QStringList{u"--format"_s, u"json"_s}).standardOutput);
}

// A drawing written with --output into `directory`; its path, empty when the run failed.
QString drawing(const QStringList &arguments, const QString &format, const QString &directory,
                const QString &locale = u"C.UTF-8"_s)
{
    // The name depends only on the format, so an SVG and a PDF can share a folder, while a second
    // drawing of the same format there gets the same path.
    const QString path = directory + u"/seite."_s + format;
    const ProgramRun r = Testing::paginor(
        arguments + QStringList{u"--format"_s, format, u"--output"_s, path}, locale);
    // Anything said on standard error counts as a failure, even with exit code 0.
    return r.exitCode == 0 && r.standardError.isEmpty() ? path : QString();
}

// Top, inner, bottom, outer: the SVG test compares the list as a whole, so this must be the order
// in which the drawing writes its labels.
QStringList marginLabels(const Page &p, QChar separator)
{
    const auto mm = [separator](double v) -> QString {
        // `QString::number` writes a point whatever the locale, so the separator is put in
        // afterwards: 16.5 becomes "16.50 mm" or "16,50 mm".
        return QString::number(v, 'f', 2).replace(u'.', separator) + u" mm"_s;
    };
    return {u"Oben: "_s + mm(p.top), u"Innen: "_s + mm(p.inner), u"Unten: "_s + mm(p.bottom),
            u"Außen: "_s + mm(p.outer)};
}

// Takes "210mm" and "210" alike, so a caller that cares about the unit has to check for it
// separately. Text that is no number gives 0.
double millimetresOf(QStringView attribute)
{
    return (attribute.endsWith(u"mm") ? attribute.chopped(2) : attribute).toDouble();
}

// What the tests read from the SVG: the root's size, the layers, the type areas and the
// margins' labels.
struct SvgContent
{
    QString width, height, viewBox;
    QString title, description;
    QStringList layers; // "id label"
    QList<QRectF> typeAreas;
    QList<QRectF> bleedEdges;
    QStringList labels;
    // Kept in document order, which the grid check relies on to tell which type area a line
    // belongs to.
    QList<QLineF> baselines;
};

// One pass over the start elements. `layer` holds the id of the last layer opened and is not
// cleared when that layer ends, so an element belongs to the nearest layer opened before it.
// Malformed XML ends the loop early and leaves what was read so far.
SvgContent readSvg(const QByteArray &bytes)
{
    // The layer attributes are looked up by namespace, so the prefix the file binds to it does not
    // matter.
    const QString inkscape = u"http://www.inkscape.org/namespaces/inkscape"_s;
    SvgContent svg;
    QXmlStreamReader xml(bytes);
    QString layer;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"svg") {
            svg.width = a.value(u"width"_s).toString();
            svg.height = a.value(u"height"_s).toString();
            svg.viewBox = a.value(u"viewBox"_s).toString();
        } else if (name == u"title" && layer.isEmpty()) {
            // Only a title ahead of the first layer is the document's own; the same goes for the
            // description below. `readElementText` also moves the reader to the closing tag.
            svg.title = xml.readElementText();
        } else if (name == u"desc" && layer.isEmpty()) {
            svg.description = xml.readElementText();
        } else if (name == u"g" && a.value(inkscape, u"groupmode"_s) == u"layer") {
            layer = a.value(u"id"_s).toString();
            // An entry reads "type-area Satzspiegel", which lets a test check id, label and order
            // in one comparison.
            svg.layers += layer + u' ' + a.value(inkscape, u"label"_s).toString();
        } else if (name == u"rect" && (layer == u"type-area" || layer == u"bleed")) {
            (layer == u"bleed" ? svg.bleedEdges : svg.typeAreas) +=
                QRectF(a.value(u"x"_s).toDouble(), a.value(u"y"_s).toDouble(),
                       a.value(u"width"_s).toDouble(), a.value(u"height"_s).toDouble());
        } else if (name == u"line" && layer == u"baselines") {
            svg.baselines += QLineF(a.value(u"x1"_s).toDouble(), a.value(u"y1"_s).toDouble(),
                                    a.value(u"x2"_s).toDouble(), a.value(u"y2"_s).toDouble());
        } else if (name == u"text" && layer == u"dimensions") {
            svg.labels += xml.readElementText();
        }
    }
    return svg;
}

// The tolerance itself still passes; a NaN on either side does not.
bool close(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// How much of the type area's blue a pixel holds, on white: none for the black and the red
// lines.
double blueIn(QRgb pixel)
{
    // White has equal red and blue and gives 0, as does black; red would give -255 and is held at
    // 0. A pixel the stroke only partly covers gives a value in between, which is what allows a
    // position finer than a pixel.
    return std::max(0, qBlue(pixel) - qRed(pixel));
}

// The middle of the frame's stroke near `expected` (millimetres), across a band along the
// edge in its middle half: each pixel's position weighted by the blue it holds.
double strokeMiddle(const QImage &picture, Qt::Orientation edge, double expected, double from,
                    double to)
{
    // The search starts at the expected place, so a frame more than about a millimetre away is not
    // found at all rather than measured wrongly.
    const int near = qRound(expected * kPixelsPerMillimetre);
    const int reach = qRound(kPixelsPerMillimetre); // a millimetre either side
    // For an edge from 20 to 180 mm the band runs from 60 to 140 mm, pixels 600 to 1400. That
    // keeps clear of the corners, where the adjoining edges' strokes would pull the mean aside.
    const int bandFrom = qRound((from + (to - from) / 4) * kPixelsPerMillimetre);
    const int bandTo = qRound((to - (to - from) / 4) * kPixelsPerMillimetre);
    double sum = 0, weighted = 0;
    for (int along = bandFrom; along < bandTo; ++along) {
        for (int across = near - reach; across <= near + reach; ++across) {
            // A vertical edge is crossed along x and a horizontal one along y.
            const QPoint at = edge == Qt::Vertical ? QPoint(across, along) : QPoint(along, across);
            // Near the sheet's rim the search may reach past the picture, where no pixel can be
            // read.
            if (!picture.rect().contains(at))
                continue;
            const double blue = blueIn(picture.pixel(at));
            sum += blue;
            // The half moves from a pixel's index to its middle. A stroke centred on 15.3 mm
            // colours pixels 152 and 153 alike, and (152.5 + 153.5) / 2 / 10 is 15.3 again.
            weighted += blue * (across + 0.5);
        }
    }
    // Without any blue the result is -1, which is too far from any edge on the sheet to pass as a
    // match.
    return sum > 0 ? weighted / sum / kPixelsPerMillimetre : -1;
}

// The four edges of each type area as the picture shows them: left, top, right, bottom.
QList<double> frameEdges(const QImage &picture, const QList<QRectF> &areas)
{
    // The areas only say where to look; the values come from the picture. Their order must stay
    // that of `expectedEdges`, since the two lists are compared index by index.
    QList<double> edges;
    for (const QRectF &a : areas) {
        edges += strokeMiddle(picture, Qt::Vertical, a.left(), a.top(), a.bottom());
        edges += strokeMiddle(picture, Qt::Horizontal, a.top(), a.left(), a.right());
        edges += strokeMiddle(picture, Qt::Vertical, a.right(), a.top(), a.bottom());
        edges += strokeMiddle(picture, Qt::Horizontal, a.bottom(), a.left(), a.right());
    }
    return edges;
}

QList<double> expectedEdges(const QList<QRectF> &areas)
{
    QList<double> edges;
    for (const QRectF &a : areas)
        edges += {a.left(), a.top(), a.right(), a.bottom()};
    return edges;
}

// Used for the failure messages only, so the three decimals do not affect any comparison.
QString numbers(const QList<double> &values)
{
    QStringList texts;
    for (double v : values)
        texts += QString::number(v, 'f', 3);
    return texts.join(u' ');
}

} // namespace

// Lets a `Sheet` travel through the test table, from `addColumn` to `QFETCH`. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Sheet)

class TestDrawings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: the one ending in `_data` fills the table, and its partner
    // then runs once per row.
    void svgCarriesTheJsonNumbers_data();
    void svgCarriesTheJsonNumbers();
    void renderingsPutTheFrameOnTheMargins_data();
    void renderingsPutTheFrameOnTheMargins();
    void pdfIsThePageWithItsLabels_data();
    void pdfIsThePageWithItsLabels();
    void boxesAreTrimBleedAndSheet_data();
    void boxesAreTrimBleedAndSheet();
};

// Four pages by four constructions by four sheets make 64 rows, and the line grids add 4 × 2 × 2 =
// 16. The arguments are split at spaces, so no single argument may contain one.
void TestDrawings::svgCarriesTheJsonNumbers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Sheet>("sheet");

    const std::pair<const char *, QString> pages[] = {
        {"A4", u"--page A4"_s},
        {"148,5 x 210", u"--width 148,5 --height 210"_s},
        {"golden 170, binding 8", u"--width 170 --ratio golden --binding 8"_s},
        {"120 x 190, binding 5", u"--width 120 --height 190 --binding 5"_s},
    };
    // The grid rows further down take entries 0 and 3 by index, the plain page and the spread with
    // marks, so a new order here would change what they cover.
    const std::pair<const char *, Sheet> sheets[] = {
        {"page", {false, false}},
        {"spread", {true, false}},
        {"marks", {false, true}},
        {"spread and marks", {true, true}},
    };
    // Adding 2 to the option drops its leading dashes from the row's name, as in "A4, div 12,
    // spread".
    for (const auto &[pageName, page] : pages)
        for (const char *construction :
             {"--construction paginor", "--construction a", "--construction b", "--div 12"})
            for (const auto &[sheetName, sheet] : sheets)
                QTest::addRow("%s, %s, %s", pageName, construction + 2, sheetName)
                    << QString(page + u' ' + QLatin1String(construction)).split(u' ') << sheet;
    // With a line grid, a line per baseline.
    for (const auto &[pageName, page] : pages)
        for (const char *grid : {"--leading 12pt", "--div 10 --leading 4,5mm --font-size 3mm"})
            for (const auto &[sheetName, sheet] : {sheets[0], sheets[3]})
                QTest::addRow("%s, %s, %s", pageName, grid + 2, sheetName)
                    << QString(page + u' ' + QLatin1String(grid)).split(u' ') << sheet;
}

void TestDrawings::svgCarriesTheJsonNumbers()
{
    QFETCH(QStringList, arguments);
    QFETCH(Sheet, sheet);

    // Asked without the sheet's options: the margins belong to the page, and `Sheet` does the
    // arithmetic for spread and marks.
    const Page page = pageOf(arguments);
    QTemporaryDir folder;
    const QString path = drawing(arguments + sheet.arguments(), u"svg"_s, folder.path());
    QVERIFY(!path.isEmpty());
    // With `--noout` and no schema this checks that the file is well-formed XML, not that it is
    // valid SVG. It comes first because `readSvg` does not report a broken file.
    const ProgramRun lint =
        Testing::runTool(QStringLiteral(XMLLINT), {u"--noout"_s, path}, folder.path());
    QVERIFY2(lint.exitCode == 0, qPrintable(lint.standardError));

    const SvgContent svg = readSvg(Testing::fileContent(path));
    const QSizeF size = sheet.size(page);
    // `millimetresOf` accepts a bare number, and the view box comparison below chops two
    // characters off, so the unit is settled first.
    QVERIFY(svg.width.endsWith(u"mm"_s) && svg.height.endsWith(u"mm"_s));
    QVERIFY2(close(millimetresOf(svg.width), size.width(), 1e-9), qPrintable(svg.width));
    QVERIFY2(close(millimetresOf(svg.height), size.height(), 1e-9), qPrintable(svg.height));
    // The view box repeats the sheet's size without the unit, which makes one user unit one
    // millimetre. That is why the coordinates below can be compared with the JSON numbers
    // unscaled.
    const QStringList box = svg.viewBox.split(u' ');
    QCOMPARE(box.size(), 4);
    // Joins the two origin texts, so a "0.0" would fail just as a shifted origin would.
    QCOMPARE(box[0] + box[1], u"00"_s);
    QCOMPARE(box[2], svg.width.chopped(2));
    QCOMPARE(box[3], svg.height.chopped(2));

    // The whole list is compared, so this is also the order in which the layers must be drawn.
    QStringList layers{u"page Seite"_s, u"type-area Satzspiegel"_s, u"construction Konstruktion"_s,
                       u"dimensions Bemaßung"_s};
    if (page.lines > 0)
        layers += u"baselines Grundlinien"_s;
    // The caption stands in the slug; without one only the document's description names the
    // page.
    if (sheet.marks)
        layers += {u"marks Schnittmarken"_s, u"caption Beschriftung"_s};
    // "Satzspiegel " is 12 characters long, so `mid(12)` leaves the page's size, such as "210 ×
    // 297 mm", with which the description has to begin.
    QVERIFY2(svg.title.startsWith(u"Satzspiegel "_s), qPrintable(svg.title));
    QVERIFY2(svg.description.startsWith(svg.title.mid(12) + u" · "_s), qPrintable(svg.description));
    // Binding, stripes and a grid's move are drawn where the page has them.
    QStringList drawn = svg.layers;
    // These layers are taken out before the comparison, so neither their presence nor their
    // absence is tested here.
    drawn.removeIf([](const QString &layer) {
        return layer.startsWith(u"binding "_s) || layer.startsWith(u"div-stripes "_s) ||
               layer.startsWith(u"grid-fit "_s);
    });
    QCOMPARE(drawn, layers);

    const QList<QRectF> expected = sheet.typeAreas(page);
    // Checked ahead of the loop, which indexes both lists by the expected count.
    QCOMPARE(svg.typeAreas.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QRectF &a = svg.typeAreas[i], &e = expected[i];
        QVERIFY2(close(a.x(), e.x(), 1e-9) && close(a.y(), e.y(), 1e-9) &&
                     close(a.width(), e.width(), 1e-9) && close(a.height(), e.height(), 1e-9),
                 qPrintable(numbers({a.x(), a.y(), a.width(), a.height()})));
    }
    // A point, because `drawing` was called with its default locale, C.UTF-8.
    QStringList labels = marginLabels(page, u'.');
    // Facing pages have the same margins, so the second set of four labels repeats the first.
    if (sheet.spread)
        labels = labels + labels;
    QCOMPARE(svg.labels, labels);

    // Across each type area, the first a font size below its top, one leading apart (the
    // JSON writes both to a hundredth).
    QCOMPARE(svg.baselines.size(), page.lines * expected.size());
    // Without a grid the count above has already made sure there are no baselines, so the loop
    // does not run and nothing is divided by zero lines.
    for (qsizetype i = 0; i < svg.baselines.size(); ++i) {
        const QLineF &line = svg.baselines[i];
        // The lines come area by area: with 28 lines to a page, index 28 is the first line of the
        // second area.
        const QRectF &area = expected[i / page.lines];
        // With a font size of 3 mm and a leading of 4.5 mm the third line, number 2 from zero,
        // lies 3 + 2 × 4.5 = 12 mm below the top.
        const double below = page.fontSize + (i % page.lines) * page.leading;
        // A line may be drawn from either end.
        const double left = std::min(line.x1(), line.x2()), right = std::max(line.x1(), line.x2());
        QVERIFY2(close(left, area.left(), 1e-9) && close(right, area.right(), 1e-9) &&
                     line.dy() == 0 &&
                     close(line.y1() - area.top(), below, 0.005 * (i % page.lines + 1)),
                 qPrintable(numbers({line.x1(), line.y1(), line.x2(), line.y2()})));
    }
}

// Few rows, since each one is rendered by two tools; between them they cover a plain page, marks
// alone, a spread alone and both together.
void TestDrawings::renderingsPutTheFrameOnTheMargins_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Sheet>("sheet");

    QTest::addRow("A4 nine-part") << u"--page A4"_s.split(u' ') << Sheet{false, false};
    QTest::addRow("148,5 x 210 B")
        << u"--width 148,5 --height 210 --construction b"_s.split(u' ') << Sheet{false, false};
    QTest::addRow("A5 B, spread and marks")
        << u"--page A5 --construction b"_s.split(u' ') << Sheet{true, true};
    QTest::addRow("golden A, binding 8, marks")
        << u"--width 170 --ratio golden --binding 8 --construction a"_s.split(u' ')
        << Sheet{false, true};
    QTest::addRow("landscape nine-part spread")
        << u"--width 240 --height 170"_s.split(u' ') << Sheet{true, false};
}

// Both renderings at ten pixels per millimetre: each edge of the frame within 0.1 mm of its
// margin, and the PDF's frame where the SVG's is.
void TestDrawings::renderingsPutTheFrameOnTheMargins()
{
    QFETCH(QStringList, arguments);
    QFETCH(Sheet, sheet);

    const Page page = pageOf(arguments);
    const QList<double> expected = expectedEdges(sheet.typeAreas(page));
    QTemporaryDir folder;
    const QStringList drawn = arguments + sheet.arguments();
    const QString svg = drawing(drawn, u"svg"_s, folder.path());
    const QString pdf = drawing(drawn, u"pdf"_s, folder.path());
    QVERIFY(!svg.isEmpty() && !pdf.isEmpty());
    // 10 pixels per millimetre times 25.4 is 254 dots per inch.
    const QString dpi = QString::number(kPixelsPerMillimetre * 25.4);
    // The white background matters: `blueIn` measures blue as a difference from white paper.
    const ProgramRun rsvg = Testing::runTool(
        QStringLiteral(RSVG_CONVERT),
        {u"-d"_s, dpi, u"-p"_s, dpi, u"-b"_s, u"white"_s, u"-o"_s, u"svg.png"_s, svg},
        folder.path());
    QVERIFY2(rsvg.exitCode == 0, qPrintable(rsvg.standardError));
    // `-singlefile` keeps the page number out of the name, so the root "pdf" becomes exactly
    // "pdf.png".
    const ProgramRun poppler =
        Testing::runTool(QStringLiteral(PDFTOPPM),
                         {u"-r"_s, dpi, u"-png"_s, u"-singlefile"_s, pdf, u"pdf"_s}, folder.path());
    QVERIFY2(poppler.exitCode == 0, qPrintable(poppler.standardError));

    const QImage fromSvg(folder.filePath(u"svg.png"_s)), fromPdf(folder.filePath(u"pdf.png"_s));
    const QSizeF size = sheet.size(page) * kPixelsPerMillimetre;
    // A part of a pixel still takes a whole one: the golden page of 170 mm with marks is about
    // 2950.7 pixels high and gives 2951. Only the SVG's picture is held to a size.
    QCOMPARE(fromSvg.size(), QSize(qCeil(size.width()), qCeil(size.height())));
    const QList<double> svgEdges = frameEdges(fromSvg, sheet.typeAreas(page));
    const QList<double> pdfEdges = frameEdges(fromPdf, sheet.typeAreas(page));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // All the edges go into the message, so that a shift of the whole frame can be told from a
        // single edge out of place.
        const QString said = u"expected %1\nsvg %2\npdf %3"_s.arg(
            numbers(expected), numbers(svgEdges), numbers(pdfEdges));
        QVERIFY2(close(svgEdges[i], expected[i], 0.1), qPrintable(said));
        QVERIFY2(close(pdfEdges[i], expected[i], 0.1), qPrintable(said));
        // Stricter than the two checks above: each picture could be 0.1 mm off in opposite
        // directions and leave them 0.2 mm apart.
        QVERIFY2(close(pdfEdges[i], svgEdges[i], 0.1), qPrintable(said));
    }
}

// The values of a row must follow the order of the columns. The locale decides the decimal
// separator in title, subject and labels, while the command line uses a comma throughout.
void TestDrawings::pdfIsThePageWithItsLabels_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<QString>("locale");

    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subject");

    QTest::addRow("A4, decimal comma")
        << u"--page A4"_s.split(u' ') << Sheet{false, false} << u"de_DE.UTF-8"_s
        << u"Satzspiegel 210 × 297 mm"_s << u"210 × 297 mm · Paginor"_s;
    QTest::addRow("170 x 240") << u"--width 170 --height 240"_s.split(u' ') << Sheet{false, false}
                               << u"de_DE.UTF-8"_s << u"Satzspiegel 170 × 240 mm"_s
                               << u"170 × 240 mm · Paginor"_s;
    QTest::addRow("120 x 190, 13 pt, spread and marks")
        << u"--width 120 --height 190 --leading 13pt"_s.split(u' ') << Sheet{true, true}
        << u"de_DE.UTF-8"_s << u"Satzspiegel 120 × 190 mm"_s
        << u"120 × 190 mm · Paginor · 13 pt Zeilenabstand, 28 Zeilen"_s;
    // The same comma on the command line, but under C.UTF-8 the title has to say 148.5.
    QTest::addRow("148,5 x 210 A, decimal point")
        << u"--width 148,5 --height 210 --construction a"_s.split(u' ') << Sheet{false, false}
        << u"C.UTF-8"_s << u"Satzspiegel 148.5 × 210 mm"_s << u"148.5 × 210 mm · Konstruktion A"_s;
    QTest::addRow("A5 B, spread and marks")
        << u"--page A5 --construction b"_s.split(u' ') << Sheet{true, true} << u"de_DE.UTF-8"_s
        << u"Satzspiegel 148 × 210 mm"_s << u"148 × 210 mm · Konstruktion B"_s;
    // The height is derived, 170 times the golden ratio, and shown to two decimals as 275,07. The
    // subject adds a part for each option given: DIV, binding and grid.
    QTest::addRow("golden, binding 8, DIV 9, 4,2 mm, marks")
        << u"--width 170 --ratio golden --binding 8 --div 9 --leading 4,2mm"_s.split(u' ')
        << Sheet{false, true} << u"de_DE.UTF-8"_s << u"Satzspiegel 170 × 275,07 mm"_s
        << u"170 × 275,07 mm · DIV 9 · Bundzugabe 8 mm · 4,2 mm Zeilenabstand, 44 Zeilen"_s;
}

// The media box is the sheet from 0 0, to a hundredth of a point, the labels are text, and
// the title and subject name the page; the sheet shows the caption only in a slug.
void TestDrawings::pdfIsThePageWithItsLabels()
{
    QFETCH(QStringList, arguments);
    QFETCH(Sheet, sheet);
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, subject);

    const Page page = pageOf(arguments);
    QTemporaryDir folder;
    const QString pdf = drawing(arguments + sheet.arguments(), u"pdf"_s, folder.path(), locale);
    QVERIFY(!pdf.isEmpty());

    const ProgramRun info =
        Testing::runTool(QStringLiteral(PDFINFO), {u"-box"_s, pdf}, folder.path());
    QCOMPARE(info.exitCode, 0);
    // These texts include the padding `pdfinfo` puts after each name, so the spaces count.
    QVERIFY(info.standardOutput.contains(u"Pages:           1\n"_s));
    QVERIFY2(info.standardOutput.contains(u"Title:           "_s + title + u'\n'),
             qPrintable(info.standardOutput));
    QVERIFY2(info.standardOutput.contains(u"Subject:         "_s + subject + u'\n'),
             qPrintable(info.standardOutput));
    static const QRegularExpression mediaBox(
        u"MediaBox:\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)\\s+(-?[\\d.]+)"_s);
    const QRegularExpressionMatch box = mediaBox.match(info.standardOutput);
    QVERIFY2(box.hasMatch(), qPrintable(info.standardOutput));
    // A4 comes to 595.28 × 841.89 points.
    const QSizeF points = sheet.size(page) * kPointsPerMillimetre;
    // pdfinfo writes each corner to a hundredth.
    QVERIFY2(box.captured(1) == u"0.00"_s && box.captured(2) == u"0.00"_s,
             qPrintable(info.standardOutput));
    // Half of the last digit written, the most that rounding to a hundredth can take away.
    QVERIFY2(close(box.captured(3).toDouble(), points.width(), 0.005) &&
                 close(box.captured(4).toDouble(), points.height(), 0.005),
             qPrintable(info.standardOutput));

    const ProgramRun text =
        Testing::runTool(QStringLiteral(PDFTOTEXT), {pdf, u"-"_s}, folder.path());
    QCOMPARE(text.exitCode, 0);
    // Runs of spaces and line breaks become single spaces, so a label or caption is found even
    // where the extracted text is broken across lines.
    const QString words = text.standardOutput.simplified();
    const QChar separator = locale.startsWith(u"de"_s) ? u',' : u'.';
    // The count is exact: a label drawn twice on a single page fails as much as a missing one.
    for (const QString &label : marginLabels(page, separator))
        QVERIFY2(words.count(label) == (sheet.spread ? 2 : 1), qPrintable(label + u"\n"_s + words));
    // An equality, so it tests both ways: the subject must be in the page's text with marks and
    // must not be there without them.
    QVERIFY2(words.contains(subject) == sheet.marks, qPrintable(words));
}

// Trim and sheet are written out as numbers instead of being taken from `Sheet`, which knows
// nothing of bleed.
void TestDrawings::boxesAreTrimBleedAndSheet_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QRectF>("trim"); // on the sheet, in millimetres, y running down
    QTest::addColumn<double>("bleed");
    QTest::addColumn<QSizeF>("sheet");

    const auto row = [](const char *name, const QString &arguments, QRectF trim, double bleed,
                        QSizeF sheet) {
        QTest::addRow("%s", name) << arguments.split(u' ') << trim << bleed << sheet;
    };
    // Without marks the sheet is the page and its bleed.
    row("A4", u"--page A4"_s, {0, 0, 210, 297}, 0, {210, 297});
    row("A5", u"--page A5"_s, {0, 0, 148, 210}, 0, {148, 210});
    // Without marks the bleed enlarges the sheet on every side: 148 + 2 × 3 = 154 and 210 + 2 × 3
    // = 216.
    row("A5, bleed 3", u"--page A5 --bleed 3"_s, {3, 3, 148, 210}, 3, {154, 216});
    row("A5, marks", u"--page A5 --marks"_s, {10, 10, 148, 210}, 0, {168, 230});
    // With marks a bleed of 3 mm fits into the 10 mm slug, so trim and sheet stay as in the row
    // above.
    row("A5, marks, bleed 3", u"--page A5 --marks --bleed 3"_s, {10, 10, 148, 210}, 3, {168, 230});
    // In a spread the trim is the two pages together, 2 × 148 = 296 mm.
    row("A5 spread", u"--page A5 --spread"_s, {0, 0, 296, 210}, 0, {296, 210});
    row("A5 spread, bleed 3", u"--page A5 --spread --bleed 3"_s, {3, 3, 296, 210}, 3, {302, 216});
    row("A5 spread, marks", u"--page A5 --spread --marks"_s, {10, 10, 296, 210}, 0, {316, 230});
    row("A5 spread, marks, bleed 3", u"--page A5 --spread --marks --bleed 3"_s, {10, 10, 296, 210},
        3, {316, 230});
    row("120 x 190", u"--width 120 --height 190"_s, {0, 0, 120, 190}, 0, {120, 190});
    row("120 x 190, bleed 3", u"--width 120 --height 190 --bleed 3"_s, {3, 3, 120, 190}, 3,
        {126, 196});
    row("120 x 190, marks", u"--width 120 --height 190 --marks"_s, {10, 10, 120, 190}, 0,
        {140, 210});
    row("120 x 190, marks, bleed 3", u"--width 120 --height 190 --marks --bleed 3"_s,
        {10, 10, 120, 190}, 3, {140, 210});
    // A bleed of 5.5 mm widens the slug to 12.5 mm, which leaves the same 7 mm outside the bleed
    // as 10 mm does with a bleed of 3. The sheet is 240 + 25 by 190 + 25.
    row("120 x 190 spread, marks, bleed 5,5",
        u"--width 120 --height 190 --spread --marks --bleed 5,5"_s, {12.5, 12.5, 240, 190}, 5.5,
        {265, 215});
}

// pdfinfo finds the page by its trim box and the bleed by its bleed box, each to the
// hundredth of a point it writes, inside the media box, the sheet from 0 0. The SVG is the
// same sheet in millimetres, and its bleed layer draws the bleed box.
void TestDrawings::boxesAreTrimBleedAndSheet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QRectF, trim);
    QFETCH(double, bleed);
    QFETCH(QSizeF, sheet);

    QTemporaryDir folder;
    const QString pdf = drawing(arguments, u"pdf"_s, folder.path());
    QVERIFY(!pdf.isEmpty());
    const ProgramRun info =
        Testing::runTool(QStringLiteral(PDFINFO), {u"-box"_s, pdf}, folder.path());
    QCOMPARE(info.exitCode, 0);
    // With no bleed this is the trim itself, so the bleed box is expected in every PDF.
    const QRectF bleedBox = trim.adjusted(-bleed, -bleed, bleed, bleed);
    // PDF counts y upwards from the sheet's foot and the rows count downwards from its top, so
    // bottom and top are taken from the sheet's height. The result is left, bottom, right, top,
    // the order in which `pdfinfo` prints a box.
    const auto inPoints = [&](const QRectF &r) {
        const double k = kPointsPerMillimetre;
        return QList<double>{r.left() * k, (sheet.height() - r.bottom()) * k, r.right() * k,
                             (sheet.height() - r.top()) * k};
    };
    const std::pair<QString, QRectF> boxes[] = {
        {u"MediaBox"_s, QRectF(QPointF(0, 0), sheet)},
        {u"BleedBox"_s, bleedBox},
        {u"TrimBox"_s, trim},
    };
    for (const auto &[name, rect] : boxes) {
        const QRegularExpression line(
            name + uR"(:\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))"_s);
        const QRegularExpressionMatch m = line.match(info.standardOutput);
        QVERIFY2(m.hasMatch(), qPrintable(name + u'\n' + info.standardOutput));
        const QList<double> expected = inPoints(rect);
        // The extra 1e-9 keeps a difference of exactly half a hundredth from failing on
        // floating-point noise.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(close(m.captured(i + 1).toDouble(), expected[i], 0.005 + 1e-9),
                     qPrintable(name + u": expected "_s + numbers(expected) + u'\n' +
                                info.standardOutput));
    }

    const QString svgPath = drawing(arguments, u"svg"_s, folder.path());
    QVERIFY(!svgPath.isEmpty());
    QFile file(svgPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SvgContent svg = readSvg(file.readAll());
    QCOMPARE(millimetresOf(svg.width), sheet.width());
    QCOMPARE(millimetresOf(svg.height), sheet.height());
    QVERIFY(svg.width.endsWith(u"mm"_s) && svg.height.endsWith(u"mm"_s));
    // The layer must be there with a bleed and must be missing without one.
    QCOMPARE(svg.layers.contains(u"bleed Beschnitt"_s), bleed > 0);
    // One rectangle is expected even for a spread: the bleed runs around both pages together, not
    // around each.
    if (bleed > 0)
        QCOMPARE(svg.bleedEdges, QList<QRectF>{bleedBox});
}

PAGINOR_TEST_MAIN_CORE(TestDrawings)
#include "tst_drawings.moc"
