// Switching the construction: the diagram, its captions and the explanation, and the page
// proportion the construction presupposes, whose side the radio group then says is given;
// the shown results are thrown away.

#include "Seitenproportionen.h"

#include <QLabel>
#include <QPushButton>

#include "ComboList.h"
#include "Construction.h"
#include "Controls.h"
#include "EditField.h"
#include "PageProportion.h"
#include "Pictures.h"
#include "RadioGroup.h"

#include <array>

using namespace Geometry;

namespace {

// A construction made for one page proportion takes one side and derives the other by it.
bool derivesOneSide(const ConstructionName &c)
{
    return KindOf(c.proportionRow) == ProportionKind::Ratio;
}

} // namespace

Platform::PictureLabel *TFormat::diagramOf(Construction construction) const
{
    // The construction's value is the array index, so the images must stand in the order of the
    // enumerators.
    const std::array diagrams{Image1, Image2, Image3};
    return diagrams[std::size_t(construction)];
}

void TFormat::showDiagram(Platform::PictureLabel *image)
{
    // The other diagrams are hidden first, since all of them are placed at the same position.
    for (Platform::PictureLabel *diagram : {Image1, Image2, Image3})
        if (diagram != image)
            diagram->hide();
    image->setGeometry({Window::kDiagramPosition, image->pictureSize()});
    image->show();
}

void TFormat::showCaptions(Construction construction)
{
    const ConstructionName &c = nameOf(construction);
    Label3->setText(QString::fromUtf16(c.captions.bottom));
    Label4->setText(QString::fromUtf16(c.captions.top));
    Label5->setText(QString::fromUtf16(c.captions.outer));
    Label6->setText(QString::fromUtf16(c.captions.inner));
    Label7->setText(QString::fromUtf16(c.explanation));
    Label8->setText(QString::fromUtf16(c.captions.middle));
    // Its white box keeps the caption legible over the diagonal; empty, it would only hide it.
    Label8->setAutoFillBackground(!Label8->text().isEmpty());
}

void TFormat::showFirstConstruction()
{
    // Fills only the diagram and the texts; lists, page sides and results stay untouched.
    const Construction first = constructionNames().front().construction;
    showDiagram(diagramOf(first));
    showCaptions(first);
}

void TFormat::ComboBox2Change()
{
    clearStatusText();
    PopupMenu1->setAutoPopup(false);
    // Has to run before the radio group's visibility changes, because applyConstruction reads from
    // it whether the previous construction already took a single side.
    applyConstruction(ComboBox2->itemIndex());
    const ConstructionName &c = nameOf(constructionForListRow(ComboBox2->itemIndex()));
    RadioGroup1->setVisible(derivesOneSide(c));
    // Needed for constructions with two free sides as well, where applyConstruction sets the
    // proportion only if no row is selected.
    ComboBox1->setItemIndex(c.proportionRow);
    if (derivesOneSide(c)) {
        hideFibonacci();
        resetResultFields();
    } else {
        Window::setDerivedLook(Seitenhoehe, false);
        Window::setDerivedLook(Seitenbreite, false);
    }
}

void TFormat::applyConstruction(int row)
{
    const ConstructionName &c = nameOf(constructionForListRow(row));
    if (!derivesOneSide(c)) {
        // A negative row means that nothing is selected; the page sides then keep their state, and
        // only the proportion follows the construction.
        if (row < 0) {
            ComboBox1->setItemIndex(c.proportionRow);
        } else {
            Window::setDerivedLook(Seitenbreite, false);
            Seitenbreite->setEnabled(true);
            Seitenhoehe->setEnabled(true);
            Window::setDerivedLook(Seitenhoehe, false);
        }
        hideFibonacci();
        showDiagram(diagramOf(c.construction));
        resetResultFields();
        showCaptions(c.construction);
        return;
    }

    ComboBox1->setItemIndex(c.proportionRow);
    // A hidden group means that a single-side construction is being entered, so the choice starts
    // at index 0. A visible group keeps the user's choice: index 0 enables the width and disables
    // the height, any other index does the reverse. isHidden reads the group's own state, even
    // while the window is not on screen.
    if (RadioGroup1->isHidden()) {
        RadioGroup1->setItemIndex(0);
        Seitenbreite->setEnabled(true);
        Seitenhoehe->setEnabled(true);
    } else {
        const bool widthGiven = RadioGroup1->itemIndex() == 0;
        Seitenbreite->setEnabled(widthGiven);
        Seitenhoehe->setEnabled(!widthGiven);
    }
    Window::setDerivedLook(Seitenbreite, false);
    Window::setDerivedLook(Seitenhoehe, false);
    // Calls the group's handler directly for the choice just settled. An exception from it skips
    // everything below, so the old results, diagram and captions stay, and ComboBox2Change does
    // not reach the line that shows the group.
    RadioGroup1Click();
    Seitenhoehe->repaint();
    hideFibonacci();
    resetResultFields();
    showDiagram(diagramOf(c.construction));
    showCaptions(c.construction);
}
