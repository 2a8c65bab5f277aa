#pragma once

#include <QLineEdit>

#include <functional>

namespace Platform {

// A single-line field with the toolkit's change rule: the change handler runs after every
// change of the text, typed or written. writeText runs it at once, before returning, and
// only when the text differs, so handlers that write fields nest as plain calls.
class EditField : public QLineEdit
{
public:
    explicit EditField(QWidget *parent = nullptr);

    void setChangeHandler(std::function<void()> handler) { m_change = std::move(handler); }
    // Sees every key before the field does; the key still reaches the field.
    void setKeyDownHandler(std::function<void(int key, Qt::KeyboardModifiers)> handler)
    {
        m_keyDown = std::move(handler);
    }

    void writeText(const QString &text);

    // No standard border; a soft raised bevel instead.
    void setSoftBevel(bool on);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOutInNewFont();

    bool m_softBevel = false;
    bool m_fontToLayOut = false;
    std::function<void()> m_change;
    std::function<void(int, Qt::KeyboardModifiers)> m_keyDown;
};

bool isEnterKey(int key);

} // namespace Platform
