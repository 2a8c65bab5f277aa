#pragma once

#include <QComboBox>

#include <functional>

namespace Platform {

// A drop-down list with an editable text. Its current row is kept here: -1 when the typed
// text matches no row. Picking a row runs the select handler; where there is none, it runs
// the change handler, but only when the row changes. Typing runs the change handler;
// setting the row from code, leaving the field and opening the list run nothing.
class ComboList : public QComboBox
{
public:
    explicit ComboList(QWidget *parent = nullptr);

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    // The text shown with no row current, as the list stands before anything is chosen.
    void showTextWithoutRow(const QString &text);
    void setItemHeight(int pixels);
    // What the list chooses. On Linux Qt names a list by its current text; a screen reader
    // lands on the text field, which carries the name there.
    void setAccessibleNames(const QString &name);

    void setSelectHandler(std::function<void()> handler) { m_select = std::move(handler); }
    void setChangeHandler(std::function<void()> handler) { m_change = std::move(handler); }

private:
    void picked(int index);
    void typed(const QString &text);

    int m_index = -1;
    std::function<void()> m_select;
    std::function<void()> m_change;
};

} // namespace Platform
