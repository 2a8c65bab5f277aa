#pragma once

// A shown, active main window with its dialogs answered, driven as a person drives it.

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "Environment.h"
#include "LightPalette.h"
#include "Messages.h"
#include "PageProportion.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "Seitenproportionen.h"
#include "TestDialogs.h"
#include "Vorschau.h"

#include <memory>

namespace Testing {

class FormFixture
{
public:
    FormFixture()
    {
        Platform::setScreenSizeForTesting(QSize(1024, 768));
        form = std::make_unique<TFormat>();
        form->show();
        QApplication::setActiveWindow(form.get());
        (void)QTest::qWaitForWindowActive(form.get());
    }
    ~FormFixture() { Platform::setScreenSizeForTesting(std::nullopt); }

    // Replaces the field's text by typing, one keystroke at a time. A character beyond
    // Latin-1 (a decimal separator such as U+066B), which QTest::keyClicks cannot type,
    // comes as a key with that text, as a keyboard layout sends it.
    void type(Platform::EditField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        if (field->hasSelectedText())
            QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() <= 0xff)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
        }
    }

    // Types the width, then overwrites the height where the height field takes input.
    void enterSides(const QString &width, const QString &height)
    {
        type(form->Seitenbreite, width);
        if (form->Seitenhoehe->isEnabled() && form->Seitenhoehe->text() != height)
            type(form->Seitenhoehe, height);
    }

    // Opens the list and clicks the row, as a person picks an entry.
    void pick(Platform::ComboList *list, int row)
    {
        list->showPopup();
        QAbstractItemView *view = list->view();
        const QRect item = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!view->isVisible());
    }

    void clickRadio(int item)
    {
        QTest::mouseClick(form->RadioGroup1->item(item), Qt::LeftButton);
    }

    void calculate() { QTest::mouseClick(form->Button1, Qt::LeftButton); }

    QStringList resultTexts() const
    {
        return {form->Edit1->text(), form->Edit2->text(), form->Edit3->text(),
                form->Edit4->text(), form->StatusBar1->panelText(0)};
    }

    // True for the tooltip-coloured look of a derived page side.
    bool derivedLook(QWidget *field) const
    {
        return field->palette().color(QPalette::Base) ==
               Platform::lightPalette().color(QPalette::ToolTipBase);
    }

    RecordingDialogs dialogs;
    std::unique_ptr<TFormat> form;
};

// The golden section with its width given and its height derived, a calculation, its
// Fibonacci line and the preview: every control and text of both windows on show.
struct EveryControlShown
{
    EveryControlShown()
    {
        f.form->ComboBox1->setItemIndex(Geometry::kGoldenSectionRow);
        f.form->ComboBox1Select();
        f.type(f.form->Seitenbreite, QStringLiteral("210"));
        f.calculate();
        QTest::mouseClick(f.form->Button2, Qt::LeftButton);
        Platform::guarded([this] { f.form->SeitenlayoutVorschauproportional1Click(); });
    }
    FormFixture f;
    TAbbildungsrahmen preview;
};

inline QStringList placeholders()
{
    return {QStringLiteral("Oben"), QStringLiteral("Innen"), QStringLiteral("Unten"),
            QStringLiteral("Außen"), QString()};
}

} // namespace Testing
