/*
 * Checks what a screen reader or a keyboard-only user gets from the main form and the preview
 * window: accessible names, roles and states, context menus opened by key, and one calculation
 * from typing to clipboard. Tables name a control by a short path, controlAt turns it into the
 * live widget, and the interface Qt reports for that widget is compared with the row. The key
 * helpers send to a window's focused widget, so where the focus stands decides what is tested.
 * Forms are built anew for every run, while the clipboard and the mouse pointer are shared by the
 * whole process.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

#include "Application.h"
#include "FormFixture.h"
#include "TestSupport.h"
#include "PreviewWindow.h"

using namespace Qt::StringLiterals;

namespace {

using Testing::EveryControlShown;

// Four path forms are understood: "Vorschau/Drucken" is searched in the preview, "RadioGroup1/1"
// is the button with index 1, "ComboBox1/text" is the line edit of that list, and a plain "Edit1"
// is the form's child of that object name. An unknown plain name gives null, which the caller
// checks; a name before "/text" must be an existing QComboBox.
QWidget *controlAt(EveryControlShown &shown, const QString &path)
{
    const QStringList parts = path.split(u'/');
    if (parts[0] == u"Vorschau")
        return shown.preview.findChild<QWidget *>(parts[1]);
    // Has to come before the general two-part case, which would look for a combo box called
    // RadioGroup1. Without an index the path falls through to the last return and yields the group
    // itself.
    if (parts[0] == u"RadioGroup1" && parts.size() > 1)
        return shown.f.form->RadioGroup1->item(parts[1].toInt());
    if (parts.size() > 1) // a list's text field, where the focus goes
        return shown.f.form->findChild<QComboBox *>(parts[0])->lineEdit();
    return shown.f.form->findChild<QWidget *>(parts[0]);
}

// The Menu key as the platform delivers it: a context-menu event for the window, which Qt
// hands to the focused control, then the key itself.
void pressMenuKey(QWidget *window)
{
    // The event carries the pointer's position although a key caused it, so the reason Keyboard is
    // what tells a handler not to open the menu there. Sending to windowHandle() needs a window
    // that has already been shown.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(window->windowHandle(), &menu);
    QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Menu);
}

void pressShiftF10(QWidget *window)
{
    // Unlike pressMenuKey, no context-menu event is sent along: a menu that opens here was opened
    // by the key press.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_F10,
                    Qt::ShiftModifier);
}

} // namespace

// Lets a role be stored in a test table, whose cells are kept by meta type.
Q_DECLARE_METATYPE(QAccessible::Role)

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row it added.
    void namesRolesAndStates_data();
    void namesRolesAndStates();
    void everyDiagramDescribesItsConstruction_data();
    void everyDiagramDescribesItsConstruction();
    void everyControlAUserReachesHasAName();
    void contextMenuOpensFromTheKeyboard_data();
    void contextMenuOpensFromTheKeyboard();
    void fromStartToACopiedResultByKeyboardAlone();
};

void TestAccessibility::namesRolesAndStates_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("checked");

    // The path doubles as the row's name, so a failure names the control. The defaults describe an
    // enabled, editable, unchecked control, and a row spells out only where it differs.
    const auto row = [](const char *control, const QString &name, QAccessible::Role role,
                        bool disabled = false, bool readOnly = false, bool checked = false) {
        QTest::addRow("%s", control)
            << QString::fromLatin1(control) << name << role << disabled << readOnly << checked;
    };
    using A = QAccessible;
    // The page sides by their captions below them.
    row("Seitenbreite", u"Seitenbreite (mm)"_s, A::EditableText);
    row("Seitenhoehe", u"Seitenhöhe (mm)"_s, A::EditableText);
    row("Button1", u"Berechnen"_s, A::PushButton);
    row("Edit1", u"Oberer Rand"_s, A::EditableText, false, true);
    row("Edit2", u"Innerer Rand"_s, A::EditableText, false, true);
    row("Edit3", u"Unterer Rand"_s, A::EditableText, false, true);
    row("Edit4", u"Äußerer Rand"_s, A::EditableText, false, true);
    // Expected disabled in the state EveryControlShown sets up, and still it must have a name and
    // a role.
    row("ComboBox1/text", u"Seitenverhältnis"_s, A::EditableText, true);
    row("RadioGroup1", u"Gegebene Seite"_s, A::Grouping);
    row("RadioGroup1/0", u"Breite gegeben"_s, A::RadioButton, false, false, true);
    row("RadioGroup1/1", u"Höhe gegeben"_s, A::RadioButton);
    row("ComboBox2/text", u"Konstruktion"_s, A::EditableText);
    row("Button2", u"Fibonacci -"_s, A::PushButton);
    row("Edit6", u"Fibonacci-Reihe"_s, A::EditableText, false, true);
    row("SpeedButton1", u"Zum Anfang der Fibonacci-Reihe"_s, A::PushButton);
    row("SpeedButton2", u"Zum Ende der Fibonacci-Reihe"_s, A::PushButton);
    row("Vorschau/Drucken", u"Drucken"_s, A::PushButton);
}

void TestAccessibility::namesRolesAndStates()
{
    QFETCH(QString, control);

    // Has to outlive the widget and interface pointers below, which point into its two windows.
    EveryControlShown shown;
    QWidget *w = controlAt(shown, control);
    QVERIFY(w && w->isVisible());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a && a->isValid());
    QTEST(a->text(QAccessible::Name), "name");
    QTEST(a->role(), "role");
    // The state flags are bit-fields; QTEST needs the exact type of the column, hence the cast to
    // bool.
    QTEST(bool(a->state().disabled), "disabled");
    QTEST(bool(a->state().readOnly), "readOnly");
    QTEST(bool(a->state().checked), "checked");
    // True for a list's text field, whose parent is the QComboBox. The list must then report its
    // own role and name this very field as its focus child.
    if (auto *list = qobject_cast<QComboBox *>(w->parentWidget())) {
        QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(listInterface->role(), QAccessible::ComboBox);
        QCOMPARE(listInterface->focusChild(), a); // where a screen reader lands
    }
}

void TestAccessibility::everyDiagramDescribesItsConstruction_data()
{
    QTest::addColumn<int>("construction");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("name");
    QTest::addRow("Paginor")
        << 0 << u"Image1"_s
        << u"Konstruktion Paginor: Seiten- und Doppelseitendiagonalen teilen die Seite in Neuntel"_s;
    QTest::addRow("Konstruktion A") << 1 << u"Image2"_s
                                    << u"Konstruktion A: ein Kreisbogen um die linke untere Ecke "
                                       u"schneidet die rechte Seitendiagonale"_s;
    QTest::addRow("Konstruktion B") << 2 << u"Image3"_s
                                    << u"Konstruktion B: derselbe Kreisbogen; den oberen Rand "
                                       u"geben Seiten- und Doppelseitendiagonale"_s;
}

void TestAccessibility::everyDiagramDescribesItsConstruction()
{
    QFETCH(int, construction);
    QFETCH(QString, image);

    Testing::FormFixture f;
    // Picked before the lookup because findChild finds hidden children as well: only isVisible()
    // proves that the pick brought up this diagram.
    f.pick(f.form->ComboBox2, construction);
    auto *diagram = f.form->findChild<QWidget *>(image);
    QVERIFY(diagram->isVisible());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(diagram);
    QTEST(a->text(QAccessible::Name), "name");
    QCOMPARE(a->role(), QAccessible::Graphic);
}

// Whatever takes the focus or a click, in both windows.
void TestAccessibility::everyControlAUserReachesHasAName()
{
    EveryControlShown shown;
    // The casts give both entries one type, without which the braced list could not be deduced.
    for (QWidget *window :
         {static_cast<QWidget *>(shown.f.form.get()), static_cast<QWidget *>(&shown.preview)}) {
        QVERIFY(window->isVisible());
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Buttons count even with Qt::NoFocus, since they can still be clicked.
            const bool reachable =
                w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
            // A widget with a focus proxy passes the focus on, so it is not where the user ends
            // up.
            if (!w->isVisible() || !reachable || w->focusProxy())
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            // A name made of blanks counts as missing. The message gives object name and class, as
            // the loop alone would not show which widget failed.
            QVERIFY2(a && !a->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(w->objectName() + u" ("_s +
                                QString::fromLatin1(w->metaObject()->className()) + u")"_s));
        }
    }
}

void TestAccessibility::contextMenuOpensFromTheKeyboard_data()
{
    QTest::addColumn<bool>("shiftF10");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<bool>("opens");

    // Each key gets the same three situations, six rows in all; only the main window without a
    // calculation expects the menu to stay closed.
    for (const bool shiftF10 : {false, true}) {
        const char *key = shiftF10 ? "Shift+F10" : "Menu key";
        QTest::addRow("%s, main window after a calculation", key)
            << shiftF10 << false << true << true;
        // As a right click then: nothing to hand out yet.
        QTest::addRow("%s, main window before any", key) << shiftF10 << false << false << false;
        QTest::addRow("%s, preview", key) << shiftF10 << true << true << true;
    }
}

// On the focused control, as a right click on it would; the menu opens beside that control,
// wherever the mouse pointer is.
void TestAccessibility::contextMenuOpensFromTheKeyboard()
{
    QFETCH(bool, shiftF10);
    QFETCH(bool, preview);
    QFETCH(bool, calculated);
    QFETCH(bool, opens);

    Testing::FormFixture f;
    // Built in every row but brought up only by the handler called below. Being declared after the
    // fixture, it is destroyed before it.
    TAbbildungsrahmen previewWindow;
    if (calculated) {
        f.type(f.form->Seitenbreite, u"210"_s);
        f.calculate();
    }
    QWidget *window = f.form.get();
    QMenu *menu = f.form->PopupMenu1;
    if (preview) {
        Platform::guarded([&] { f.form->SeitenlayoutVorschauproportional1Click(); });
        QVERIFY(QTest::qWaitForWindowActive(&previewWindow));
        window = &previewWindow;
        menu = previewWindow.PopupMenu1;
    } else {
        f.form->Button1->setFocus();
    }
    // Parks the pointer in the window's top left corner. A menu opened at the pointer rather than
    // beside a control further down then fails the position check.
    QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));
    shiftF10 ? pressShiftF10(window) : pressMenuKey(window);
    QCOMPARE(menu->isVisible(), opens);
    if (opens) {
        // Level with the control; a menu too wide for the screen moves left.
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        // Global coordinates, as the menu's y() is global too. Only the height is checked: a
        // control 25 pixels high at y = 400 accepts a menu from 400 to 424.
        const QRect around(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        QVERIFY(menu->y() >= around.top() && menu->y() <= around.bottom());
        menu->hide();
    }
}

// Type the width, calculate with Enter, move to the calculate button, open the context menu
// with the Menu key and copy the results as text.
void TestAccessibility::fromStartToACopiedResultByKeyboardAlone()
{
    Testing::FormFixture f;
    // Otherwise text left over from elsewhere could satisfy the last clipboard check.
    QGuiApplication::clipboard()->clear();
    QWidget *focus = QApplication::focusWidget();
    // Nothing has been clicked or focused by the test: the form itself must start in the width
    // field.
    QCOMPARE(focus, f.form->Seitenbreite);
    QTest::keyClicks(focus, u"210"_s);
    QTest::keyClick(focus, Qt::Key_Return);
    // With the proportion at start the width 210 gives a height of 236,25, and the upper margin is
    // a ninth of it: 26,25.
    QCOMPARE(f.form->Edit1->text(), u"26,25 mm"_s);
    QTest::keyClick(focus, Qt::Key_Tab);
    // The first Tab has moved the focus, so the receiver is asked for again; the second must
    // arrive at the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form->Button1);

    pressMenuKey(f.form.get());
    QMenu *menu = f.form->PopupMenu1;
    QVERIFY(menu->isVisible());
    // One Down has to be enough to reach the copy entry, which Return then triggers.
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), f.form->WerteinZwischenablagealsText1);
    QTest::keyClick(menu, Qt::Key_Return);
    // Keeps processing events until the menu has closed, instead of testing once.
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"Seitenmaße: 210 mm (Breite)"_s));
    QVERIFY(f.dialogs.messages.isEmpty());
}

PAGINOR_TEST_MAIN_WIDGETS(TestAccessibility)
#include "tst_accessibility.moc"
