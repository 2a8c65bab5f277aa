/*
 * Drives the page size fields of the form with real key presses, clicks and pastes, and checks
 * what the form writes, locks, focuses and reports in return. A row of ComboBox1 decides the mode:
 * free sides, a ratio that derives one side from the other, or a fixed format that fills both.
 * Each test builds its own FormFixture, picks a row with choose() or keeps the starting one,
 * enters text, and then compares the fields, the result texts or the messages collected in
 * f.dialogs. Expected numbers are written with a decimal comma, except in the data row that
 * switches the locale.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "Application.h"
#include "FormFixture.h"
#include "Messages.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::errorBox;

class TestPageSizeEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The default locale is shared by the whole process. The "point" data row changes it, so it is
    // put back after every test function, even a failed one.
    void cleanup() { QLocale::setDefault(Testing::commaLocale()); }
    void typingTheWidthDerivesTheHeight_data();
    void typingTheWidthDerivesTheHeight();
    void switchingTheGivenSide();
    void heightGivenWhileEmpty();
    void freeRowDerivesNothingButThrowsResultsAway();
    void fixedFormatFillsAndLocksBothSides();
    void fixedSidesStartTheNextRatio();
    void choosingTheSameFormatAgainKeepsTheResults();
    void unparsableTextOnlyInTheGivenDirection();
    void pastedPageOfTextIsQuotedShort();
    void trailingSeparatorChangesNoDerivedText();
    void derivedFieldCanBeOverwritten();
    void overflowLeavesTheOtherSide();
    void typedListTextMatchingNoRowActsAsFree();

private:
    // Sets the row and then calls the selection handler itself, so that the tests do not depend on
    // setItemIndex() to run it.
    static void choose(Testing::FormFixture &f, int row)
    {
        f.form->ComboBox1->setItemIndex(row);
        Platform::guarded([&] { f.form->ComboBox1Select(); });
    }
};

void TestPageSizeEntry::typingTheWidthDerivesTheHeight_data()
{
    QTest::addColumn<bool>("pointLocale");
    // The height expected after each of the three keys: row 2 stands at 2 : 3, so the widths 1, 10
    // and 100 give 1.5, 15 and 150.
    QTest::addColumn<QStringList>("heights");
    QTest::addRow("comma") << false << QStringList{u"1,50"_s, u"15,00"_s, u"150,00"_s};
    QTest::addRow("point") << true << QStringList{u"1.50"_s, u"15.00"_s, u"150.00"_s};
}

void TestPageSizeEntry::typingTheWidthDerivesTheHeight()
{
    QFETCH(bool, pointLocale);
    QFETCH(QStringList, heights);
    // Must come before the fixture, so that the form is built and used under the locale being
    // tested.
    QLocale::setDefault(pointLocale ? Testing::pointLocale() : Testing::commaLocale());
    Testing::FormFixture f;
    choose(f, 2);
    QStringList seen;
    // One key at a time, because the height has to follow each intermediate text and not only the
    // finished number.
    for (const QString &key : {u"1"_s, u"0"_s, u"0"_s}) {
        QTest::keyClicks(f.form->Seitenbreite, key);
        seen << f.form->Seitenhoehe->text();
        QVERIFY(f.form->Seitenhoehe->isEnabled());
        QVERIFY(f.derivedLook(f.form->Seitenhoehe));
    }
    QCOMPARE(seen, heights);
}

void TestPageSizeEntry::switchingTheGivenSide()
{
    Testing::FormFixture f;
    choose(f, 2);
    f.type(f.form->Seitenbreite, u"100"_s);
    f.clickRadio(1);
    // The width is now worked out from the height of 150,00, which is why the typed "100" comes
    // back with two decimals.
    QCOMPARE(f.form->Seitenbreite->text(), u"100,00"_s);
    QVERIFY(f.derivedLook(f.form->Seitenbreite));
    QVERIFY(f.form->Seitenbreite->isEnabled());
    QVERIFY(!f.derivedLook(f.form->Seitenhoehe));
    QCOMPARE(QApplication::focusWidget(), f.form->Seitenhoehe);

    f.type(f.form->Seitenhoehe, u"300"_s);
    // At 2 : 3 a height of 300 gives a width of 200, so typing now works in the other direction.
    QCOMPARE(f.form->Seitenbreite->text(), u"200,00"_s);
    f.clickRadio(0);
    QCOMPARE(f.form->Seitenhoehe->text(), u"300,00"_s);
    // The two directions differ here: the derived height is locked after the switch, while the
    // derived width above stayed enabled.
    QVERIFY(!f.form->Seitenhoehe->isEnabled());
    QVERIFY(f.derivedLook(f.form->Seitenhoehe));
    QVERIFY(!f.derivedLook(f.form->Seitenbreite));
    QCOMPARE(QApplication::focusWidget(), f.form->Seitenbreite);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestPageSizeEntry::heightGivenWhileEmpty()
{
    Testing::FormFixture f;
    choose(f, 2);
    // setText() is not a keystroke, so no height is derived and that field is still empty when the
    // direction changes.
    f.form->Seitenbreite->setText(u"100"_s);
    f.clickRadio(1);
    QVERIFY(!f.form->Seitenbreite->isEnabled());
    // An empty height gives nothing to derive from. The width keeps its text as it stands, without
    // being reformatted to "100,00", but is locked.
    QCOMPARE(f.form->Seitenbreite->text(), u"100"_s);
    QVERIFY(f.form->Seitenhoehe->text().isEmpty());
}

void TestPageSizeEntry::freeRowDerivesNothingButThrowsResultsAway()
{
    Testing::FormFixture f;
    choose(f, 0);
    QVERIFY(f.form->RadioGroup1->isHidden());
    f.enterSides(u"120"_s, u"180"_s);
    f.calculate();
    // With 120 by 180 the first result is a ninth of the height, 180 / 9 = 20.
    QCOMPARE(f.form->Edit1->text(), u"20,00 mm"_s);
    // The key makes the width 1200. The old results no longer fit and go back to placeholders,
    // while the height is left alone.
    QTest::keyClicks(f.form->Seitenbreite, u"0"_s);
    QCOMPARE(f.resultTexts(), Testing::placeholders());
    QCOMPARE(f.form->Seitenhoehe->text(), u"180"_s);
    // Fills the results again, so that the next key has something to throw away.
    f.calculate();
    QTest::keyClicks(f.form->Seitenhoehe, u"0"_s);
    QCOMPARE(f.resultTexts(), Testing::placeholders());
    QCOMPARE(f.form->Seitenbreite->text(), u"1200"_s);
    QVERIFY(f.form->PopupMenu1->autoPopup()); // the menu stays available
}

void TestPageSizeEntry::fixedFormatFillsAndLocksBothSides()
{
    Testing::FormFixture f;
    choose(f, 19);
    QCOMPARE(f.form->Seitenhoehe->text(), u"297"_s);
    QCOMPARE(f.form->Seitenbreite->text(), u"210"_s);
    for (QWidget *side : QList<QWidget *>{f.form->Seitenbreite, f.form->Seitenhoehe}) {
        QVERIFY(!side->isEnabled());
        QVERIFY(f.derivedLook(side));
    }
    QVERIFY(f.form->RadioGroup1->isHidden());
    // Neither side can be typed in, so the focus moves on to the button.
    QCOMPARE(QApplication::focusWidget(), f.form->Button1);
}

void TestPageSizeEntry::fixedSidesStartTheNextRatio()
{
    Testing::FormFixture f;
    choose(f, 19);
    choose(f, 1);
    // The 210 left by the fixed format is taken as the given width: 339,79 / 210 is about 1.618.
    // The 297 is replaced.
    QCOMPARE(f.form->Seitenhoehe->text(), u"339,79"_s);
    QVERIFY(f.form->Seitenbreite->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.form->Seitenbreite);
    QVERIFY(!f.form->Seitenhoehe->isEnabled());
    QVERIFY(f.form->RadioGroup1->isVisible());
}

void TestPageSizeEntry::choosingTheSameFormatAgainKeepsTheResults()
{
    Testing::FormFixture f;
    choose(f, 19);
    f.calculate();
    choose(f, 0);
    // Only the first four results are compared. Going from the fixed format to the free row has
    // left them standing, with 297 / 9 = 33,00 in front.
    const QStringList shown = f.resultTexts().mid(0, 4);
    QCOMPARE(shown.first(), u"33,00 mm"_s);
    // Switching the construction away and back, then entering the same sides by hand, leads to the
    // same state by another path.
    f.pick(f.form->ComboBox2, 1);
    f.pick(f.form->ComboBox2, 0);
    f.enterSides(u"210"_s, u"297"_s);
    f.calculate();
    choose(f, 19);
    // The fields already hold 210 and 297, so choosing the format again changes no side and must
    // not clear the results.
    QCOMPARE(f.resultTexts().mid(0, 4), shown);
    QCOMPARE(f.form->ComboBox2->itemIndex(), 0);
    QVERIFY(f.form->Image1->isVisible());
}

void TestPageSizeEntry::unparsableTextOnlyInTheGivenDirection()
{
    Testing::FormFixture f;
    choose(f, 0);
    // The width is the given side, so text typed into the height is not parsed and raises no
    // message.
    QTest::keyClicks(f.form->Seitenhoehe, u"x"_s);
    QVERIFY(f.dialogs.messages.isEmpty());
    QTest::keyClicks(f.form->Seitenbreite, u"x"_s);
    QCOMPARE(f.dialogs.messages, {errorBox(u"'x' ist kein gültiger Gleitkommawert."_s)});
    QTest::keyClicks(f.form->Seitenbreite, u"y"_s);
    // Every key parses the whole text again, so a second bad character brings a second message.
    // The text itself is not undone.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.form->Seitenbreite->text(), u"xy"_s);
}

// The boxes stay a few lines high; the field keeps every character pasted.
void TestPageSizeEntry::pastedPageOfTextIsQuotedShort()
{
    Testing::FormFixture f; // row 12, width given: the paste is parsed at once
    // Seven characters repeated 1430 times, 10010 in all.
    const QString page = u"210 mm "_s.repeated(1430);
    QGuiApplication::clipboard()->setText(page);
    f.form->Seitenbreite->setFocus();
    QTest::keyClick(f.form->Seitenbreite, Qt::Key_V, Qt::ControlModifier);
    f.type(f.form->Seitenhoehe, u"297"_s);
    f.calculate();

    QCOMPARE(f.form->Seitenbreite->text(), page);
    // The quote is cut after 40 characters, five whole repeats and "210 m", and closed with an
    // ellipsis.
    const QString quoted =
        u"'210 mm 210 mm 210 mm 210 mm 210 mm 210 m…' ist kein gültiger Gleitkommawert"_s;
    // The order matters: the paste raises the error box, ending in a full stop, and the
    // calculation then raises the information box with its prefix and no full stop.
    QCOMPARE(f.dialogs.messages, (QList<Testing::ShownMessage>{
                                     errorBox(quoted + u'.'),
                                     Testing::informationBox(u"Falsche Eingabe: "_s + quoted)}));
}

void TestPageSizeEntry::trailingSeparatorChangesNoDerivedText()
{
    Testing::FormFixture f;
    choose(f, 2);
    f.type(f.form->Seitenbreite, u"100"_s);
    f.calculate();
    // "100," still parses as 100, so the height keeps its text and no message appears. The results
    // are cleared all the same, because the field was edited.
    QTest::keyClicks(f.form->Seitenbreite, u","_s);
    QCOMPARE(f.form->Seitenhoehe->text(), u"150,00"_s);
    QCOMPARE(f.resultTexts(), Testing::placeholders());
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestPageSizeEntry::derivedFieldCanBeOverwritten()
{
    Testing::FormFixture f;
    choose(f, 2);
    f.type(f.form->Seitenbreite, u"100"_s);
    f.type(f.form->Seitenhoehe, u"170"_s);
    // Typing into the derived side does not work backwards: the width stays at 100 rather than
    // following 170.
    QCOMPARE(f.form->Seitenbreite->text(), u"100"_s);
    f.calculate();
    // 170 / 9 = 18,89 shows that the typed height is used. The derived 150 would have given 16,67.
    QCOMPARE(f.form->Edit1->text(), u"18,89 mm"_s);
    // Typing in the given side takes over again: 1000 at 2 : 3 replaces the typed 170 with
    // 1500,00.
    QTest::keyClicks(f.form->Seitenbreite, u"0"_s);
    QCOMPARE(f.form->Seitenhoehe->text(), u"1500,00"_s);
}

void TestPageSizeEntry::overflowLeavesTheOtherSide()
{
    Testing::FormFixture f; // row 12, 8 : 9, width given
    f.type(f.form->Seitenbreite, u"1e493"_s);
    // 1e493 times 9 / 8 is 1.125e493, which can still be held and shown.
    QCOMPARE(f.form->Seitenhoehe->text(), u"1,125E493"_s);
    f.dialogs.messages.clear(); // "1e" on the way did not parse
    // The last digit turns the width into 1e4932, which is reported as an overflow. The height
    // keeps its earlier value instead of being cleared.
    QTest::keyClicks(f.form->Seitenbreite, u"2"_s);
    QCOMPARE(f.dialogs.messages, {errorBox(u"Gleitkommaüberlauf."_s)});
    QCOMPARE(f.form->Seitenhoehe->text(), u"1,125E493"_s);
}

void TestPageSizeEntry::typedListTextMatchingNoRowActsAsFree()
{
    Testing::FormFixture f;
    f.form->ComboBox1->setEnabled(true);
    f.form->ComboBox1->lineEdit()->selectAll();
    // The typed text replaces the whole entry and matches no row, which leaves the index at -1.
    // The form then behaves as with the free row.
    QTest::keyClicks(f.form->ComboBox1->lineEdit(), u"x"_s);
    QCOMPARE(f.form->ComboBox1->itemIndex(), -1);
    QVERIFY(f.form->RadioGroup1->isHidden());
    QVERIFY(f.form->Seitenhoehe->isEnabled() && f.form->Seitenbreite->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.form->Seitenbreite);
}

PAGINOR_TEST_MAIN_WIDGETS(TestPageSizeEntry)
#include "tst_pagesizeentry.moc"
