#include "FontFamilyList.h"

#include <QCompleter>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ExportArguments.h"

namespace Export {

FontFamilyList::FontFamilyList(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // A name typed is the setting; it never becomes an item of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setMaxVisibleItems(16);
}

void FontFamilyList::fill()
{
    if (m_filled)
        return;
    m_filled = true;
    const QString typed = currentText();
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietField(lineEdit());
    const QStringList families = fontFamilies();
    addItems(families);
    // A symbol font would show its family's name in pictures; Qt loads a face only as its item
    // is painted.
    for (int i = 0; i < count(); ++i)
        if (QFontDatabase::writingSystems(families[i]).contains(QFontDatabase::Latin))
            setItemData(i, QFont(families[i]), Qt::FontRole);
    setCurrentIndex(-1);
    lineEdit()->setText(typed);

    auto *completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
}

void FontFamilyList::showPopup()
{
    fill();
    QComboBox::showPopup();
}

void FontFamilyList::focusInEvent(QFocusEvent *event)
{
    fill();
    QComboBox::focusInEvent(event);
}

} // namespace Export
