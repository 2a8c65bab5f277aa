#include "EditField.h"

#include <QKeyEvent>
#include <QPainter>

#include "Messages.h"

namespace Platform {

EditField::EditField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_change)
            guarded(m_change);
    });
}

void EditField::writeText(const QString &text)
{
    if (text == this->text())
        return;
    setText(text);
    if (m_change)
        m_change();
}

void EditField::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown) {
        const int key = event->key();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        guarded([&] { m_keyDown(key, modifiers); });
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::setSoftBevel(bool on)
{
    m_softBevel = on;
    setFrame(!on);
    setTextMargins(on ? QMargins(2, 1, 2, 1) : QMargins());
    update();
}

void EditField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!m_softBevel)
        return;
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace Platform
