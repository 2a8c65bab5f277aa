// The calculate command and the Fibonacci controls it offers. The results live only in
// the window's fields; every output command reads them back from there.

#include "Seitenproportionen.h"

#include <QAction>
#include <QPushButton>

#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "Failure.h"
#include "Fibonacci.h"
#include "Messages.h"
#include "MillimetreText.h"
#include "PageProportion.h"
#include "ResultSheet.h"
#include "TypeArea.h"

using namespace Geometry;

namespace {

// Turns the two page sides into margins and a type area and writes them, with their unit, to Edit1
// to Edit4 and the status bar. Button1Click parses first, then computes, and only then fills the
// fields and enables the actions that depend on them. For the golden section it also shows
// Button2, whose caption tells Button2Click whether to open or close the Fibonacci line.
const QString kFibonacciShow = QStringLiteral("Fibonacci +");
const QString kFibonacciHide = QStringLiteral("Fibonacci -");

QString withUnit(long double millimetres)
{
    return millimetreText(millimetres) + QStringLiteral(" mm");
}

} // namespace

void TFormat::Button1Click()
{
    if (Seitenbreite->text().isEmpty() || Seitenhoehe->text().isEmpty()) {
        Platform::showInformationBox(
            QStringLiteral("Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben"));
        return;
    }
    long double width, height;
    // The block covers only the parsing, so an exception from computeTypeArea leaves the method
    // and is not answered as wrong input.
    try {
        width = parseMillimetre(Seitenbreite->text());
        height = parseMillimetre(Seitenhoehe->text());
    } catch (const ConversionError &e) {
        Platform::showInformationBox(QStringLiteral("Falsche Eingabe: ") + e.message());
        return;
    }
    // Set back once both sides are readable but before the computation, so it is 1 even if that
    // throws.
    Output::drawingScale = 1;
    const TypeArea t =
        computeTypeArea(width, height, constructionForListRow(ComboBox2->itemIndex()));

    Edit1->writeText(withUnit(t.oben));
    Edit2->writeText(withUnit(t.innen));
    Edit3->writeText(withUnit(t.unten));
    Edit4->writeText(withUnit(t.aussen));
    StatusBar1->setPanelText(0, QStringLiteral("Satzspiegel: ") + withUnit(t.satzspiegelbreite) +
                                    QStringLiteral(" × ") + withUnit(t.satzspiegelhoehe));
    for (QAction *item : {WerteinZwischenablagealsText1, WerteinZwischenablagealsGrafik1,
                          GrafikalsDateiabspeichern1})
        item->setEnabled(true);
    PopupMenu1->setAutoPopup(true);
    setShowHint(true);
    // Button2 is only ever shown here; a calculation for another proportion leaves its state
    // alone.
    if (ComboBox1->itemIndex() == kGoldenSectionRow) {
        Button2->setText(kFibonacciShow);
        Button2->show();
    }
}

void TFormat::Button2Click()
{
    if (Button2->text() == kFibonacciShow) {
        Edit6->writeText(BuildFibonacciLine(Seitenbreite->text(), Seitenhoehe->text()));
        Edit6->show();
        SpeedButton1->show();
        SpeedButton2->show();
        Button2->setText(kFibonacciHide);
    } else {
        Button2->setText(kFibonacciShow);
        Edit6->hide();
        SpeedButton1->hide();
        SpeedButton2->hide();
    }
}

void TFormat::SpeedButton1Click()
{
    Edit6->setCursorPosition(0);
}

void TFormat::SpeedButton2Click()
{
    // The cursor goes to the end by way of the selection, whose length equals that of the text.
    Edit6->selectAll();
    Edit6->setCursorPosition(int(Edit6->selectedText().size()));
}
