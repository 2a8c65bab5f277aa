/*
 * Compares the freshly built main window and preview window with fixed expected values, from
 * geometry, texts and fonts to menus, hints and screen position. The tests build a window of their
 * own on the stack and read its public controls; nothing is calculated. Qt Test runs the setup
 * before each test function and data row and the cleanup after it, so a pinned screen size and
 * fresh recording dialogs are in place before a window is built. Two helpers reduce a widget to a
 * kind and a text, which lets one table describe quite different controls.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "Application.h"
#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "Pictures.h"
#include "Environment.h"
#include "RadioGroup.h"
#include "SaveDialog.h"
#include "Seitenproportionen.h"
#include "TestDialogs.h"
#include "TestSupport.h"
#include "PreviewWindow.h"

using namespace Qt::StringLiterals;
using Platform::ComboList;
using Platform::EditField;

// Qt Test finds the private slots through the meta-object and runs them in the order declared. It
// treats init, cleanup and names ending in _data specially: a _data function fills the table, and
// its namesake runs once per row.
class TestFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void controlsStandWhereTheyAreLaidOut_data();
    void controlsStandWhereTheyAreLaidOut();
    void fieldsAndButtonsLieAboveLabelsAndPictures();
    void startState();
    void fontsAndColours();
    void menusStartLocked();
    void tabOrderFromWidthToFibonacciLine();
    void hintShowsOnlyWhileHintsAreOn();
    void fibonacciLineHasItsOwnMenu();
    void saveDialogSettings();
    void placementByScreenWidth_data();
    void placementByScreenWidth();
    void theWindowItself();
    void previewIsBuiltHiddenWithItsDesignedLayout();

private:
    // Made by init and deleted by cleanup, so it outlives the windows that a test function keeps
    // on its stack.
    Testing::RecordingDialogs *m_dialogs = nullptr;
};

// Must run before the window is built, because the form takes its position from the screen size
// while it is constructed. With 1024 pixels the left edge comes to 195.
void TestFormat::init()
{
    m_dialogs = new Testing::RecordingDialogs;
    Platform::setScreenSizeForTesting(QSize(1024, 768));
}

void TestFormat::cleanup()
{
    // Withdraws the pinned size so that it does not outlast the test.
    Platform::setScreenSizeForTesting(std::nullopt);
    delete m_dialogs;
}

// Names the sort of control for the "kind" column. The Platform classes are asked for before plain
// QPushButton and QLabel, so that a class derived from one of those still gets its own name. A
// widget that matches none of the tests is called a panel, so an unexpected type also turns up as
// "panel" in a failure.
static QString kindOf(const QWidget *w)
{
    if (dynamic_cast<const EditField *>(w))
        return static_cast<const QLineEdit *>(w)->isReadOnly() ? u"read-only edit"_s : u"edit"_s;
    if (dynamic_cast<const ComboList *>(w))
        return u"list"_s;
    if (dynamic_cast<const Platform::RadioGroup *>(w))
        return u"radio group"_s;
    if (dynamic_cast<const Platform::SpeedButton *>(w))
        return u"image button"_s;
    if (dynamic_cast<const Platform::StatusBar *>(w))
        return u"status bar"_s;
    if (dynamic_cast<const Platform::PictureLabel *>(w))
        return u"picture"_s;
    if (qobject_cast<const QPushButton *>(w))
        return u"button"_s;
    if (qobject_cast<const QLabel *>(w))
        return u"label"_s;
    return u"panel"_s;
}

// Fetches the text from whichever property holds it. A widget that is none of these types gives a
// null string, which compares equal to the empty text in its row.
static QString textOf(const QWidget *w)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *list = qobject_cast<const QComboBox *>(w))
        return list->currentText();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {};
}

// One row per control. Rectangles are relative to the control's parent, and "visible" means that
// it would show once the window does.
void TestFormat::controlsStandWhereTheyAreLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // The name is both the row's tag and the object name to look up. It goes through "%s" because
    // addRow takes its first argument as a printf format.
    const auto row = [](const char *name, const char *kind, QRect g, const QString &text,
                        bool visible) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << g
                                  << text << visible;
    };
    row("Label1", "label", {328, 40, 113, 16}, u"Seitenhöhe (mm)"_s, true);
    row("Label2", "label", {196, 40, 119, 16}, u"Seitenbreite (mm)"_s, true);
    row("Image1", "picture", {28, 100, 578, 442}, {}, true);
    row("Image2", "picture", {464, 72, 105, 21}, {}, false);
    row("Image3", "picture", {352, 68, 105, 21}, {}, false);
    row("Label3", "label", {136, 448, 127, 16}, u"2/9 der Seitenhöhe"_s, true);
    row("Label4", "label", {136, 120, 127, 16}, u"1/9 der Seitenhöhe"_s, true);
    row("Label5", "label", {56, 268, 27, 16}, u"2/9 "_s, true);
    row("Label6", "label", {284, 268, 22, 16}, u"1/9"_s, true);
    row("SpeedButton1", "image button", {0, 664, 23, 22}, {}, false);
    row("SpeedButton2", "image button", {600, 664, 27, 22}, {}, false);
    row("Label8", "label", {136, 268, 106, 16}, u"der Seitenbreite"_s, true);
    row("Seitenhoehe", "edit", {324, 8, 113, 24}, {}, true);
    row("Seitenbreite", "edit", {196, 8, 113, 24}, {}, true);
    row("Button1", "button", {452, 36, 133, 25}, u"Berechnen"_s, true);
    row("Panel1", "panel", {28, 548, 577, 133}, {}, true);
    // The empty text is not compared; startState checks how this long text begins and ends.
    row("Label7", "label", {8, 12, 561, 109}, {}, true);
    row("Edit1", "read-only edit", {408, 120, 89, 20}, u"Oben"_s, true);
    row("Edit2", "read-only edit", {316, 265, 89, 20}, u"Innen"_s, true);
    row("Edit3", "read-only edit", {408, 448, 89, 20}, u"Unten"_s, true);
    row("Edit4", "read-only edit", {528, 265, 89, 20}, u"Außen"_s, true);
    row("StatusBar1", "status bar", {0, 684, 626, 19}, {}, true);
    row("ComboBox1", "list", {36, 8, 145, 24}, u"8 (Breite) zu 9 (Höhe)"_s, true);
    row("RadioGroup1", "radio group", {36, 32, 145, 61}, {}, true);
    row("ComboBox2", "list", {452, 8, 133, 24}, u"Paginor"_s, true);
    row("Edit5", "edit", {300, 60, 121, 24}, u"Zwischenablage"_s, false);
    row("Button2", "button", {452, 64, 133, 25}, u"Fibonacci +"_s, false);
    // Covers 664 to 687 downwards and so overlaps both Panel1, which ends at 680, and the status
    // bar, which starts at 684. It is hidden at the start.
    row("Edit6", "read-only edit", {24, 664, 577, 24}, u"Edit6"_s, false);
}

// Builds a new window for each row and searches it by object name at any depth. A missing control
// ends the row at the QVERIFY, before the null pointer is used.
void TestFormat::controlsStandWhereTheyAreLaidOut()
{
    QFETCH(QString, name);
    TFormat format;
    auto *control = format.findChild<QWidget *>(name);
    QVERIFY(control);
    QTEST(kindOf(control), "kind");
    QTEST(control->geometry(), "geometry");
    if (name != u"Label7")
        QTEST(textOf(control), "text");
    // isVisibleTo tells whether the control would show if the window did, so the window itself
    // need not be shown.
    QTEST(control->isVisibleTo(&format), "visible");
}

// Labels and pictures are painted on the window itself, below every windowed control.
void TestFormat::fieldsAndButtonsLieAboveLabelsAndPictures()
{
    TFormat format;
    // children() lists widgets from the bottom of the stack to the top. Edit1 at 408, 120 lies
    // inside the area of Image1, which spans 28 to 605 across and 100 to 541 down, so the picture
    // would cover it if it came later in this order.
    const QStringList order = {
        u"Label1"_s,       u"Label2"_s,    u"Image1"_s,      u"Image2"_s,       u"Image3"_s,
        u"Label3"_s,       u"Label4"_s,    u"Label5"_s,      u"Label6"_s,       u"SpeedButton1"_s,
        u"SpeedButton2"_s, u"Label8"_s,    u"Seitenhoehe"_s, u"Seitenbreite"_s, u"Button1"_s,
        u"Panel1"_s,       u"Edit1"_s,     u"Edit2"_s,       u"Edit3"_s,        u"Edit4"_s,
        u"StatusBar1"_s,   u"ComboBox1"_s, u"RadioGroup1"_s, u"ComboBox2"_s,    u"Edit5"_s,
        u"Button2"_s,      u"Edit6"_s};
    QStringList stacking;
    // Children that are not listed are passed over, so a new control does not break the test,
    // while a missing or reordered one does.
    for (QObject *child : format.children())
        if (child->isWidgetType() && order.contains(child->objectName()))
            stacking << child->objectName();
    QCOMPARE(stacking, order);
}

void TestFormat::startState()
{
    TFormat format;
    // Counted from 0, entry 12 is the middle one of 25. The drop-down has room for 26 lines, so
    // the whole list opens without scrolling.
    QCOMPARE(format.ComboBox1->itemIndex(), 12);
    QCOMPARE(format.ComboBox1->currentText(), u"8 (Breite) zu 9 (Höhe)"_s);
    QVERIFY(!format.ComboBox1->isEnabled());
    QCOMPARE(format.ComboBox1->count(), 25);
    QCOMPARE(format.ComboBox1->maxVisibleItems(), 26);
    QVERIFY(format.RadioGroup1->isVisibleTo(&format));
    QCOMPARE(format.RadioGroup1->itemIndex(), 0);
    // The field shows a text although no entry is chosen, so the text alone does not tell whether
    // a choice was made.
    QCOMPARE(format.ComboBox2->itemIndex(), -1);
    QCOMPARE(format.ComboBox2->currentText(), u"Paginor"_s);
    for (EditField *side : {format.Seitenbreite, format.Seitenhoehe}) {
        QVERIFY(side->text().isEmpty());
        QVERIFY(side->isEnabled());
    }
    QVERIFY(
        format.Label7->text().startsWith(u"Diese Konstruktion geht auf den mittelalterlichen"_s));
    QVERIFY(format.Label7->text().endsWith(u"Seitenbreite (Sb) erlaubt."_s));
    QVERIFY(format.Label7->wordWrap());
    QVERIFY(format.StatusBar1->panelText(0).isEmpty());
    QVERIFY(!format.StatusBar1->panelText(1).isEmpty());
    format.show(); // panels are laid out with the bar
    QCOMPARE(format.StatusBar1->panel(0)->geometry(), QRect(0, 0, 300, 19));
    // The second panel gets what the first leaves of the window's width: 626 - 300 = 326.
    QCOMPARE(format.StatusBar1->panel(1)->geometry(), QRect(300, 0, 326, 19));
    QVERIFY(format.StatusBar1->panel(1)->alignment() & Qt::AlignRight);
    // The picture size is known even where no pixmap has been read yet, as the null checks for
    // Image2 and Image3 show.
    for (Platform::PictureLabel *diagram : {format.Image1, format.Image2, format.Image3})
        QCOMPARE(diagram->pictureSize(), QSize(578, 442));
    QCOMPARE(format.Image1->pixmap().size(), QSize(578, 442));
    // Read when first shown, by the construction choice.
    QVERIFY(format.Image2->pixmap().isNull() && format.Image3->pixmap().isNull());
    // For a window, focusWidget() names the child that gets the focus on activation, so this holds
    // even if the window system has not activated it.
    QCOMPARE(format.focusWidget(), format.Seitenbreite);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestFormat::fontsAndColours()
{
    TFormat format;
    // The expected face depends on the fonts of the machine that runs the test.
    const QString face = Platform::fontFaceAvailable(u"Verdana"_s) ? u"Verdana"_s : u"Arial"_s;
    QCOMPARE(format.uiFontName(), face);
    QCOMPARE(format.font().family(), face);
    QCOMPARE(format.font().pixelSize(), 13);
    for (QWidget *bold : QList<QWidget *>{format.Seitenbreite, format.Seitenhoehe, format.Edit1,
                                          format.Edit2, format.Edit3, format.Edit4}) {
        QVERIFY(bold->font().bold());
        QCOMPARE(bold->font().family(), face);
    }
    QVERIFY(!format.Button1->font().bold());
    // family() returns the name that was asked for, installed or not, so this needs no substitute.
    QCOMPARE(format.Edit5->font().family(), u"MS Sans Serif"_s);
    QCOMPARE(format.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(format.Edit6->palette().color(QPalette::Base),
             format.palette().color(QPalette::ToolTipBase));
    QVERIFY(format.Edit6->isReadOnly());
}

void TestFormat::menusStartLocked()
{
    TFormat format;
    QList<QAction *> items = format.PopupMenu1->actions();
    QCOMPARE(items.size(), 6);
    // A separator sets the export apart from the four commands.
    QVERIFY(items.takeAt(4)->isSeparator());
    // With the separator taken out of the list, captions, names and items share one index.
    const QStringList captions = {
        u"Werte in Zwischenablage als Text"_s, u"Werte in Zwischenablage als Grafik"_s,
        u"Werte als Grafikdatei abspeichern"_s, u"Seitenlayout Vorschau (proportional)"_s,
        u"Satzspiegel exportieren …"_s};
    const QStringList names = {
        u"WerteinZwischenablagealsText1"_s, u"WerteinZwischenablagealsGrafik1"_s,
        u"GrafikalsDateiabspeichern1"_s, u"SeitenlayoutVorschauproportional1"_s,
        u"Satzspiegelexportieren1"_s};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items[i]->text(), captions[i]);
        QCOMPARE(items[i]->objectName(), names[i]);
        // Index 3, the preview, is the one command that is enabled before a calculation.
        QCOMPARE(items[i]->isEnabled(), i == 3);
    }
    QVERIFY(!format.PopupMenu1->autoPopup());
    QCOMPARE(format.PopupMenu2->actions().size(), 1);
    QCOMPARE(format.WerteinZwischenablage1->text(), u"Werte in Zwischenablage"_s);
    QVERIFY(!format.showHint());
    QCOMPARE(format.hint(),
             u"Rechte Maustaste: Transfer der Ergebnisse in Zwischenablage oder Datei"_s);

    format.show();
    QVERIFY(QTest::qWaitForWindowExposed(&format));
    // The event is sent straight to the picture, so its handling is over when sendEvent returns
    // and the menu can be checked at once. The first click must open nothing while auto popup is
    // off; the same click must open the menu once it is on.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(100, 300),
                                 format.Image1->mapToGlobal(QPoint(100, 300)));
    QApplication::sendEvent(format.Image1, &rightClick);
    QVERIFY(!format.PopupMenu1->isVisible());
    format.PopupMenu1->setAutoPopup(true);
    QApplication::sendEvent(format.Image1, &rightClick);
    QVERIFY(format.PopupMenu1->isVisible());
    format.PopupMenu1->hide();
}

void TestFormat::tabOrderFromWidthToFibonacciLine()
{
    TFormat format;
    const QList<QWidget *> expected = {format.Seitenbreite, format.Seitenhoehe, format.Button1,
                                       format.Edit1,        format.Edit2,       format.Edit3,
                                       format.Edit4,        format.ComboBox1,   format.RadioGroup1,
                                       format.ComboBox2,    format.Edit5,       format.Button2,
                                       format.Edit6};
    // The focus chain is a ring that also holds labels and hidden widgets. The walk starts at the
    // width field, keeps the expected widgets in the order it meets them and stops when it comes
    // round again. The hidden Edit5, Button2 and Edit6 therefore have their places in the order
    // too.
    QList<QWidget *> chain;
    QWidget *w = format.Seitenbreite;
    do {
        if (expected.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != format.Seitenbreite);
    QCOMPARE(chain, expected);
}

void TestFormat::hintShowsOnlyWhileHintsAreOn()
{
    TFormat format;
    format.show();
    QVERIFY(QTest::qWaitForWindowExposed(&format));
    // Plays a mouse resting on the widget by sending the tool tip event directly, without waiting
    // for Qt's delay. Returns a null string if no tip is up.
    const auto restOn = [&](QWidget *w) {
        QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &rest);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(restOn(format.Image1), QString());
    format.setShowHint(true);
    QCOMPARE(restOn(format.Image1), format.hint());
    QCOMPARE(restOn(format.Button1), format.hint());
    // The tool tip belongs to the whole application, so it is taken down before the next test.
    QToolTip::hideText();
}

void TestFormat::fibonacciLineHasItsOwnMenu()
{
    TFormat format;
    // Switched on so that the last check would notice this menu opening in place of the line's
    // own.
    format.PopupMenu1->setAutoPopup(true);
    format.show();
    format.Edit6->show();
    QVERIFY(QTest::qWaitForWindowExposed(&format));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 format.Edit6->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(format.Edit6, &rightClick);
    QTRY_VERIFY(format.PopupMenu2->isVisible());
    QVERIFY(!format.PopupMenu1->isVisible());
    format.PopupMenu2->hide();
}

void TestFormat::saveDialogSettings()
{
    TFormat format;
    const Platform::SaveDialog &dialog = *format.SaveDialog1;
    QCOMPARE(dialog.filterName, u"JPEG *.jpg"_s);
    QCOMPARE(dialog.filterPattern, u"*.jpg"_s);
    // The pattern itself is proposed as the file name, so the saving code can get it back as the
    // answer.
    QCOMPARE(dialog.fileName, u"*.jpg"_s);
    QCOMPARE(dialog.defaultExtension, u"jpg"_s);
    QVERIFY(!dialog.confirmOverwrite);
}

// The values fit half the space beside a window 626 wide, rounded half to even, less 4. For 1280
// that is 654 / 2 - 4 = 323. For 1023 it is 198.5, rounded to 198, giving 194; for 1025 it is
// 199.5, rounded to 200, giving 196. A screen narrower than the window gives a negative value that
// is not clamped: 600 leads to -13 - 4 = -17.
void TestFormat::placementByScreenWidth_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("left");
    QTest::addRow("1280") << 1280 << 323;
    QTest::addRow("1024") << 1024 << 195;
    QTest::addRow("1023 half to even") << 1023 << 194;
    QTest::addRow("1025 half to even") << 1025 << 196;
    QTest::addRow("640") << 640 << 3;
    QTest::addRow("600 off screen") << 600 << -17;
}

void TestFormat::placementByScreenWidth()
{
    QFETCH(int, screenWidth);
    QFETCH(int, left);
    QCOMPARE(Window::windowLeftFor(screenWidth), left);
    // Replaces the size pinned by init and must come before the form is built. The top edge stays
    // at 4 whatever the width.
    Platform::setScreenSizeForTesting(QSize(screenWidth, 768));
    TFormat format;
    QCOMPARE(format.pos(), QPoint(left, 4));
}

void TestFormat::theWindowItself()
{
    TFormat format;
    QCOMPARE(format.objectName(), u"Format"_s);
    QCOMPARE(format.windowTitle(),
             u"Paginor [Satzspiegelberechnung n. Paginor de Lunvercott und Dravenholt]"_s);
    QCOMPARE(format.size(), QSize(626, 703));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(format.minimumSize(), format.maximumSize());
    QVERIFY(!(format.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(format.windowFlags() & Qt::WindowMinimizeButtonHint);
    // An icon that was not set would give an empty pixmap, so the size also proves that there is
    // one.
    QCOMPARE(format.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

void TestFormat::previewIsBuiltHiddenWithItsDesignedLayout()
{
    TAbbildungsrahmen preview;
    QCOMPARE(preview.objectName(), u"Abbildungsrahmen"_s);
    QCOMPARE(preview.windowTitle(), u"Paginor [Seitenlayout Vorschau]"_s);
    QVERIFY(!preview.isVisible());
    QVERIFY(preview.windowFlags() & Qt::Tool);
    QCOMPARE(preview.font().family(), u"Verdana"_s);
    // Designed at 120 pixels per inch, shown at the pinned 96.
    QCOMPARE(Output::designToScreen(513, 96), 410);
    // The side follows from the conversion above: 513 × 96 / 120 = 410.4, which becomes 410.
    QCOMPARE(preview.size(), QSize(410, 410));
    QCOMPARE(preview.Bild->geometry(), QRect(54, 51, 282, 305));
    QCOMPARE(preview.Drucken->geometry(), QRect(333, 358, 20, 17));
    QCOMPARE(preview.Label1->pos(), QPoint(29, 371));
    QCOMPARE(preview.Label2->pos(), QPoint(29, 384));
    QCOMPARE(preview.Label3->pos(), QPoint(29, 397));
    // The third label still carries its designed text; the preview command puts the legend there.
    QCOMPARE(preview.Label3->text(), u"Label1"_s);
    QCOMPARE(preview.Drucken1->text(), u"Drucken"_s);
}

// The class with Q_OBJECT stands in a source file, so moc's output has to be included after it.
PAGINOR_TEST_MAIN_WIDGETS(TestFormat)
#include "tst_format.moc"
