// Switching the construction: the diagram, its captions and the explanation, and the page
// proportion the construction presupposes; the shown results are thrown away.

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

namespace {

struct Captions
{
    const char16_t *label3, *label4, *label5, *label6, *label8;
};

// Top and bottom margins of the left page, its outer and inner margins, the middle line.
const Captions kCaptions[] = {
    {u"2/9 der Seitenhöhe", u"1/9 der Seitenhöhe", u"2/9", u"1/9", u"der Seitenbreite"},
    {u"3", u"1", u"2", u"1", u""},
    {u"6", u"3", u"4", u"2", u""},
};

} // namespace

void TFormat::showDiagram(Platform::PictureLabel *image)
{
    for (Platform::PictureLabel *diagram : {Image1, Image2, Image3})
        if (diagram != image)
            diagram->hide();
    image->setGeometry({Window::kDiagramPosition, image->pictureSize()});
    image->show();
}

void TFormat::showCaptions(int constructionRow)
{
    const Captions &c = kCaptions[constructionRow];
    Label3->setText(QString::fromUtf16(c.label3));
    Label4->setText(QString::fromUtf16(c.label4));
    Label5->setText(QString::fromUtf16(c.label5));
    Label6->setText(QString::fromUtf16(c.label6));
    Label7->setText(QString::fromUtf16(
        Geometry::NameOf(Geometry::constructionForListRow(constructionRow)).explanation));
    Label8->setText(QString::fromUtf16(c.label8));
    // Its white box keeps the caption legible over the diagonal; empty, it would only hide it.
    Label8->setAutoFillBackground(!Label8->text().isEmpty());
}

void TFormat::showFirstConstruction()
{
    showDiagram(Image1);
    showCaptions(0);
}

void TFormat::ComboBox2Change()
{
    clearStatusText();
    PopupMenu1->setAutoPopup(false);
    applyConstruction(ComboBox2->itemIndex());
    const int row = ComboBox2->itemIndex();
    if (row == 1 || row == 2) {
        RadioGroup1->show();
        ComboBox1->setItemIndex(Geometry::kTwoToThreeRow);
        hideFibonacci();
        resetResultFields();
    } else {
        RadioGroup1->hide();
        ComboBox1->setItemIndex(Geometry::kFreeProportionRow);
        Window::setDerivedLook(Seitenhoehe, false);
        Window::setDerivedLook(Seitenbreite, false);
    }
}

void TFormat::applyConstruction(int row)
{
    if (row == -1 || row == 0) {
        if (row == -1) {
            ComboBox1->setItemIndex(Geometry::kFreeProportionRow);
        } else {
            Window::setDerivedLook(Seitenbreite, false);
            Seitenbreite->setEnabled(true);
            Seitenhoehe->setEnabled(true);
            Window::setDerivedLook(Seitenhoehe, false);
        }
        hideFibonacci();
        showDiagram(Image1);
        resetResultFields();
        showCaptions(0);
        return;
    }

    ComboBox1->setItemIndex(Geometry::kTwoToThreeRow);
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
    RadioGroup1Click();
    Seitenhoehe->repaint();
    hideFibonacci();
    resetResultFields();
    showDiagram(row == 1 ? Image2 : Image3);
    showCaptions(row);
}
