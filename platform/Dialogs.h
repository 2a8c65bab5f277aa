#pragma once

// Every modal dialog goes through this seam, so tests answer dialogs instead of blocking
// on them. The default shows the real Qt dialogs.

#include <QMessageBox>
#include <QString>

#include <optional>

class QPrinter;

namespace Platform {

class SaveDialog;

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) = 0;
    // The name the user confirmed, or nothing when cancelled.
    virtual std::optional<QString> chooseSaveFileName(const SaveDialog &settings) = 0;
    // Whether the user confirmed printing; the printer then carries the choices made.
    virtual bool runPrintDialog(QPrinter &printer) = 0;
};

Dialogs &dialogs();
// Takes effect until the next call; nullptr restores the real dialogs. Not owned.
void setDialogs(Dialogs *replacement);

// The real print dialog, given by what links Qt Print Support (the window), so that the
// export dialog, which never prints, does not load it. Without one, printing is not confirmed.
using PrintDialog = bool(QPrinter &printer);
void setPrintDialog(PrintDialog *real);

} // namespace Platform
