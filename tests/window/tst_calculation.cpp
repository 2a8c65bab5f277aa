/*
 * Drives the main form from typed sides to the shown margins, type area and Fibonacci line, and
 * records the message boxes that bad input brings up. Every run builds a fresh fixture, fills the
 * side fields, calculates by button or Enter and compares the texts in the fields with fixed
 * strings. The default locale is shared by the whole process: it is chosen before the form is
 * built and put back after each run. The golden section tests start from calculateGolden and its
 * width of 210, on which the expected line depends.
 */
#include <QAction>
#include <QApplication>
#include <QTest>

#include "Application.h"
#include "FormFixture.h"
#include "Messages.h"
#include "ResultSheet.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::errorBox;
using Testing::informationBox;

class TestCalculation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, failed ones included, so a
    // row with the point locale cannot affect the next.
    void cleanup() { QLocale::setDefault(Testing::commaLocale()); }
    void writesMarginsAndTypeArea_data();
    void writesMarginsAndTypeArea();
    void unlocksTheOutputs();
    void badInputShowsOneMessageAndChangesNothing_data();
    void badInputShowsOneMessageAndChangesNothing();
    void enterInEitherSideFieldCalculates_data();
    void enterInEitherSideFieldCalculates();
    void enterElsewhereDoesNot();
    void goldenSectionOffersTheFibonacciSeries();
    void fibonacciButtonTogglesTheLine();
    void hiddenCaptionIsPutBackByTheNextCalculation();
    void arrowButtonsMoveToTheEnds();
    void unparsableSideLeavesTheLineAlone();
};

void TestCalculation::writesMarginsAndTypeArea_data()
{
    QTest::addColumn<bool>("pointLocale");
    QTest::addColumn<int>("construction"); // -1: left as at start
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("results");

    // Expected results are written with decimal commas and rewritten for the point locale, "13,33
    // mm" becoming "13.33 mm". The list is taken by value because it is changed here. Width and
    // height are passed on untouched, so a row must write them in its own locale, as "120.5" does.
    const auto row = [](const char *name, bool point, int construction, QString w, QString h,
                        QStringList r) {
        if (point)
            for (QString &text : r)
                text.replace(u',', u'.');
        QTest::addRow("%s", name) << point << construction << w << h << r;
    };
    // Order: upper, inner, lower, outer margin, then the type area. For 120 × 180 the ninths are
    // 13,33 and 20; upper and inner margin take one, lower and outer two. That leaves 120 - 40 =
    // 80 by 180 - 60 = 120.
    const QStringList ninePart = {u"20,00 mm"_s, u"13,33 mm"_s, u"40,00 mm"_s, u"26,67 mm"_s,
                                  u"Satzspiegel: 80,00 mm × 120,00 mm"_s};
    row("nine-part at start", false, -1, u"120"_s, u"180"_s, ninePart);
    row("nine-part chosen", false, 0, u"120"_s, u"180"_s, ninePart);
    // Upper, inner, lower and outer margin stand as 1 : 1 : 3 : 2 with a unit of 13,85, which is
    // 180 / 13.
    row("A", false, 1, u"120"_s, u"180"_s,
        {u"13,85 mm"_s, u"13,85 mm"_s, u"41,54 mm"_s, u"27,69 mm"_s,
         u"Satzspiegel: 78,46 mm × 124,62 mm"_s});
    // Differs from A only in the upper margin, one and a half times as large: 20,77 instead of
    // 13,85. The type area loses the same 6,92 in height, 124,62 becoming 117,69.
    row("B", false, 2, u"120"_s, u"180"_s,
        {u"20,77 mm"_s, u"13,85 mm"_s, u"41,54 mm"_s, u"27,69 mm"_s,
         u"Satzspiegel: 78,46 mm × 117,69 mm"_s});
    // On a landscape page the margins can exceed the height: 100 - 33,33 - 100 = -33,33. The
    // negative value is expected to be shown as it is, without clamping.
    row("A landscape", false, 1, u"150"_s, u"100"_s,
        {u"33,33 mm"_s, u"33,33 mm"_s, u"100,00 mm"_s, u"66,67 mm"_s,
         u"Satzspiegel: 50,00 mm × -33,33 mm"_s});
    row("decimal comma input", false, 0, u"100,5"_s, u"150"_s,
        {u"16,67 mm"_s, u"11,17 mm"_s, u"33,33 mm"_s, u"22,33 mm"_s,
         u"Satzspiegel: 67,00 mm × 100,00 mm"_s});
    row("nine-part point locale", true, -1, u"120"_s, u"180"_s, ninePart);
    row("A point locale", true, 1, u"120.5"_s, u"180"_s,
        {u"14,27 mm"_s, u"14,27 mm"_s, u"42,82 mm"_s, u"28,54 mm"_s,
         u"Satzspiegel: 77,68 mm × 122,91 mm"_s});
}

void TestCalculation::writesMarginsAndTypeArea()
{
    QFETCH(bool, pointLocale);
    QFETCH(int, construction);
    QFETCH(QString, width);
    QFETCH(QString, height);
    // Set before the fixture, so that the form is built, filled and read under the same locale.
    QLocale::setDefault(pointLocale ? Testing::pointLocale() : Testing::commaLocale());
    Testing::FormFixture f;
    if (construction >= 0)
        f.pick(f.form->ComboBox2, construction);
    f.enterSides(width, height);
    // Makes sure the typed height stands and was not replaced by one derived from the width; the
    // expected margins hold for this height only.
    QCOMPARE(f.form->Seitenhoehe->text(), height);
    f.calculate();
    QTEST(f.resultTexts(), "results");
    QVERIFY(f.dialogs.messages.isEmpty());
    // The input keeps its typed form: "100,5" is not rewritten as "100,50".
    QCOMPARE(f.form->Seitenbreite->text(), width);
}

void TestCalculation::unlocksTheOutputs()
{
    Testing::FormFixture f;
    f.enterSides(u"210"_s, u"297"_s);
    f.calculate();
    // Runs over all entries of the menu, so one added later must be unlocked by a calculation as
    // well.
    for (QAction *item : f.form->PopupMenu1->actions())
        QVERIFY(item->isEnabled());
    QVERIFY(f.form->PopupMenu1->autoPopup());
    QVERIFY(f.form->showHint());
    QVERIFY(f.form->Button2->isHidden()); // row 12, not the golden section
    QCOMPARE(f.form->focusWidget(), f.form->Button1);
}

void TestCalculation::badInputShowsOneMessageAndChangesNothing_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("information");
    QTest::addColumn<QString>("message");

    // One text serves for either field, so it does not tell which of the two is empty.
    const QString empty = u"Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben"_s;
    QTest::addRow("both empty") << QString() << QString() << true << empty;
    QTest::addRow("empty width") << QString() << u"100"_s << true << empty;
    QTest::addRow("empty height checked before parsing") << u"abc"_s << QString() << true << empty;
    QTest::addRow("bad height") << u"100"_s << u"1x"_s << true
                                << u"Falsche Eingabe: '1x' ist kein gültiger Gleitkommawert"_s;
    // Parsing goes width first and stops at the first failure, so only one box appears.
    QTest::addRow("both bad: width reported")
        << u"a"_s << u"b"_s << true << u"Falsche Eingabe: 'a' ist kein gültiger Gleitkommawert"_s;
    QTest::addRow("blank is not empty")
        << u" "_s << u"100"_s << true << u"Falsche Eingabe: ' ' ist kein gültiger Gleitkommawert"_s;
    // The point is not taken for a thousands separator either, which would turn the entry into
    // 1005.
    QTest::addRow("point under a comma locale")
        << u"100.5"_s << u"150"_s << true
        << u"Falsche Eingabe: '100.5' ist kein gültiger Gleitkommawert"_s;
    // From here on both sides parse and the arithmetic itself fails, hence an error box in place
    // of the information box. Which side is zero decides between division by zero and invalid
    // operation.
    QTest::addRow("zero width") << u"0"_s << u"150"_s << false
                                << u"Gleitkommadivision durch Null."_s;
    QTest::addRow("zero height") << u"100"_s << u"0"_s << false
                                 << u"Ungültige Gleitkommaoperation."_s;
    // A double ends at about 1.8e308, so this number is well formed but far too large.
    QTest::addRow("beyond the range")
        << u"1e4000"_s << u"1e4000"_s << false << u"Gleitkommaüberlauf."_s;
}

// Checked after an earlier calculation, so "changes nothing" covers shown results too.
void TestCalculation::badInputShowsOneMessageAndChangesNothing()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, information);
    QFETCH(QString, message);
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 0); // free proportion: both sides typed
    f.enterSides(u"120"_s, u"180"_s);
    f.calculate();
    f.form->Seitenbreite->setText(width); // as if typed, without throwing the results away
    f.form->Seitenhoehe->setText(height);
    // Taken after both setText calls, so a difference can only come from the second calculation.
    const QStringList before = f.resultTexts();
    f.calculate();
    // Comparing the whole list also proves that the first calculation raised no box.
    QCOMPARE(f.dialogs.messages, {information ? informationBox(message) : errorBox(message)});
    QCOMPARE(f.resultTexts(), before);
    QCOMPARE(f.form->Seitenbreite->text(), width);
}

void TestCalculation::enterInEitherSideFieldCalculates_data()
{
    QTest::addColumn<bool>("inHeight");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addRow("width") << false << Qt::KeyboardModifiers();
    QTest::addRow("height") << true << Qt::KeyboardModifiers();
    QTest::addRow("shift") << false << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::addRow("ctrl") << true << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestCalculation::enterInEitherSideFieldCalculates()
{
    QFETCH(bool, inHeight);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 0);
    f.enterSides(u"120"_s, u"180"_s);
    // Sent straight to the field, whichever control has the focus. A modifier held down must not
    // stop Enter from calculating.
    QTest::keyClick(inHeight ? f.form->Seitenhoehe : f.form->Seitenbreite, Qt::Key_Return,
                    modifiers);
    QCOMPARE(f.form->Edit1->text(), u"20,00 mm"_s);
    // Empty fields give the same box as the button.
    f.type(f.form->Seitenbreite, QString());
    // Key_Enter is the key on the number pad, Key_Return the one on the main block; both must
    // calculate.
    QTest::keyClick(f.form->Seitenbreite, Qt::Key_Enter);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.dialogs.messages[0].title, u"Information"_s);
}

void TestCalculation::enterElsewhereDoesNot()
{
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 0);
    f.enterSides(u"120"_s, u"180"_s);
    QTest::keyClick(f.form->ComboBox2->lineEdit(), Qt::Key_Return);
    QTest::keyClick(f.form->Edit1, Qt::Key_Return);
    // "Oben" is the placeholder the field shows before any calculation, so neither key press
    // started one.
    QCOMPARE(f.form->Edit1->text(), u"Oben"_s);
}

void TestCalculation::goldenSectionOffersTheFibonacciSeries()
{
    Testing::FormFixture f;
    // Setting the index and then calling the handler stands in for a user's pick from the
    // proportion list.
    f.form->ComboBox1->setItemIndex(1);
    f.form->ComboBox1Select();
    f.type(f.form->Seitenbreite, u"210"_s);
    // 210 × 1,618034 = 339,787, rounded to two decimals.
    QCOMPARE(f.form->Seitenhoehe->text(), u"339,79"_s);
    QVERIFY(f.form->Button2->isHidden());
    f.calculate();
    QVERIFY(f.form->Button2->isVisible());
    QCOMPARE(f.form->Button2->text(), u"Fibonacci +"_s);
}

// Each number is the difference of the two before it: 549,79 - 339,79 = 210, then 339,79 - 210 =
// 129,79. Rounding adds up towards the end, where 1,31 - 0,24 = 1,07 is larger than 0,24 and the
// next difference would be negative. The double blanks count, as the text is compared exactly.
static const QString kGoldenLine =
    u"Fibonaccireihe: ... 549,79  339,79  210  129,79  80,21  49,58  30,63  18,95  11,68  "
    u"7,27  4,41  2,86  1,55  1,31  0,24  1,07"_s;

// Leaves the form calculated with the line still closed: Button2 is visible and reads "Fibonacci
// +".
static void calculateGolden(Testing::FormFixture &f)
{
    f.form->ComboBox1->setItemIndex(1);
    f.form->ComboBox1Select();
    f.type(f.form->Seitenbreite, u"210"_s);
    f.calculate();
}

void TestCalculation::fibonacciButtonTogglesTheLine()
{
    Testing::FormFixture f;
    calculateGolden(f);
    QPushButton *button = f.form->Button2;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.form->Edit6->text(), kGoldenLine);
    QVERIFY(f.form->Edit6->isVisible());
    QVERIFY(f.form->SpeedButton1->isVisible() && f.form->SpeedButton2->isVisible());
    QCOMPARE(button->text(), u"Fibonacci -"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), u"Fibonacci +"_s);
    QVERIFY(f.form->Edit6->isHidden() && f.form->SpeedButton1->isHidden() &&
            f.form->SpeedButton2->isHidden());
    // Closing hides the field but does not clear it.
    QCOMPARE(f.form->Edit6->text(), kGoldenLine);
    // A foreign text put in while the line is closed must be gone after the next click, which
    // shows that opening writes the line anew.
    f.form->Edit6->setText(u"stale"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.form->Edit6->text(), kGoldenLine);
}

void TestCalculation::hiddenCaptionIsPutBackByTheNextCalculation()
{
    Testing::FormFixture f;
    calculateGolden(f);
    QTest::mouseClick(f.form->Button2, Qt::LeftButton);
    // A new width throws the result away and hides button and line, but the caption keeps the "-"
    // of the open line until a calculation resets it.
    f.type(f.form->Seitenbreite, u"100"_s);
    QVERIFY(f.form->Button2->isHidden() && f.form->Edit6->isHidden());
    QCOMPARE(f.form->Button2->text(), u"Fibonacci -"_s);
    f.calculate();
    QVERIFY(f.form->Button2->isVisible());
    QCOMPARE(f.form->Button2->text(), u"Fibonacci +"_s);
    QVERIFY(f.form->Edit6->isHidden());
}

void TestCalculation::arrowButtonsMoveToTheEnds()
{
    Testing::FormFixture f;
    calculateGolden(f);
    QTest::mouseClick(f.form->Button2, Qt::LeftButton);
    // Selects characters 3 to 7, so both jumps have a selection to drop and the cursor starts at
    // neither end.
    f.form->Edit6->setSelection(3, 5);
    QTest::mouseClick(f.form->SpeedButton2, Qt::LeftButton);
    QCOMPARE(f.form->Edit6->cursorPosition(), kGoldenLine.size());
    QVERIFY(!f.form->Edit6->hasSelectedText());
    QTest::mouseClick(f.form->SpeedButton1, Qt::LeftButton);
    QCOMPARE(f.form->Edit6->cursorPosition(), 0);
    QVERIFY(!f.form->Edit6->hasSelectedText());
    QCOMPARE(f.form->Edit6->text(), kGoldenLine);
}

void TestCalculation::unparsableSideLeavesTheLineAlone()
{
    Testing::FormFixture f;
    calculateGolden(f);
    // setText does not count as typing, so the earlier result and the visible button stay while
    // the height no longer parses.
    f.form->Seitenhoehe->setText(u"abc"_s);
    // The handler is called directly; inside guarded its failure ends up as an error box in the
    // fixture's list.
    Platform::guarded([&] { f.form->Button2Click(); });
    QCOMPARE(f.dialogs.messages, {errorBox(u"'abc' ist kein gültiger Gleitkommawert."_s)});
    QCOMPARE(f.form->Button2->text(), u"Fibonacci +"_s);
    QVERIFY(f.form->Edit6->isHidden());
    // Still the field's text from before the first opening: the height is parsed before anything
    // is written.
    QCOMPARE(f.form->Edit6->text(), u"Edit6"_s);
}

PAGINOR_TEST_MAIN_WIDGETS(TestCalculation)
#include "tst_calculation.moc"
