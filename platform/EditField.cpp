#include "EditField.h"

#include <QKeyEvent>
#include <QPainter>

#include "Messages.h"

#include <utility>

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

// A field lays its text out again in every font it is given, loading the face first. One out
// of sight waits until it is shown or painted, so a hidden field never loads a face that
// nothing shows.
void EditField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && !isVisible()) {
        m_fontToLayOut = true;
        QWidget::changeEvent(event);
        return;
    }
    QLineEdit::changeEvent(event);
}

void EditField::layOutInNewFont()
{
    if (!std::exchange(m_fontToLayOut, false))
        return;
    QEvent fontChange(QEvent::FontChange);
    QLineEdit::changeEvent(&fontChange);
}

void EditField::showEvent(QShowEvent *event)
{
    layOutInNewFont();
    QLineEdit::showEvent(event);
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
    layOutInNewFont(); // painted without being shown, as by grab()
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
