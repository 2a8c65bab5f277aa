/*
 * Stands in for the real dialogs while a recorder lives: the program's calls arrive at the
 * overrides, which log them and return answers the test set beforehand, so nothing waits for a
 * user. Tests then compare the log with the expected boxes built by the helpers at the end.
 */
#pragma once

// Answers the program's modal dialogs in tests and remembers what they showed.

#include "Dialogs.h"
#include "SaveDialog.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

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
    // Clears the registration instead of restoring an earlier one, so recorders must not be
    // nested.
    ~RecordingDialogs() override { Platform::setDialogs(nullptr); }

    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        messages.append({icon, title, text});
    }

    std::optional<QString> chooseSaveFileName(const Platform::SaveDialog &settings) override
    {
        // Logged before the answer is taken, so a cancelled dialog leaves its proposal too.
        proposedNames.append(settings.fileName);
        return std::exchange(nextSaveFileName, std::nullopt);
    }

    bool runPrintDialog(QPrinter &printer) override
    {
        ++printDialogs;
        // Calling an empty std::function would throw; a set one runs even when the dialog is then
        // declined.
        if (preparePrinter)
            preparePrinter(printer);
        return confirmPrinting;
    }

    QList<ShownMessage> messages;
    std::optional<QString> nextSaveFileName; // answered once, then cancelled
    QStringList proposedNames;
    std::function<void(QPrinter &)> preparePrinter;
    bool confirmPrinting = false;
    int printDialogs = 0;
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
    // The two-argument arg fills %2 and %3 in one pass, so a "%3" inside the title stays as it is.
    return QTest::toString(QStringLiteral("[%1] %2: %3").arg(int(m.icon)).arg(m.title, m.text));
}
