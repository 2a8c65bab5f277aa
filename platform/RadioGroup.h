#pragma once

#include <QFrame>

#include <functional>

class QButtonGroup;
class QRadioButton;

namespace Platform {

// A framed column of radio items, one always selected. The click handler runs when the
// user selects another item, and at once when code sets another item; selecting the item
// already selected runs nothing.
class RadioGroup : public QFrame
{
    Q_OBJECT

public:
    RadioGroup(const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    void setClickHandler(std::function<void()> handler) { m_click = std::move(handler); }
    QRadioButton *item(int index) const;

private:
    QButtonGroup *m_group;
    int m_index = 0;
    std::function<void()> m_click;
};

} // namespace Platform
