// The export dialog's preview, rendered into images at the device pixel ratios desktops use:
// each layer's lines land where the page has them, within a device pixel, and only when the
// drawing holds that layer; labels only where they can be read; no sheet while nothing is
// shown; the table's text instead of a sheet.

#include <QApplication>
#include <QImage>
#include <QTest>

#include "Application.h"
#include "PageCalculation.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Geometry::PageDrawing;

Geometry::PageCalculation a5(bool grid)
{
    Geometry::PageRequest request;
    request.width = u"148"_s;
    request.height = u"210"_s;
    if (grid)
        request.grid = Geometry::LineGrid{Testing::ld("4.2"), Testing::ld("3.5")};
    return Geometry::calculatePage(request);
}

PageDrawing drawingOf(const Geometry::PageCalculation &c, bool marks)
{
    Geometry::DrawingRequest request;
    request.marks = marks;
    request.decimalSeparator = u',';
    return Geometry::describePage(c, request);
}

PageDrawing without(PageDrawing drawing, const QString &layer)
{
    drawing.layers.removeIf([&](const Geometry::Layer &l) { return l.id == layer; });
    return drawing;
}

// A window that makes the white sheet stand out.
QPalette testPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Dark, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

struct Preview
{
    Drawing::PagePreview widget;

    explicit Preview(QSize size = QSize(320, 360))
    {
        widget.setPalette(testPalette());
        widget.resize(size);
    }

    QImage render(qreal ratio)
    {
        QImage image(widget.size() * ratio, QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(testPalette().color(QPalette::Window));
        widget.render(&image);
        image.setDevicePixelRatio(1); // from here on, device pixels
        return image;
    }
};

// The sheet as the image shows it, in device pixels, found along the middle row and column
// inside its frame, a device pixel wide: the page's own edge may lie on the sheet's.
struct Sheet
{
    int left = -1, right = -1, top = -1, bottom = -1;
    double pixelsPerMillimetre = 0;

    Sheet(const QImage &image, const QSizeF &millimetres)
    {
        const QRgb window = testPalette().color(QPalette::Window).rgb();
        const int row = image.height() / 2, column = image.width() / 2;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, row) != window) {
                if (left < 0)
                    left = x + 1;
                right = x - 1;
            }
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(column, y) != window) {
                if (top < 0)
                    top = y + 1;
                bottom = y - 1;
            }
        pixelsPerMillimetre = (right + 1 - left) / millimetres.width();
    }

    QPointF at(QPointF millimetres) const
    {
        return QPointF(left, top) + millimetres * pixelsPerMillimetre;
    }
};

// How far a pixel has gone from white towards `colour`, 0 to 1, or nothing when its hue is
// another one.
std::optional<double> towards(QRgb pixel, QRgb colour)
{
    const int channels[][2] = {{qRed(pixel), qRed(colour)},
                               {qGreen(pixel), qGreen(colour)},
                               {qBlue(pixel), qBlue(colour)}};
    double share = 0, strongest = 0;
    for (const auto &[seen, full] : channels)
        if (255 - full > strongest) {
            strongest = 255 - full;
            share = (255 - seen) / strongest;
        }
    for (const auto &[seen, full] : channels)
        if (std::abs(seen - (255 + share * (full - 255))) > 24)
            return std::nullopt;
    return share;
}

} // namespace

class TestPagePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layersLandWhereThePageHasThem_data();
    void layersLandWhereThePageHasThem();
    void sheetIsFittedAndCentred_data();
    void sheetIsFittedAndCentred();
    void labelsOnlyWhereReadable_data();
    void labelsOnlyWhereReadable();
    void nothingShownPaintsNoSheet();
    void tableShowsItsText();
    void describedForAssistiveTools();
};

void TestPagePreview::layersLandWhereThePageHasThem_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("layer");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("vertical"); // the line runs down the image
    QTest::addColumn<QPointF>("spot");  // on the line, in millimetres from the trim's corner
    QTest::addColumn<QRgb>("colour");

    const Geometry::TypeArea t = a5(false).shown;
    const Geometry::PageCalculation gridded = a5(true);
    const Geometry::TypeArea &g = gridded.shown;
    const double firstBaseline = double(g.oben + gridded.request.grid->fontSize);
    const QRgb blue = qRgb(0x00, 0x50, 0xb4), cyan = qRgb(0x00, 0xa0, 0xc8);
    // Below where the construction's lines cross the inner edge; clear of them along the top.
    const double low = double(t.oben + t.satzspiegelhoehe * 9 / 10);
    const double threeQuarters = double(t.innen + t.satzspiegelbreite * 3 / 4);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QString at = u" at %1"_s.arg(ratio);
        QTest::addRow("%s", qPrintable(u"type area's inner edge"_s + at))
            << ratio << u"type-area"_s << false << true << QPointF(double(t.innen), low) << blue;
        QTest::addRow("%s", qPrintable(u"type area's top edge"_s + at))
            << ratio << u"type-area"_s << false << false << QPointF(threeQuarters, double(t.oben))
            << blue;
        QTest::addRow("%s", qPrintable(u"first baseline"_s + at))
            << ratio << u"baselines"_s << true << false
            << QPointF(double(g.innen + g.satzspiegelbreite * 3 / 4), firstBaseline) << cyan;
        // Halfway along the mark beside the top edge, which keeps 3 mm off the trim.
        QTest::addRow("%s", qPrintable(u"top left crop mark"_s + at))
            << ratio << u"marks"_s << false << false << QPointF(-6.5, 0) << qRgb(0, 0, 0);
    }
}

// With its layer removed, the same spot is white paper. A line thinner than a device pixel is
// drawn a device pixel wide, so the pixel it crosses most is at least half its colour.
void TestPagePreview::layersLandWhereThePageHasThem()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, layer);
    QFETCH(bool, grid);
    QFETCH(bool, vertical);
    QFETCH(QPointF, spot);
    QFETCH(QRgb, colour);

    const PageDrawing drawing = drawingOf(a5(grid), true);
    for (const bool withLayer : {true, false}) {
        Preview preview;
        preview.widget.showDrawing(withLayer ? drawing : without(drawing, layer));
        const QImage image = preview.render(ratio);
        const Sheet sheet(image, drawing.size);
        const QPointF expected = sheet.at(drawing.trim.topLeft() + spot);
        // The pixel at device position p covers [p, p + 1).
        const int across = int(std::floor(vertical ? expected.x() : expected.y()));
        const int along = int(vertical ? expected.y() : expected.x());
        int best = -1;
        double strongest = 0, ink = 0;
        for (int p = across - 2; p <= across + 2; ++p) {
            const QRgb pixel = vertical ? image.pixel(p, along) : image.pixel(along, p);
            if (const auto share = towards(pixel, colour)) {
                ink += *share;
                if (*share > strongest) {
                    strongest = *share;
                    best = p;
                }
            }
        }
        if (!withLayer) {
            QVERIFY2(strongest < 0.1, "drawn without its layer");
            continue;
        }
        QVERIFY2(strongest >= 0.45, qPrintable(u"strongest %1"_s.arg(strongest)));
        // Every layer's lines are thinner than a device pixel at this size.
        QVERIFY2(std::abs(ink - 1) <= 0.3, qPrintable(u"%1 device pixels wide"_s.arg(ink)));
        const double drawnAt = vertical ? expected.x() : expected.y();
        QVERIFY2(std::abs(best + 0.5 - drawnAt) <= 1,
                 qPrintable(u"at %1, expected %2"_s.arg(best + 0.5).arg(drawnAt)));
    }
}

void TestPagePreview::sheetIsFittedAndCentred_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("marks");
    QTest::addRow("tall widget, page at 1") << 1.0 << QSize(320, 360) << false;
    QTest::addRow("tall widget, marks at 1.5") << 1.5 << QSize(320, 360) << true;
    QTest::addRow("wide widget, marks at 2") << 2.0 << QSize(600, 300) << true;
}

// The sheet fills the widget but for a margin on its tighter side, centred on the other.
void TestPagePreview::sheetIsFittedAndCentred()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(bool, marks);

    const PageDrawing drawing = drawingOf(a5(false), marks);
    Preview preview(size);
    preview.widget.showDrawing(drawing);
    const QImage image = preview.render(ratio);
    const Sheet sheet(image, drawing.size);
    const int leftGap = sheet.left, rightGap = image.width() - 1 - sheet.right;
    const int topGap = sheet.top, bottomGap = image.height() - 1 - sheet.bottom;
    QVERIFY2(std::abs(leftGap - rightGap) <= 1, qPrintable(u"%1 %2"_s.arg(leftGap).arg(rightGap)));
    QVERIFY2(std::abs(topGap - bottomGap) <= 1, qPrintable(u"%1 %2"_s.arg(topGap).arg(bottomGap)));
    const double heightFromWidth = drawing.size.height() * sheet.pixelsPerMillimetre;
    QVERIFY(std::abs(sheet.bottom + 1 - sheet.top - heightFromWidth) <= 1.5);
    // A small margin on the tighter side: a few logical pixels, not a tenth of the widget.
    const int tighter = std::min(leftGap, topGap);
    QVERIFY2(tighter > 0 && tighter <= 16 * ratio, qPrintable(QString::number(tighter)));
}

void TestPagePreview::labelsOnlyWhereReadable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::addRow("dialog size: 3 mm labels are 4,5 px") << QSize(320, 360) << false;
    QTest::addRow("twice that: 9 px") << QSize(640, 720) << true;
}

// The top margin's value, looked for in the middle of the top margin.
void TestPagePreview::labelsOnlyWhereReadable()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);

    const Geometry::TypeArea t = a5(false).shown;
    const PageDrawing drawing = drawingOf(a5(false), false);
    Preview preview(size);
    preview.widget.showDrawing(drawing);
    const QImage image = preview.render(1);
    const Sheet sheet(image, drawing.size);
    const QPointF middle =
        sheet.at(QPointF(double(t.innen + t.satzspiegelbreite / 2), double(t.oben / 2)));
    const double halfWidth = 10 * sheet.pixelsPerMillimetre,
                 halfHeight = 2 * sheet.pixelsPerMillimetre;
    bool inked = false;
    for (int y = int(middle.y() - halfHeight); y <= int(middle.y() + halfHeight); ++y)
        for (int x = int(middle.x() - halfWidth); x <= int(middle.x() + halfWidth); ++x)
            inked = inked || qGray(image.pixel(x, y)) < 128;
    QCOMPARE(inked, shown);
}

void TestPagePreview::nothingShownPaintsNoSheet()
{
    Preview preview;
    preview.widget.showDrawing(drawingOf(a5(true), true));
    preview.widget.showNothing();
    const QImage image = preview.render(1.5);
    const QRgb window = testPalette().color(QPalette::Window).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), window);
}

// Monospaced: the same text's two lines, one of narrow and one of wide letters, end together.
void TestPagePreview::tableShowsItsText()
{
    Preview preview;
    preview.widget.showDrawing(drawingOf(a5(false), false));
    preview.widget.showTable(u"iiiiiiii\nWWWWWWWW"_s);
    const QImage image = preview.render(1);
    // Within the frame, where only the text inks.
    const QRect inside = image.rect().adjusted(2, 2, -2, -2);
    QList<int> inkedRows, lastInk;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int last = -1;
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                last = x;
        if (last >= 0) {
            inkedRows += y;
            lastInk += last;
        }
    }
    QVERIFY(!inkedRows.isEmpty());
    qsizetype split = -1; // the first inked row of the second line
    for (qsizetype i = 1; i < inkedRows.size(); ++i)
        if (inkedRows[i] > inkedRows[i - 1] + 1)
            split = i;
    QVERIFY2(split > 0, "one line of text");
    const int narrow = *std::max_element(lastInk.cbegin(), lastInk.cbegin() + split);
    const int wide = *std::max_element(lastInk.cbegin() + split, lastInk.cend());
    QVERIFY2(std::abs(narrow - wide) <= 3, qPrintable(u"%1 %2"_s.arg(narrow).arg(wide)));
    // No sheet: the table stands on the fields' colour over the whole widget.
    QCOMPARE(image.pixel(inside.bottomLeft()), testPalette().color(QPalette::Base).rgb());
}

void TestPagePreview::describedForAssistiveTools()
{
    Drawing::PagePreview preview;
    QVERIFY(!preview.accessibleName().isEmpty());
    const PageDrawing drawing = drawingOf(a5(true), false);
    preview.showDrawing(drawing);
    QVERIFY(preview.accessibleDescription().contains(drawing.caption));
    preview.showTable(u"Breite Höhe"_s);
    QVERIFY(preview.accessibleDescription().contains(u"Breite Höhe"_s));
}

PAGINOR_TEST_MAIN_WIDGETS(TestPagePreview)
#include "tst_pagepreview.moc"
