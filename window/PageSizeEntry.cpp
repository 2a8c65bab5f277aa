// The proportion choice and the page-size fields: the given side derives the other by the
// rule of the current row at every change, and every change throws the shown results away.
// Field writes run the other field's change handler nested; only the handler whose
// direction matches the radio group derives, which is what keeps them from ping-ponging.

#include "Seitenproportionen.h"

#include <QLabel>
#include <QPushButton>

#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "LightPalette.h"
#include "Margins.h"
#include "PageCalculation.h"
#include "PageProportion.h"
#include "RadioGroup.h"

#include <array>

using namespace Geometry;

namespace {
constexpr int kWidthGiven = 0;
constexpr int kHeightGiven = 1;
} // namespace

void Window::setDerivedLook(QWidget *field, bool derived)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Platform::lightPalette().color(derived ? QPalette::ToolTipBase
                                                                            : QPalette::Base));
    field->setPalette(palette);
}

void TFormat::clearStatusText()
{
    StatusBar1->setPanelText(0, QString());
}

Platform::EditField *TFormat::marginField(Margin margin) const
{
    const std::array fields{Edit1, Edit2, Edit3, Edit4};
    return fields[std::size_t(margin)];
}

void TFormat::resetResultFields()
{
    for (const MarginName &m : marginNames())
        marginField(m.margin)->writeText(QString::fromUtf16(m.label));
}

void TFormat::hideFibonacci()
{
    Button2->hide();
    Edit6->hide();
    SpeedButton1->hide();
    SpeedButton2->hide();
}

void TFormat::ComboBox1Select()
{
    hideFibonacci();
    clearStatusText();
    ComboBox2->setItemIndex(0);
    showFirstConstruction();
    const int row = ComboBox1->itemIndex();
    switch (KindOf(row)) {
    case ProportionKind::Free:
        RadioGroup1->hide();
        for (QWidget *field : {Seitenbreite, Seitenhoehe}) {
            Window::setDerivedLook(field, false);
            field->setEnabled(true);
        }
        Seitenbreite->setFocus();
        break;
    case ProportionKind::FixedFormat: {
        Seitenbreite->setEnabled(false);
        Seitenhoehe->setEnabled(false);
        RadioGroup1->hide();
        const auto sides = FixedFormatOf(row);
        Seitenhoehe->writeText(sides->height);
        Seitenbreite->writeText(sides->width);
        Window::setDerivedLook(Seitenbreite, true);
        Window::setDerivedLook(Seitenhoehe, true);
        Button1->setFocus();
        break;
    }
    case ProportionKind::Ratio:
        RadioGroup1->show();
        Seitenbreite->setEnabled(true);
        Seitenhoehe->setEnabled(true);
        RadioGroup1Click();
        break;
    }
}

void TFormat::ComboBox1Change()
{
    ComboBox1Select();
}

void TFormat::RadioGroup1Click()
{
    clearStatusText();
    if (RadioGroup1->itemIndex() == kWidthGiven) {
        if (!Seitenbreite->text().isEmpty())
            deriveHeightFromWidth();
        Seitenbreite->setEnabled(true);
        Seitenhoehe->setEnabled(false);
        Window::setDerivedLook(Seitenhoehe, true);
        Window::setDerivedLook(Seitenbreite, false);
        Seitenbreite->setFocus();
        return;
    }
    if (!Seitenhoehe->text().isEmpty())
        deriveWidthFromHeight();
    else
        Seitenbreite->setEnabled(false);
    Window::setDerivedLook(Seitenbreite, true);
    Window::setDerivedLook(Seitenhoehe, false);
    Seitenhoehe->setEnabled(true);
    Seitenhoehe->setFocus();
}

// For a ratio row: the other side, enabled, as millimetre text.
void TFormat::deriveHeightFromWidth()
{
    if (const auto height = derivedHeight(ComboBox1->itemIndex(), Seitenbreite->text())) {
        Seitenhoehe->setEnabled(true);
        Seitenhoehe->writeText(*height);
    }
}

void TFormat::deriveWidthFromHeight()
{
    if (const auto width = derivedWidth(ComboBox1->itemIndex(), Seitenhoehe->text())) {
        Seitenbreite->setEnabled(true);
        Seitenbreite->writeText(*width);
    }
}

// The first steps of both change handlers: whatever a page side's change makes of the
// results, none of them is shown any longer.
void TFormat::discardShownResults()
{
    clearStatusText();
    resetResultFields();
    Edit6->hide();
    SpeedButton1->hide();
    SpeedButton2->hide();
    Button2->hide();
}

void TFormat::SeitenbreiteChange()
{
    discardShownResults();
    if (RadioGroup1->itemIndex() == kWidthGiven && !Seitenbreite->text().isEmpty())
        deriveHeightFromWidth();
}

void TFormat::SeitenhoeheChange()
{
    discardShownResults();
    if (RadioGroup1->itemIndex() == kHeightGiven && !Seitenhoehe->text().isEmpty())
        deriveWidthFromHeight();
}

void TFormat::SeitenhoeheKeyDown(int key, Qt::KeyboardModifiers)
{
    if (Platform::isEnterKey(key))
        Button1Click();
}
