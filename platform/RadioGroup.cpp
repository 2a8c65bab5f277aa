#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Messages.h"

namespace Platform {

RadioGroup::RadioGroup(const QStringList &items, QWidget *parent)
    : QFrame(parent), m_group(new QButtonGroup(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
    m_group->button(0)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == m_index)
            return;
        m_index = id;
        if (m_click)
            guarded(m_click);
    });
}

void RadioGroup::setItemIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    m_group->button(index)->setChecked(true);
    if (m_click)
        m_click();
}

QRadioButton *RadioGroup::item(int index) const
{
    return static_cast<QRadioButton *>(m_group->button(index));
}

} // namespace Platform
