#include "Dialogs.h"

#include <QApplication>

namespace Platform {

namespace {

class RealDialogs final : public Dialogs
{
public:
    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow());
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
};

RealDialogs realDialogs;
Dialogs *current = &realDialogs;

} // namespace

Dialogs &dialogs()
{
    return *current;
}

void setDialogs(Dialogs *replacement)
{
    current = replacement ? replacement : &realDialogs;
}

} // namespace Platform
