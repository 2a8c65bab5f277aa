#include "ComboList.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "Messages.h"

namespace Platform {

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

ComboList::ComboList(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Leaving the field, the toolkit makes the row its text names current and reports it as
    // picked. The row is kept here as the text is typed, so that rule only ever picks what
    // nobody picked: the text shown before any choice names the first row with none current.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::activated, this, &ComboList::picked);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboList::typed);
}

void ComboList::setItemIndex(int index)
{
    const QSignalBlocker blocker(this);
    m_index = index;
    setCurrentIndex(index);
    lineEdit()->setCursorPosition(0); // a long entry shows its beginning
}

void ComboList::showTextWithoutRow(const QString &text)
{
    const QSignalBlocker blocker(this);
    m_index = -1;
    setCurrentIndex(-1);
    setEditText(text);
}

void ComboList::setItemHeight(int pixels)
{
    view()->setItemDelegate(new FixedHeightDelegate(pixels, view()));
}

void ComboList::setAccessibleNames(const QString &name)
{
    setAccessibleName(name);
    lineEdit()->setAccessibleName(name);
}

// A row's text is the only text that matches it, so the same row means the same text too.
void ComboList::picked(int index)
{
    const bool changed = index != m_index;
    m_index = index;
    if (m_select)
        guarded(m_select);
    else if (m_change && changed)
        guarded(m_change);
}

void ComboList::typed(const QString &text)
{
    m_index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (m_index != -1) {
        // The open list marks the row the text names; the text itself stays as typed.
        const QSignalBlocker blocker(this);
        setCurrentIndex(m_index);
    }
    if (m_change)
        guarded(m_change);
}

} // namespace Platform
