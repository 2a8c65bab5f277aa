#pragma once

// Answers the program's modal dialogs in tests and remembers what they showed.

#include "Dialogs.h"

#include <QList>

namespace Testing {

struct ShownMessage
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool operator==(const ShownMessage &) const = default;
};

class RecordingDialogs : public Platform::Dialogs
{
public:
    RecordingDialogs() { Platform::setDialogs(this); }
    ~RecordingDialogs() override { Platform::setDialogs(nullptr); }

    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        messages.append({icon, title, text});
    }

    QList<ShownMessage> messages;
};

inline ShownMessage errorBox(const QString &text)
{
    return {QMessageBox::Critical, QStringLiteral("Paginor"), text};
}
inline ShownMessage informationBox(const QString &text)
{
    return {QMessageBox::Information, QStringLiteral("Information"), text};
}

} // namespace Testing

inline char *toString(const Testing::ShownMessage &m)
{
    return QTest::toString(QStringLiteral("[%1] %2: %3").arg(int(m.icon)).arg(m.title, m.text));
}
