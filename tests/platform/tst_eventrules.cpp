/*
 * Checks when the handlers of edit fields, radio groups and drop-down lists run, and how errors
 * thrown inside them reach the user. Most tests build a control, install a handler that appends to
 * a local list, act on the control through its methods or through simulated keys and clicks, and
 * compare the list with the expected runs. Error boxes are collected by a RecordingDialogs object
 * and compared with the text from errorBox. A function ending in _data fills a table, and its
 * namesake without the ending runs once per row. No state is shared between tests, since controls
 * and recorders are local variables.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QRadioButton>
#include <QTest>

#include "Application.h"
#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "Failure.h"
#include "Messages.h"
#include "RadioGroup.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include <stdexcept>

using namespace Platform;
using namespace Qt::StringLiterals;
using Testing::errorBox;

namespace {

// Each key goes where a person's would: to whatever has the focus, the open list included.
void pressKeys(const QKeySequence &keys)
{
    // The focus is looked up anew for each key, because a key such as F4 can open the list and
    // move the focus there. An empty sequence sends nothing.
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(QApplication::focusWidget(), keys[i].key(), keys[i].keyboardModifiers());
}

} // namespace

class TestEventRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writingADifferentTextRunsTheChangeHandlerAtOnce();
    void typingRunsTheChangeHandlerPerKeystroke();
    void aFailureInANestedHandlerEndsTheWholeEvent();
    void keyDownSeesTheKeyBeforeTheField();
    void aFieldGivenAFontOutOfSightDrawsInIt_data();
    void aFieldGivenAFontOutOfSightDrawsInIt();
    void radioSelectionFromCodeRunsTheClickHandlerOnlyOnChange();
    void radioClicksByTheUser();
    void listRowFromCodeRunsNothing();
    void listPicksAndTyping();
    void leavingOrLookingAtAListRunsNothing_data();
    void leavingOrLookingAtAListRunsNothing();
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsWhatWasThrown_data();
    void guardShowsWhatWasThrown();
    void glyphKeyColourIsTransparent();
};

void TestEventRules::writingADifferentTextRunsTheChangeHandlerAtOnce()
{
    EditField field;
    QStringList seen;
    // The handler reads the text back from the field, so the recorded values also prove that the
    // new text is in place before the handler runs.
    field.setChangeHandler([&] { seen << field.text(); });
    field.writeText(u"150,00"_s);
    QCOMPARE(seen, QStringList{u"150,00"_s});
    // Writing the text that is already there is no change, so the count stays at one.
    field.writeText(u"150,00"_s);
    QCOMPARE(seen.size(), 1);
    // A null string empties the field, which differs from 150,00 and so counts as one more change.
    field.writeText(QString());
    QCOMPARE(seen, (QStringList{u"150,00"_s, QString()}));
}

void TestEventRules::typingRunsTheChangeHandlerPerKeystroke()
{
    EditField field;
    QStringList seen;
    field.setChangeHandler([&] { seen << field.text(); });
    QTest::keyClicks(&field, u"100"_s);
    QCOMPARE(seen, (QStringList{u"1"_s, u"10"_s, u"100"_s}));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(seen.last(), u"10"_s);
}

// A typed width writes the height; the height's handler fails. The error unwinds through
// the width's handler, which stops at the write, to the one guard, which shows one box.
void TestEventRules::aFailureInANestedHandlerEndsTheWholeEvent()
{
    // Has to exist before the key is typed, because the error box is raised during that event.
    Testing::RecordingDialogs dialogs;
    EditField width, height;
    bool widthHandlerFinished = false;
    width.setChangeHandler([&] {
        height.writeText(width.text());
        widthHandlerFinished = true;
    });
    height.setChangeHandler([&] { throw Geometry::ConversionError(height.text()); });
    QTest::keyClicks(&width, u"x"_s);
    // The text is stored before the handler runs, so height keeps the x although its handler
    // threw.
    QCOMPARE(height.text(), u"x"_s);
    QVERIFY(!widthHandlerFinished);
    QCOMPARE(dialogs.messages, {errorBox(u"'x' ist kein gültiger Gleitkommawert."_s)});
}

void TestEventRules::keyDownSeesTheKeyBeforeTheField()
{
    EditField field;
    QList<std::pair<int, QString>> seen;
    // Notes each key with the text the field holds at that moment; for the letter A that is still
    // the empty text.
    field.setKeyDownHandler([&](int key, Qt::KeyboardModifiers) {
        seen.append({key, field.text()});
    });
    QTest::keyClick(&field, Qt::Key_A);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(field.text(), u"a"_s);
    QCOMPARE(seen.first(), std::make_pair(int(Qt::Key_A), QString()));
    QVERIFY(isEnterKey(seen.last().first)); // after the Shift key itself
    // Return on the main block and Enter on the keypad are separate key codes in Qt, and both have
    // to count.
    QVERIFY(isEnterKey(Qt::Key_Enter));
    QVERIFY(!isEnterKey(Qt::Key_Tab));
}

// A field is given its font while out of sight, its twin while on screen: once the first is
// shown, or painted without ever being shown, both draw alike.
void TestEventRules::aFieldGivenAFontOutOfSightDrawsInIt_data()
{
    QTest::addColumn<bool>("shownAfterwards");
    QTest::addRow("shown afterwards") << true;
    QTest::addRow("painted unseen") << false;
}

void TestEventRules::aFieldGivenAFontOutOfSightDrawsInIt()
{
    QFETCH(bool, shownAfterwards);
    QFont large = QApplication::font();
    large.setPixelSize(24);
    large.setBold(true);
    QWidget window, unseenWindow;
    const auto field = [](QWidget *parent) {
        auto *f = new EditField(parent);
        f->setGeometry(0, 0, 200, 40);
        f->setText(u"Zwischenablage"_s);
        f->setFocusPolicy(Qt::NoFocus); // no frame or cursor of focus on either
        return f;
    };
    EditField *seen = field(&window);
    EditField *outOfSight = field(shownAfterwards ? &window : &unseenWindow);
    // Both fields are 40 high, so at 0 and 50 they fit the 100-high window without covering each
    // other.
    outOfSight->move(0, 50);
    outOfSight->hide();
    outOfSight->setFont(large);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set only once the window is on screen, so this field changes its font while visible and the
    // other one while hidden.
    seen->setFont(large);
    // For a child of a window that stays hidden, show() only clears the hidden flag; grab() paints
    // the field all the same.
    outOfSight->show();
    QCOMPARE(outOfSight->grab().toImage(), seen->grab().toImage());
}

void TestEventRules::radioSelectionFromCodeRunsTheClickHandlerOnlyOnChange()
{
    RadioGroup group({u"Breite gegeben"_s, u"Höhe gegeben"_s});
    QList<int> seen;
    group.setClickHandler([&] { seen << group.itemIndex(); });
    // A new group is expected to stand on index 0 already, so choosing 0 is no change and stays
    // silent.
    group.setItemIndex(0);
    QVERIFY(seen.isEmpty());
    group.setItemIndex(1);
    QCOMPARE(seen, QList<int>{1});
    // The button itself has to follow the index, not only the number the group reports.
    QVERIFY(group.item(1)->isChecked());
}

void TestEventRules::radioClicksByTheUser()
{
    RadioGroup group({u"Breite gegeben"_s, u"Höhe gegeben"_s});
    // mouseClick aims at the middle of a button, so the group is given a size and shown to have
    // its buttons laid out.
    group.resize(145, 61);
    group.show();
    QList<int> seen;
    group.setClickHandler([&] { seen << group.itemIndex(); });
    // Clicking the button already selected runs nothing, so only the two later clicks leave
    // entries, 1 and then 0.
    QTest::mouseClick(group.item(0), Qt::LeftButton);
    QVERIFY(seen.isEmpty());
    QTest::mouseClick(group.item(1), Qt::LeftButton);
    QTest::mouseClick(group.item(0), Qt::LeftButton);
    QCOMPARE(seen, (QList<int>{1, 0}));
}

void TestEventRules::listRowFromCodeRunsNothing()
{
    ComboList list;
    list.addItems({u"Paginor"_s, u"Konstruktion A"_s});
    int handlerRuns = 0;
    list.setSelectHandler([&] { ++handlerRuns; });
    list.setChangeHandler([&] { ++handlerRuns; });
    list.setItemIndex(1);
    QCOMPARE(list.itemIndex(), 1);
    QCOMPARE(list.currentText(), u"Konstruktion A"_s);
    // The text equals that of row 0, yet the index becomes -1: the words are shown without any row
    // counting as chosen.
    list.showTextWithoutRow(u"Paginor"_s);
    QCOMPARE(list.itemIndex(), -1);
    QCOMPARE(list.currentText(), u"Paginor"_s);
    QCOMPARE(handlerRuns, 0);
}

void TestEventRules::listPicksAndTyping()
{
    // One list has both handlers, the other only a change handler. On a pick the first is expected
    // to report through its select handler alone.
    ComboList withSelect, changeOnly;
    QStringList seen;
    for (ComboList *list : {&withSelect, &changeOnly})
        list->addItems({u"Paginor"_s, u"Konstruktion A"_s});
    withSelect.setSelectHandler([&] { seen << u"select %1"_s.arg(withSelect.itemIndex()); });
    withSelect.setChangeHandler([&] { seen << u"change %1"_s.arg(withSelect.itemIndex()); });
    changeOnly.setChangeHandler([&] { seen << u"only %1"_s.arg(changeOnly.itemIndex()); });

    // Emitting activated stands in for a person picking a row, without opening the list.
    Q_EMIT withSelect.activated(1);
    Q_EMIT changeOnly.activated(1);
    // Picking the row already current changes neither row nor text: no change handler.
    Q_EMIT withSelect.activated(1);
    Q_EMIT changeOnly.activated(1);
    // With an x added the text names no row, so the handler sees the index -1.
    QTest::keyClicks(changeOnly.lineEdit(), u"x"_s);
    // clear() and the unfinished spellings of Paginor can add runs of their own, so only the first
    // four entries and the last one are compared.
    changeOnly.lineEdit()->clear();
    QTest::keyClicks(changeOnly.lineEdit(), u"Paginor"_s);
    QCOMPARE(seen.mid(0, 4),
             (QStringList{u"select 1"_s, u"only 1"_s, u"select 1"_s, u"only -1"_s}));
    QCOMPARE(seen.last(), u"only 0"_s);
    const qsizetype runs = seen.size();
    Q_EMIT changeOnly.activated(0); // the typed text already made row 0 current
    QCOMPARE(seen.size(), runs);
}

void TestEventRules::leavingOrLookingAtAListRunsNothing_data()
{
    QTest::addColumn<QString>("typed"); // over the whole text; none: "Paginor" shown with no row
    QTest::addColumn<bool>("selectHandler");
    QTest::addColumn<QKeySequence>("keys"); // in the list, before Tab takes the focus on
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("marked"); // the row the open list marks

    const QKeySequence none;
    const QKeySequence f4AndEscape(Qt::Key_F4, Qt::Key_Escape);
    // The five rows of shown text expect no run at all and -1 for both row numbers.
    QTest::addRow("shown text, Tab") << QString() << false << none << QStringList() << -1 << -1;
    QTest::addRow("shown text, Return")
        << QString() << false << QKeySequence(Qt::Key_Return) << QStringList() << -1 << -1;
    QTest::addRow("shown text, list opened and closed by F4")
        << QString() << false << QKeySequence(Qt::Key_F4, Qt::Key_F4) << QStringList() << -1 << -1;
    QTest::addRow("shown text, list opened by Alt+Down, closed by Escape")
        << QString() << false
        << QKeySequence(Qt::AltModifier | Qt::Key_Down, QKeyCombination(Qt::Key_Escape))
        << QStringList() << -1 << -1;
    QTest::addRow("shown text, select handler, list opened and closed")
        << QString() << true << f4AndEscape << QStringList() << -1 << -1;

    // Typed over row 0: the last keystroke makes row 1 current, leaving adds nothing.
    const QStringList typedRowRuns = QStringList(13, u"change -1"_s) << u"change 1"_s;
    // Konstruktion A has 14 characters: the first 13 keystrokes leave a text that matches no row
    // and report -1, the 14th completes row 1.
    QTest::addRow("typed row, Tab")
        << u"Konstruktion A"_s << false << none << typedRowRuns << 1 << 1;
    QTest::addRow("typed row, list opened and closed")
        << u"Konstruktion A"_s << false << f4AndEscape << typedRowRuns << 1 << 1;
    // Typing belongs to the change handler even when a select handler is set, so the runs are the
    // same as without one.
    QTest::addRow("typed row, select handler, Tab")
        << u"Konstruktion A"_s << true << none << typedRowRuns << 1 << 1;
    // Nine letters give nine runs. No row matches, so itemIndex is -1, while currentIndex stays on
    // row 0, where the list stood before the typing.
    QTest::addRow("typed text naming no row, Tab")
        << u"Konstrukt"_s << false << none << QStringList(9, u"change -1"_s) << -1 << 0;
}

// Moving the focus through a list or looking at its rows changes neither its row nor its
// text, whatever row the text names.
void TestEventRules::leavingOrLookingAtAListRunsNothing()
{
    QFETCH(QString, typed);
    QFETCH(bool, selectHandler);
    QFETCH(QKeySequence, keys);
    QWidget window;
    auto *list = new ComboList(&window);
    auto *next = new QLineEdit(&window);
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(next);
    list->addItems({u"Paginor"_s, u"Konstruktion A"_s, u"Konstruktion B"_s});
    // An empty typed column stands for the shown text without a row; otherwise the list starts on
    // row 0, so that the typing has a text to replace.
    if (typed.isEmpty())
        list->showTextWithoutRow(u"Paginor"_s);
    else
        list->setItemIndex(0);
    QStringList seen;
    if (selectHandler)
        list->setSelectHandler([&] { seen << u"select %1"_s.arg(list->itemIndex()); });
    list->setChangeHandler([&] { seen << u"change %1"_s.arg(list->itemIndex()); });
    window.show();
    // Without an active window no widget has the focus, and pressKeys would have no target.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The focus starts in the neighbour so that it enters the list by a Tab key, as it would for a
    // person; after the last stop it wraps round to the first.
    next->setFocus();
    pressKeys(QKeySequence(Qt::Key_Tab));
    QVERIFY(list->hasFocus());
    if (!typed.isEmpty()) {
        // With everything selected, the first keystroke replaces Paginor in one edit, so there are
        // as many runs as characters typed.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
    }
    pressKeys(keys);
    // The keys must have closed the list again, or the Tab below could end up in the open list.
    QVERIFY(!list->view()->isVisible());
    pressKeys(QKeySequence(Qt::Key_Tab));
    QVERIFY(next->hasFocus());

    // Compared only after the focus has left, so a run caused by leaving would show up as well.
    QTEST(seen, "runs");
    QTEST(list->itemIndex(), "row");
    QTEST(list->currentIndex(), "marked");
    QCOMPARE(list->currentText(), typed.isEmpty() ? u"Paginor"_s : typed);
}

void TestEventRules::fullStopRule_data()
{
    // The last character decides. Letters and digits sort after the full stop, U+002E, and get
    // one; the apostrophe, U+0027, and the closing bracket, U+0029, sort before it and stay as
    // they are, as does a text that already ends in a stop.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addRow("letter") << u"Gleitkommaüberlauf"_s << u"Gleitkommaüberlauf."_s;
    QTest::addRow("digit") << u"Fehler 5"_s << u"Fehler 5."_s;
    QTest::addRow("umlaut sorts after the stop") << u"Größe"_s << u"Größe."_s;
    QTest::addRow("already a stop")
        << u"Systemressourcen erschöpft."_s << u"Systemressourcen erschöpft."_s;
    QTest::addRow("apostrophe sorts before") << u"'x' ist 'y'"_s << u"'x' ist 'y'"_s;
    QTest::addRow("bracket sorts before") << u"Fehler (intern)"_s << u"Fehler (intern)"_s;
    // There is no last character to look at, so nothing is added.
    QTest::addRow("empty") << QString() << QString();
}

void TestEventRules::fullStopRule()
{
    QFETCH(QString, message);
    QTEST(Geometry::withFullStop(message), "shown");
}

void TestEventRules::guardShowsWhatWasThrown_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("shown");
    QTest::addRow("arithmetic failure") << 0 << u"Gleitkommadivision durch Null."_s;
    QTest::addRow("out of memory") << 1 << u"Zu wenig Arbeitsspeicher."_s;
    QTest::addRow("other exception") << 2 << u"kaputt."_s;
}

void TestEventRules::guardShowsWhatWasThrown()
{
    QFETCH(int, what);
    Testing::RecordingDialogs dialogs;
    bool after = false;
    // guarded is expected to catch whatever the lambda throws and turn it into one box, so the
    // test goes on below.
    guarded([&] {
        if (what == 0)
            throw Geometry::ArithmeticFailure(Geometry::ArithmeticFailure::Kind::DivisionByZero);
        if (what == 1)
            throw std::bad_alloc();
        // This text has no full stop of its own, and the box is expected to add one.
        throw std::runtime_error("kaputt");
        after = true;
    });
    QVERIFY(!after);
    QFETCH(QString, shown);
    QCOMPARE(dialogs.messages, {errorBox(shown)});
}

void TestEventRules::glyphKeyColourIsTransparent()
{
    // RGB32 stores no transparency, so the alpha of 0 checked below can come only from the key
    // colour.
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(QColor(128, 128, 0));
    bitmap.setPixelColor(8, 8, Qt::red);
    const QImage glyph = glyphFromBitmap(bitmap, QColor(128, 128, 0)).toImage();
    QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
    QCOMPARE(glyph.pixelColor(8, 8), QColor(Qt::red));
}

// The test class is declared in a source file, so the output of moc has to be included after it.
PAGINOR_TEST_MAIN_WIDGETS(TestEventRules)
#include "tst_eventrules.moc"
