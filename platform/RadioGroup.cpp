/*
 * Builds a column of radio buttons whose button-group ids are their list positions, so ids and
 * item indexes are interchangeable. User clicks and setItemIndex() both store the new index before
 * running the handler, which can therefore read the new selection.
 */
#include "RadioGroup.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Messages.h"

namespace Platform {

namespace {

// A screen reader announces the group, by its name, around the item it enters; a plain frame
// it would pass over.
QAccessibleInterface *groupingFor(const QString &className, QObject *object)
{
    // Null for other class names leaves them to Qt's other accessibility factories.
    if (className != QLatin1String(RadioGroup::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
}

} // namespace

RadioGroup::RadioGroup(const QStringList &items, QWidget *parent)
    : QFrame(parent), m_group(new QButtonGroup(this))
{
    // The static initialiser installs the factory once, however many groups are built.
    static const bool accessibleAsGroup = (QAccessible::installFactory(groupingFor), true);
    Q_UNUSED(accessibleAsGroup);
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
    // Matches the initial m_index of 0; the list must hold at least one item.
    m_group->button(0)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // Clicking the checked button again also emits idClicked.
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
    // setChecked() does not emit idClicked, so the handler is called explicitly below.
    m_group->button(index)->setChecked(true);
    if (m_click)
        m_click();
}

QRadioButton *RadioGroup::item(int index) const
{
    // The cast holds because the constructor adds only QRadioButtons; an unknown id gives null.
    return static_cast<QRadioButton *>(m_group->button(index));
}

} // namespace Platform
