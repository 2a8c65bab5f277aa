#pragma once

// A shown, active main window with its dialogs answered, driven as a person drives it.

#include <QAbstractItemView>
#include <QApplication>
#include <QKeySequence>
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
#include "PreviewWindow.h"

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

    // Each key goes where a person's would: to whatever has the focus, an open list included.
    static void pressKeys(const QKeySequence &keys)
    {
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(QApplication::focusWidget(), keys[i].key(),
                            keys[i].keyboardModifiers());
    }

    // Tabs on from the focused control until the control has the focus.
    static void tabInto(QWidget *control)
    {
        for (int presses = 0; presses < 20 && !control->hasFocus(); ++presses)
            pressKeys(QKeySequence(Qt::Key_Tab));
    }

    void clickRadio(int item) { QTest::mouseClick(form->RadioGroup1->item(item), Qt::LeftButton); }

    void calculate() { QTest::mouseClick(form->Button1, Qt::LeftButton); }

    QStringList resultTexts() const
    {
        return {form->Edit1->text(), form->Edit2->text(), form->Edit3->text(), form->Edit4->text(),
                form->StatusBar1->panelText(0)};
    }

    // What a change of proportion or construction would alter, as text.
    QStringList shownState() const
    {
        const TFormat &w = *form;
        QString diagram;
        for (QLabel *image : {w.Image1, w.Image2, w.Image3})
            if (image->isVisible())
                diagram = image->objectName();
        const QString radio = w.RadioGroup1->isVisible()
                                  ? QStringLiteral("radio item %1").arg(w.RadioGroup1->itemIndex())
                                  : QStringLiteral("no radio items");
        return resultTexts() << w.Seitenbreite->text() << w.Seitenhoehe->text()
                             << w.ComboBox1->currentText() << radio << diagram << w.Label7->text()
                             << w.ComboBox2->currentText();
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
