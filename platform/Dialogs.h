#pragma once

// Every modal dialog goes through this seam, so tests answer dialogs instead of blocking
// on them. The default shows the real Qt dialogs.

#include <QMessageBox>
#include <QString>

namespace Platform {

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) = 0;
};

Dialogs &dialogs();
// Takes effect until the next call; nullptr restores the real dialogs. Not owned.
void setDialogs(Dialogs *replacement);

} // namespace Platform
