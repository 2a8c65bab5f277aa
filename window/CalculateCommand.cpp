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
#include "Margins.h"
#include "Messages.h"
#include "MillimetreText.h"
#include "Terms.h"
#include "PageCalculation.h"
#include "PageProportion.h"

using namespace Geometry;

namespace {

// Computes margins and type area for the page sides in the form and shows them in the margin
// fields and the status bar. If the golden section is chosen, Button1Click also reveals Button2,
// which opens and closes the Fibonacci line along with the two buttons that move the cursor to its
// start or end. Button2's caption is the only record of whether the line is open, so these two
// texts must differ.
const QString kFibonacciShow = QStringLiteral("Fibonacci +");
const QString kFibonacciHide = QStringLiteral("Fibonacci -");

} // namespace

void TFormat::Button1Click()
{
    // Caught before parsing, so an empty side gets its own message and not the one for unreadable
    // input.
    if (Seitenbreite->text().isEmpty() || Seitenhoehe->text().isEmpty()) {
        Platform::showInformationBox(sidesMissingMessage());
        return;
    }
    const PageRequest request{Seitenbreite->text(), Seitenhoehe->text(), ComboBox1->itemIndex(),
                              constructionForListRow(ComboBox2->itemIndex())};
    PageCalculation c;
    // Only an unreadable side is answered here; a failing construction goes to the guard.
    try {
        c = calculatePage(request);
    } catch (const ConversionError &e) {
        Platform::showInformationBox(QStringLiteral("Falsche Eingabe: ") + e.message());
        return;
    }
    // Nothing on display changes before the calculation has succeeded; an early return or an
    // exception leaves the earlier results standing.
    for (const MarginName &m : marginNames())
        marginField(m.margin)->writeText(c.fields.*m.field);
    const TypeArea &t = c.constructed;
    StatusBar1->setPanelText(
        0, Terms::typeAreaLead() + millimetreTextWithUnit(t.satzspiegelbreite) +
               QStringLiteral(" × ") + millimetreTextWithUnit(t.satzspiegelhoehe));
    enableResultItems(true);
    PopupMenu1->setAutoPopup(true);
    setShowHint(true);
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
    // Selecting everything first makes the length of the selection the end position.
    Edit6->selectAll();
    Edit6->setCursorPosition(int(Edit6->selectedText().size()));
}
