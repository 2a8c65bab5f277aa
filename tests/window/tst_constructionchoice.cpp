/*
 * Checks what a change in ComboBox2 does to the rest of the form: diagram, captions, explanation,
 * proportion, the side that is derived and the results on show. Index 0 is Paginor, 1 and 2 are
 * Konstruktion A and B. A real change throws the shown calculation away, while picking the same
 * entry again or passing through the list keeps it, so the tests take care which entry they start
 * from. Expected explanations come from Geometry::nameOf, which ties these tests to the right
 * choice of text and not to its wording.
 */
#include <QApplication>
#include <QTest>

#include "Application.h"
#include "Construction.h"
#include "FormFixture.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::errorBox;

namespace {
// Without a length, fromUtf16 reads up to the terminating zero, so the explanation has to be a
// terminated UTF-16 string.
QString explanationOf(Geometry::Construction construction)
{
    return QString::fromUtf16(Geometry::nameOf(construction).explanation);
}
} // namespace

class TestConstructionChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchesDiagramCaptionsAndProportion_data();
    void switchesDiagramCaptionsAndProportion();
    void constructionAAfterStartKeepsWidthGiven();
    void constructionBAfterPaginorSelectsWidthGiven();
    void paginorEnablesBothSides();
    void unmatchedTextShowsFirstConstructionWithoutTouchingFields();
    void throwsShownResultsAwayButKeepsHints();
    void hidesTheFibonacciLine();
    void unparsableSideStopsTheSwitch();
    void passingThroughTheListKeepsTheCalculation_data();
    void passingThroughTheListKeepsTheCalculation();
};

void TestConstructionChoice::switchesDiagramCaptionsAndProportion_data()
{
    QTest::addColumn<int>("construction");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("proportion");
    QTest::addColumn<bool>("radioShown");
    QTest::addColumn<QStringList>("captions"); // Label4, Label3, Label5, Label8, Label6
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("middleCaptionBoxed"); // Label8's white box hides the diagram

    // Proportion 0 leaves both sides free, which is why the choice of the given side is hidden.
    // The other two constructions set entry 2, width to height as 2 to 3, and show it.
    QTest::addRow("Paginor") << 0 << u"Image1"_s << 0 << false
                             << QStringList{u"1/9 der Seitenhöhe"_s, u"2/9 der Seitenhöhe"_s,
                                            u"2/9"_s, u"der Seitenbreite"_s, u"1/9"_s}
                             << explanationOf(Geometry::Construction::Paginor) << true;
    // The captions are the margins in units, upper, lower, outer, inner: 1, 3, 2, 1. On a page of
    // 120 × 180 that is 13,85, 41,54, 27,69 and 13,85 mm.
    QTest::addRow("Konstruktion A")
        << 1 << u"Image2"_s << 2 << true << QStringList{u"1"_s, u"3"_s, u"2"_s, QString(), u"1"_s}
        << explanationOf(Geometry::Construction::A) << false;
    // Half the unit of A, so that the upper margin of one and a half becomes a whole 3; the other
    // three numbers double.
    QTest::addRow("Konstruktion B")
        << 2 << u"Image3"_s << 2 << true << QStringList{u"3"_s, u"6"_s, u"4"_s, QString(), u"2"_s}
        << explanationOf(Geometry::Construction::B) << false;
}

void TestConstructionChoice::switchesDiagramCaptionsAndProportion()
{
    QFETCH(int, construction);
    QFETCH(QString, image);
    Testing::FormFixture f;
    // Paginor is reached from Konstruktion A and the others from Paginor, so the second pick is a
    // change in every row.
    f.pick(f.form->ComboBox2, construction == 0 ? 1 : 0); // start from another one
    f.pick(f.form->ComboBox2, construction);
    for (QLabel *diagram : {f.form->Image1, f.form->Image2, f.form->Image3}) {
        // Holds for all three labels, so exactly the named diagram may be visible.
        QCOMPARE(diagram->isVisible(), diagram->objectName() == image);
        // The diagrams share one place and size; a switch must not shift the picture.
        if (diagram->isVisible())
            QCOMPARE(diagram->geometry(), QRect(28, 100, 578, 442));
    }
    QTEST(f.form->ComboBox1->itemIndex(), "proportion");
    QTEST(f.form->RadioGroup1->isVisible(), "radioShown");
    const QStringList captions = {f.form->Label4->text(), f.form->Label3->text(),
                                  f.form->Label5->text(), f.form->Label8->text(),
                                  f.form->Label6->text()};
    QTEST(captions, "captions");
    QTEST(f.form->Label7->text(), "explanation");
    QVERIFY(f.dialogs.messages.isEmpty());

    // Where the middle caption stands, the left page diagonal runs through the diagram.
    const QRect middle = f.form->Label8->geometry();
    auto *shown = f.form->findChild<QLabel *>(image);
    // The form as painted, captions included, is compared with the same area cut from the bare
    // pixmap. Subtracting the label's position (28, 100) turns form coordinates into pixmap
    // coordinates. Both go to one format first, since images of different formats can differ
    // without looking different.
    const QImage painted = f.form->grab(middle).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = shown->pixmap()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(middle.translated(-shown->pos()));
    // Any differing pixel means that the caption covers part of the drawing.
    QTEST(painted != drawn, "middleCaptionBoxed");

    // Picking the entry already shown changes neither the entry nor the text: the shown
    // calculation stays.
    f.enterSides(u"120"_s, u"180"_s);
    f.calculate();
    const QStringList results = f.resultTexts();
    QVERIFY(f.form->PopupMenu1->autoPopup());
    f.pick(f.form->ComboBox2, construction);
    QCOMPARE(f.resultTexts(), results);
    // Without this, equal results could just mean that placeholders were compared with
    // placeholders.
    QVERIFY(results != Testing::placeholders());
    QVERIFY(f.form->PopupMenu1->autoPopup());
}

void TestConstructionChoice::constructionAAfterStartKeepsWidthGiven()
{
    Testing::FormFixture f;
    f.type(f.form->Seitenbreite, u"100"_s);
    f.pick(f.form->ComboBox2, 1);
    QCOMPARE(f.form->ComboBox1->currentText(), u"2 (Breite) zu 3 (Höhe)"_s);
    // The width stays given and the height follows from 2 to 3: 100 × 3 / 2 = 150.
    QCOMPARE(f.form->Seitenhoehe->text(), u"150,00"_s);
    QVERIFY(f.form->Seitenbreite->isEnabled());
    QVERIFY(!f.form->Seitenhoehe->isEnabled());
    QVERIFY(f.derivedLook(f.form->Seitenhoehe));
    QCOMPARE(QApplication::focusWidget(), f.form->Seitenbreite);
}

void TestConstructionChoice::constructionBAfterPaginorSelectsWidthGiven()
{
    Testing::FormFixture f;
    f.clickRadio(1); // height given, then hidden by the free proportion of Paginor
    f.pick(f.form->ComboBox2, 0);
    QVERIFY(f.form->RadioGroup1->isHidden());
    f.enterSides(u"100"_s, u"170"_s);
    f.pick(f.form->ComboBox2, 2);
    QVERIFY(f.form->RadioGroup1->isVisible());
    // Item 0 is "width given". The choice made before the group was hidden is not restored, so 100
    // stands and the typed height of 170 gives way to 150,00.
    QCOMPARE(f.form->RadioGroup1->itemIndex(), 0);
    QCOMPARE(f.form->Seitenhoehe->text(), u"150,00"_s);
    QVERIFY(!f.form->Seitenhoehe->isEnabled());
    QVERIFY(f.form->Image3->isVisible());
}

void TestConstructionChoice::paginorEnablesBothSides()
{
    Testing::FormFixture f;
    // Konstruktion A first, because it locks the height; otherwise there would be nothing for
    // Paginor to release.
    f.pick(f.form->ComboBox2, 1);
    QVERIFY(!f.form->Seitenhoehe->isEnabled());
    f.pick(f.form->ComboBox2, 0);
    QVERIFY(f.form->Seitenhoehe->isEnabled() && f.form->Seitenbreite->isEnabled());
    QVERIFY(!f.derivedLook(f.form->Seitenhoehe) && !f.derivedLook(f.form->Seitenbreite));
    QCOMPARE(f.form->Label5->text(), u"2/9"_s); // the blank goes with the first change
}

void TestConstructionChoice::unmatchedTextShowsFirstConstructionWithoutTouchingFields()
{
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 1);
    QLineEdit *text = f.form->ComboBox2->lineEdit();
    text->selectAll();
    QTest::keyClicks(text, u"Konstruktion"_s);
    // "Konstruktion" begins two entries but equals neither, so no entry is selected. Diagram and
    // explanation then fall back to Paginor and the proportion to entry 0.
    QCOMPARE(f.form->ComboBox2->itemIndex(), -1);
    QVERIFY(f.form->Image1->isVisible() && f.form->Image2->isHidden());
    QCOMPARE(f.form->Label7->text(), explanationOf(Geometry::Construction::Paginor));
    QCOMPARE(f.form->ComboBox1->itemIndex(), 0);
    QVERIFY(f.form->RadioGroup1->isHidden());
    QVERIFY(!f.form->Seitenhoehe->isEnabled()); // as Konstruktion A left it
}

void TestConstructionChoice::throwsShownResultsAwayButKeepsHints()
{
    Testing::FormFixture f;
    f.type(f.form->Seitenbreite, u"120"_s);
    f.calculate();
    // The proportion at start is 8 to 9: a width of 120 gives a height of 135, and a ninth of that
    // is 15.
    QCOMPARE(f.form->Edit1->text(), u"15,00 mm"_s);
    // In this order each pick differs from the one before it, and calculating again first gives
    // every pass results to lose.
    for (int construction : {1, 2, 0}) {
        f.calculate();
        f.pick(f.form->ComboBox2, construction);
        QCOMPARE(f.resultTexts(), Testing::placeholders());
        // The menu no longer opens by itself, yet its entries stay enabled: the two are separate
        // switches, and a change of construction turns off only this one.
        QVERIFY(!f.form->PopupMenu1->autoPopup());
        QVERIFY(f.form->showHint());
        QVERIFY(f.form->WerteinZwischenablagealsText1->isEnabled());
        QVERIFY(f.form->Satzspiegelexportieren1->isEnabled());
    }
}

void TestConstructionChoice::hidesTheFibonacciLine()
{
    Testing::FormFixture f;
    f.form->ComboBox1->setItemIndex(1);
    f.form->ComboBox1Select();
    f.type(f.form->Seitenbreite, u"210"_s);
    f.calculate();
    QTest::mouseClick(f.form->Button2, Qt::LeftButton);
    QVERIFY(f.form->Edit6->isVisible());
    f.pick(f.form->ComboBox2, 1);
    for (QWidget *w : QList<QWidget *>{f.form->Button2, f.form->Edit6, f.form->SpeedButton1,
                                       f.form->SpeedButton2})
        QVERIFY(w->isHidden());
    // The hidden button keeps the caption of the open line; hiding does not reset it.
    QCOMPARE(f.form->Button2->text(), u"Fibonacci -"_s);
}

void TestConstructionChoice::unparsableSideStopsTheSwitch()
{
    Testing::FormFixture f;
    f.pick(f.form->ComboBox2, 0);
    f.type(f.form->Seitenbreite, u"abc"_s);
    // Drops whatever typing "abc" has raised, so the comparison below sees only the box from the
    // switch.
    f.dialogs.messages.clear();
    f.pick(f.form->ComboBox2, 1);
    QCOMPARE(f.dialogs.messages, {errorBox(u"'abc' ist kein gültiger Gleitkommawert."_s)});
    // The switch breaks off midway: the proportion has already moved to entry 2, while diagram,
    // explanation and radio group still belong to Paginor. The order of steps in the handler is
    // fixed by this.
    QCOMPARE(f.form->ComboBox1->itemIndex(), 2);
    QVERIFY(f.form->Image1->isVisible() && f.form->Image2->isHidden());
    QCOMPARE(f.form->Label7->text(), explanationOf(Geometry::Construction::Paginor));
    QVERIFY(f.form->RadioGroup1->isHidden());
}

void TestConstructionChoice::passingThroughTheListKeepsTheCalculation_data()
{
    QTest::addColumn<QString>("typed");     // into the list at start; none: "Paginor" with no entry
    QTest::addColumn<QString>("height");    // derived from the width 148
    QTest::addColumn<QKeySequence>("keys"); // in the list, before Tab takes the focus on

    const QKeySequence none;
    const QKeySequence f4AndEscape(Qt::Key_F4, Qt::Key_Escape);
    // At start the proportion is 8 to 9, so 148 × 9 / 8 = 166,50. With Konstruktion A typed it is
    // 2 to 3, and 148 × 3 / 2 = 222,00.
    QTest::addRow("start, Tab through") << QString() << u"166,50"_s << none;
    QTest::addRow("start, list opened and closed by F4")
        << QString() << u"166,50"_s << QKeySequence(Qt::Key_F4, Qt::Key_F4);
    // Escape is wrapped to match the first argument, which the modifier already turns into a key
    // combination.
    QTest::addRow("start, list opened by Alt+Down, closed by Escape")
        << QString() << u"166,50"_s
        << QKeySequence(Qt::AltModifier | Qt::Key_Down, QKeyCombination(Qt::Key_Escape));
    QTest::addRow("typed Konstruktion A, Tab through")
        << u"Konstruktion A"_s << u"222,00"_s << none;
    QTest::addRow("typed Konstruktion A, list opened and closed")
        << u"Konstruktion A"_s << u"222,00"_s << f4AndEscape;
}

// Moving the focus through the list, or looking at its entries, changes neither the entry
// nor the text: the calculation and everything around it stay.
void TestConstructionChoice::passingThroughTheListKeepsTheCalculation()
{
    QFETCH(QString, typed);
    QFETCH(QKeySequence, keys);
    Testing::FormFixture f;
    Platform::ComboList *list = f.form->ComboBox2;
    if (!typed.isEmpty()) {
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        // With everything selected, the typed text replaces the old one instead of being added to
        // it.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), typed);
    }
    f.type(f.form->Seitenbreite, u"148"_s);
    QTest::keyClick(f.form->Seitenbreite, Qt::Key_Return);
    QTEST(f.form->Seitenhoehe->text(), "height");
    QVERIFY(f.resultTexts() != Testing::placeholders());
    // Taken before the focus enters the list, so that entering, looking and leaving all fall
    // inside the comparison.
    const QStringList shown = f.shownState();

    f.tabInto(list);
    QVERIFY(list->hasFocus());
    f.pressKeys(keys);
    // The list must be closed by now, or Tab would go to the open popup instead of moving the
    // focus on.
    QVERIFY(!list->view()->isVisible());
    f.pressKeys(QKeySequence(Qt::Key_Tab));
    QVERIFY(!list->hasFocus());
    QCOMPARE(f.shownState(), shown);
    QVERIFY(f.form->PopupMenu1->autoPopup());
    QVERIFY(f.dialogs.messages.isEmpty());
}

PAGINOR_TEST_MAIN_WIDGETS(TestConstructionChoice)
#include "tst_constructionchoice.moc"
