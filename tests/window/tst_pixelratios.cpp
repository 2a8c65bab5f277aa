// Run once per device pixel ratio the pictures are drawn for (see CMakeLists.txt): whatever
// picture a window shows must be the drawing for that ratio, never another one scaled.

#include <QApplication>
#include <QTest>

#include "Application.h"
#include "Controls.h"
#include "FormFixture.h"
#include "TestSupport.h"
#include "PreviewWindow.h"

using namespace Qt::StringLiterals;

namespace {

qreal ratio()
{
    return qApp->devicePixelRatio();
}

QString drawnFor(const QString &base)
{
    return base + (ratio() == 1 ? u""_s : u"@%1x"_s.arg(ratio())) + u".png"_s;
}

// The pixels alone, whatever ratio the picture carries.
QImage pixels(const QImage &image)
{
    QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    plain.setDevicePixelRatio(1);
    return plain;
}

} // namespace

class TestPixelRatios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void diagramsAreDrawnForTheRatio_data();
    void diagramsAreDrawnForTheRatio();
    void glyphsAreDrawnForTheRatio_data();
    void glyphsAreDrawnForTheRatio();
    void windowIconHasEveryRatio();
    void aDiagramLineIsSolidAtRatioTwo();
    void thePreviewsPageIsSolidAtRatioTwo();
};

void TestPixelRatios::initTestCase()
{
    const qreal asked = qEnvironmentVariable("PAGINOR_TEST_PIXEL_RATIO", u"1"_s).toDouble();
    QCOMPARE(ratio(), asked);
}

void TestPixelRatios::diagramsAreDrawnForTheRatio_data()
{
    QTest::addColumn<int>("construction");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("drawing");
    QTest::addRow("Paginor") << 0 << u"Image1"_s << u":/diagrams/paginor"_s;
    QTest::addRow("Konstruktion A") << 1 << u"Image2"_s << u":/diagrams/konstruktion_a"_s;
    QTest::addRow("Konstruktion B") << 2 << u"Image3"_s << u":/diagrams/konstruktion_b"_s;
}

void TestPixelRatios::diagramsAreDrawnForTheRatio()
{
    QFETCH(int, construction);
    QFETCH(QString, image);
    QFETCH(QString, drawing);

    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, construction);
    auto *shown = f.form->findChild<QLabel *>(image);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->geometry(), QRect(28, 100, 578, 442));
    const QPixmap pixmap = shown->pixmap();
    QCOMPARE(pixmap.devicePixelRatio(), ratio());
    QCOMPARE(pixels(pixmap.toImage()), pixels(QImage(drawnFor(drawing))));
}

void TestPixelRatios::glyphsAreDrawnForTheRatio_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QRgb>("key");

    const QRgb olive = qRgb(128, 128, 0), magenta = qRgb(255, 0, 255);
    QTest::addRow("left arrow") << u"SpeedButton1"_s << QIcon::Normal << u":/glyphs/arrow_left"_s
                                << olive;
    QTest::addRow("left arrow, disabled")
        << u"SpeedButton1"_s << QIcon::Disabled << u":/glyphs/arrow_left_disabled"_s << olive;
    QTest::addRow("right arrow") << u"SpeedButton2"_s << QIcon::Normal << u":/glyphs/arrow_right"_s
                                 << olive;
    QTest::addRow("right arrow, disabled")
        << u"SpeedButton2"_s << QIcon::Disabled << u":/glyphs/arrow_right_disabled"_s << olive;
    QTest::addRow("printer") << u"Drucken"_s << QIcon::Normal << u":/glyphs/printer"_s << magenta;
}

// As the style asks the icon for it when painting the button.
void TestPixelRatios::glyphsAreDrawnForTheRatio()
{
    QFETCH(QString, button);
    QFETCH(QIcon::Mode, mode);
    QFETCH(QString, drawing);
    QFETCH(QRgb, key);

    Testing::FormFixture f;
    TAbbildungsrahmen preview;
    auto *b = button == u"Drucken" ? static_cast<QToolButton *>(preview.Drucken)
                                   : f.form->findChild<QToolButton *>(button);
    QVERIFY(b);
    const QPixmap glyph = b->icon().pixmap(b->iconSize(), b->devicePixelRatioF(), mode);
    QCOMPARE(glyph.devicePixelRatio(), ratio());
    QCOMPARE(pixels(glyph.toImage()),
             pixels(Platform::glyphFromBitmap(QImage(drawnFor(drawing)), key).toImage()));
}

// A window manager takes every size with the window; at each ratio the window's own icon
// size is the drawing for it.
void TestPixelRatios::windowIconHasEveryRatio()
{
    Testing::FormFixture f;
    const QIcon icon = f.form->windowIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
    const QPixmap shown = icon.pixmap(QSize(32, 32), ratio());
    QCOMPARE(shown.devicePixelRatio(), ratio());
    QCOMPARE(pixels(shown.toImage()), pixels(QImage(drawnFor(u":/icon/paginor"_s))));
}

// The spine of the spread, as the window paints it: two device pixels of solid black with
// no grey beside them, where a scaled-up 1x diagram would show four grey ones.
void TestPixelRatios::aDiagramLineIsSolidAtRatioTwo()
{
    if (ratio() != 2)
        QSKIP("the spine is solid only where a window pixel is two device pixels");
    Testing::FormFixture f;
    const QImage window = f.form->grab().toImage();
    QCOMPARE(window.devicePixelRatio(), 2.0);
    const int y = 2 * (100 + 380); // clear of every caption and field
    const int spine = 2 * (28 + 281) + 1;
    for (int x : {spine, spine + 1})
        QCOMPARE(window.pixel(x, y), qRgb(0, 0, 0));
    for (int x : {spine - 1, spine + 2})
        QVERIFY(qRed(window.pixel(x, y)) >= 245);
}

// The preview's page, painted at the ratio: its frame two device pixels of solid black with
// white beside them, and its bold margin texts with edges as sharp, where the 1x picture
// scaled up would show grey.
void TestPixelRatios::thePreviewsPageIsSolidAtRatioTwo()
{
    if (ratio() != 2)
        QSKIP("the frame is solid only where a window pixel is two device pixels");
    Testing::EveryControlShown shown;
    const QImage page = shown.preview.Bild->grab().toImage();
    QCOMPARE(page.devicePixelRatio(), 2.0);
    QCOMPARE(page.size(), shown.preview.Bild->size() * 2);
    const int y = page.height() / 3; // clear of the margin texts
    for (int x : {0, 1})
        QCOMPARE(page.pixel(x, y), qRgb(0, 0, 0));
    QVERIFY(qRed(page.pixel(2, y)) >= 245);
    const int x = page.width() / 3;
    for (int row : {0, 1})
        QCOMPARE(page.pixel(x, row), qRgb(0, 0, 0));
    QVERIFY(qRed(page.pixel(x, 2)) >= 245);
}

PAGINOR_TEST_MAIN_WIDGETS(TestPixelRatios)
#include "tst_pixelratios.moc"
