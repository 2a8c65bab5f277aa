/*
 * Draws result sheets from the text fields of a result and checks them pixel by pixel: page size,
 * frame, dotted type area, margin texts and legend. Whole sheets take the path of a4Fields()
 * through ReadResultFields into RenderResultSheet, with the screen, font and time fixed by
 * context1024(). Other tests call ExportScale, PreviewScale, DrawPageSheet or LegendLines directly
 * to pin down single steps. Pixel positions hold for that one screen and font, so a change to
 * either moves the expected numbers.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include "Application.h"
#include "FailureOf.h"
#include "ResultSheet.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Output;
using namespace Qt::StringLiterals;

class TestResultSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scales_data();
    void scales();
    void sideRoundingToZeroDividesByZero();
    void workedExampleA4();
    void marginTextsAreBoldOnWhiteBoxesLegendIsNot();
    void legendLines();
    void topLabelPositionRoundsHalfToEven();
    void typeAreaBeyondThePageIsCutAtItsEdge();
    void picturesThatCannotBeDrawnFail_data();
    void picturesThatCannotBeDrawnFail();
};

static const QString kFont = u"Arial"_s;

static ResultFields a4Fields()
{
    // Page width and height, then the top, inner, bottom and remaining margin, as texts with a
    // decimal comma. The type area is what is left: 210 - 23.33 - 46.67 = 140 wide and 297 - 33 -
    // 66 = 198 high.
    return {u"210"_s,      u"297"_s,      u"33,00 mm"_s, u"23,33 mm"_s,
            u"66,00 mm"_s, u"46,67 mm"_s, u"A4"_s,       u"Paginor"_s};
}

static SheetContext context1024()
{
    // The time is fixed because the legend prints it.
    return {QSize(1024, 768), 96, kFont, QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9))};
}

static bool dark(const QImage &image, int x, int y)
{
    // Smoothed glyph edges count as ink only when they are darker than middle grey.
    return qGray(image.pixel(x, y)) < 128;
}

// The first dark pixel's row and column within a region, scanning rows then columns.
static QPoint firstInk(const QImage &image, QRect region)
{
    // Row and column are sought separately, so the point returned may itself be white: it is the
    // top left corner of the ink's bounds. A region without ink gives -1 for both.
    int top = -1, left = -1;
    for (int y = region.top(); y <= region.bottom() && top < 0; ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (dark(image, x, y)) {
                top = y;
                // This leaves only the inner loop; the outer one stops because top is no longer
                // negative.
                break;
            }
    for (int x = region.left(); x <= region.right() && left < 0; ++x)
        for (int y = region.top(); y <= region.bottom(); ++y)
            if (dark(image, x, y)) {
                left = x;
                break;
            }
    return {left, top};
}

void TestResultSheet::scales_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QSize>("picture");

    QTest::addRow("export A4, width factor")
        << false << QSize(1024, 768) << 210.0 << 297.0 << QSize(371, 525);
    // The height factor is 643 / 100 × 6.5 / 10 = 4.1795, which makes 300 × 100 into 1253.85 ×
    // 417.95, rounded to 1254 × 418.
    QTest::addRow("export landscape, height factor")
        << false << QSize(1024, 768) << 300.0 << 100.0 << QSize(1254, 418);
    // The page gets 0.4 of the screen's width, 409.6 pixels: 409.6 / 210 × 297 = 579.3.
    QTest::addRow("preview A4") << true << QSize(1024, 768) << 210.0 << 297.0 << QSize(410, 579);
    QTest::addRow("preview A0 reduced")
        << true << QSize(1024, 768) << 841.0 << 1189.0 << QSize(410, 579);
    // At 0.4 of the screen's width this page would be 1228.8 pixels high, so 0.8 of the screen's
    // height limits it: 614.4 high and 614.4 / 900 × 300 = 204.8 wide.
    QTest::addRow("preview tall page")
        << true << QSize(1024, 768) << 300.0 << 900.0 << QSize(205, 614);
    QTest::addRow("preview half the screen wide")
        << true << QSize(1024, 768) << 512.0 << 300.0 << QSize(410, 240);
}

void TestResultSheet::scales()
{
    QFETCH(bool, preview);
    QFETCH(QSize, screen);
    QFETCH(double, width);
    QFETCH(double, height);
    const long double scale =
        preview ? PreviewScale(screen, width, height) : ExportScale(screen, width, height);
    // The margins are arbitrary, as only the picture's size is compared. That size is the page
    // alone, without the legend strip.
    Geometry::TypeArea t{width, height, 10, 10, 10, 10, width - 20, height - 20};
    ResultFields fields = a4Fields();
    const QImage page = DrawPageSheet(t, fields, scale, kFont, 0, 96);
    QTEST(page.size(), "picture");
}

void TestResultSheet::sideRoundingToZeroDividesByZero()
{
    // 0.4 is not zero but rounds to it, and has to fail in the same way as 0.
    for (long double width : {0.0L, 0.4L}) {
        try {
            ExportScale(QSize(1024, 768), width, 297);
            QFAIL("no failure");
        } catch (const Geometry::ArithmeticFailure &e) {
            QCOMPARE(e.message(), u"Gleitkommadivision durch Null"_s);
        }
        QVERIFY_THROWS_EXCEPTION(Geometry::ArithmeticFailure,
                                 PreviewScale(QSize(1024, 768), 210, width));
    }
    // Equal factors take the height branch: 643 / ph == 494.5 / pw.
    QCOMPARE(ExportScale(QSize(1024, 768), 494.5L * 2, 643 * 2), (643.0L / 1286 * 6.5L) / 10);
}

void TestResultSheet::workedExampleA4()
{
    const ResultFields fields = a4Fields();
    const QImage sheet = RenderResultSheet(ReadResultFields(fields), fields, context1024());
    // The page takes 525 rows and the legend strip 70. The scale is about 1.766 pixels per
    // millimetre, so 23.33 mm puts the type area's left edge at 41 and 33 mm its top at 58.
    QCOMPARE(sheet.size(), QSize(371, 595));
    QCOMPARE(sheet.format(), QImage::Format_RGB32);

    // The page frame covers columns 0..370 and rows 0..524; row 525 begins the legend strip.
    QVERIFY(dark(sheet, 0, 300) && dark(sheet, 370, 300));
    QVERIFY(dark(sheet, 200, 0) && dark(sheet, 200, 524));
    QVERIFY(!dark(sheet, 1, 300) && !dark(sheet, 369, 300) && !dark(sheet, 200, 525));

    // The dotted type area from (41, 58) to (288, 408): its outline on 41..287 and 58..407.
    const auto inkAlong = [&](int x0, int y0, int dx, int dy, int n) {
        int ink = 0;
        for (int i = 0; i < n; ++i)
            ink += dark(sheet, x0 + dx * i, y0 + dy * i);
        return ink;
    };
    // More than 10 but fewer than 70 dark pixels in 80 means a dotted line, neither missing nor
    // solid. The empty row just outside fixes its position.
    QVERIFY(inkAlong(60, 58, 1, 0, 80) > 10 && inkAlong(60, 58, 1, 0, 80) < 70);
    QCOMPARE(inkAlong(60, 57, 1, 0, 80), 0);
    QVERIFY(inkAlong(41, 100, 0, 1, 100) > 10);
    QCOMPARE(inkAlong(40, 100, 0, 1, 100), 0);
    QVERIFY(inkAlong(287, 100, 0, 1, 100) > 10);
    QCOMPARE(inkAlong(288, 100, 0, 1, 100), 0);
    QVERIFY(inkAlong(100, 407, 1, 0, 40) > 5);
    QCOMPARE(inkAlong(100, 408, 1, 0, 40), 0);

    // Texts stand by their top-left corners; ink starts a little inside each box.
    const auto startsAt = [&](QPoint corner) {
        // The search begins 6 pixels before the corner so that text placed too far left or too
        // high is noticed. The region stays clear of the page frame and the type area's outline.
        const QRect around = QRect(corner - QPoint(6, 6), QSize(30, 20)).intersected(sheet.rect());
        const QPoint ink = firstInk(sheet, around);
        return ink.x() >= corner.x() && ink.x() <= corner.x() + 2 && ink.y() >= corner.y() &&
               ink.y() <= corner.y() + 4;
    };
    QVERIFY(startsAt({156, 20}));
    QVERIFY(startsAt({156, 465}));
    QVERIFY(startsAt({298, 262}));
    QVERIFY(startsAt({10, 262}));
    for (int y : {535, 555, 575})
        QVERIFY(startsAt({0, y}));
}

void TestResultSheet::marginTextsAreBoldOnWhiteBoxesLegendIsNot()
{
    const ResultFields fields = a4Fields();
    const QImage sheet = RenderResultSheet(ReadResultFields(fields), fields, context1024());
    const auto rendered = [&](const QString &text, bool bold) {
        QFont font(kFont);
        font.setPixelSize(11);
        font.setBold(bold);
        const QFontMetrics metrics(font);
        // The image is exactly the text's box, white behind the glyphs, so comparing it with the
        // sheet checks the box as well as the letters.
        QImage image(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(0, metrics.ascent(), text);
        return image;
    };
    const QImage top = rendered(fields.oben, true);
    QCOMPARE(sheet.copy(QRect(QPoint(156, 20), top.size())), top);
    const QImage inner = rendered(fields.innen, true);
    // The inner text crosses the type area's dotted edge at x = 41 and hides it.
    QCOMPARE(sheet.copy(QRect(QPoint(10, 262), inner.size())), inner);
    const QStringList legend = LegendLines(fields, ReadResultFields(fields), context1024().now);
    const QImage first = rendered(legend[0], false);
    // The legend line may be wider than the sheet, so only the part inside the picture is
    // compared.
    const QRect inPicture = QRect(QPoint(0, 535), first.size()).intersected(sheet.rect());
    QCOMPARE(sheet.copy(inPicture), first.copy(QRect(QPoint(0, 0), inPicture.size())));
}

void TestResultSheet::legendLines()
{
    const ResultFields fields = a4Fields();
    const QStringList lines = LegendLines(fields, ReadResultFields(fields), context1024().now);
    QCOMPARE(lines[0], u"Seite: 210 mm (Breite) × 297 mm (Höhe) · A4"_s);
    QCOMPARE(lines[1], u"Satzspiegel: 140,00 mm (Breite) × 198,00 mm (Höhe) · calculus: Paginor"_s);
    QCOMPARE(lines[2], u"15.12.26 · 14:05:09 · "_s + kCreditText);
}

void TestResultSheet::topLabelPositionRoundsHalfToEven()
{
    const ResultFields fields = a4Fields();
    for (int width : {371, 373}) {
        // Half of 371 is 185.5 and half of 373 is 186.5; both round to the even 186, so one
        // expected range serves both widths.
        Geometry::TypeArea t{(long double)width, 300, 30, 30, 30, 30, width - 60.0L, 240};
        const QImage page = DrawPageSheet(t, fields, 1, kFont, 0, 96);
        const QPoint ink = firstInk(page, QRect(150, 16, 30, 12));
        QVERIFY2(ink.x() >= 156 && ink.x() <= 158, qPrintable(QString::number(ink.x())));
    }
}

// A negative bottom margin puts the type area's lower part outside the page: it is cut at
// the page's edge, and the legend strip below starts out white.
void TestResultSheet::typeAreaBeyondThePageIsCutAtItsEdge()
{
    ResultFields fields = a4Fields();
    // The bottom edge moves to 307 mm, and 307 × 1.766 = 542.
    fields.unten = u"-10,00 mm"_s; // the outline would end at y = 541, in the legend strip
    const QImage sheet = RenderResultSheet(ReadResultFields(fields), fields, context1024());
    QCOMPARE(sheet.size(), QSize(371, 595));
    // Only the ten rows above the legend's first text at y = 535 are checked, in the columns of
    // the outline's two sides.
    for (int y = 525; y < 535; ++y)
        for (int x : {41, 287})
            QVERIFY2(!dark(sheet, x, y), qPrintable(u"%1, %2"_s.arg(x).arg(y)));
    int inkAbove = 0;
    for (int y = 500; y < 525; ++y)
        inkAbove += dark(sheet, 41, y);
    // The page frame's own row 524 adds one dark pixel, so the bound must be above 1 to prove the
    // outline is there.
    QVERIFY(inkAbove > 3); // the outline does run down to the page's edge
}

void TestResultSheet::picturesThatCannotBeDrawnFail_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("message");
    QTest::addRow("far too tall") << 1.0 << 1e6 << u"Systemressourcen erschöpft."_s;
    QTest::addRow("far too wide") << 1e6 << 1.0 << u"Systemressourcen erschöpft."_s;
    QTest::addRow("negative width")
        << -210.0 << 297.0 << u"Die Seite kann mit diesen Maßen nicht gezeichnet werden"_s;
}

void TestResultSheet::picturesThatCannotBeDrawnFail()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, message);
    ResultFields fields = a4Fields();
    // Seventeen digits carry a double without loss, and the comma matches the form of the other
    // fields.
    fields.seitenbreite = QString::number(width, 'g', 17).replace(u'.', u',');
    fields.seitenhoehe = QString::number(height, 'g', 17).replace(u'.', u',');
    QCOMPARE(Testing::failureOf(
                 [&] { RenderResultSheet(ReadResultFields(fields), fields, context1024()); }),
             message);
}

PAGINOR_TEST_MAIN_WIDGETS(TestResultSheet)
#include "tst_resultsheet.moc"
