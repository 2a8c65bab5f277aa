/*
 * Hands out the dialogs in use through one process-wide pointer, which starts at the real
 * implementation and falls back to it on nullptr. The print dialog is a function pointer kept in
 * the real object, so a replacement never consults it.
 */
#include "Dialogs.h"

#include <QApplication>

#include "SaveFileDialog.h"

namespace Platform {

namespace {

class RealDialogs final : public Dialogs
{
public:
    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text) override
    {
        QMessageBox box(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow());
        // Added by text, not as a standard button, so the label is the literal given here.
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }

    std::optional<QString> chooseSaveFileName(const SaveDialog &settings) override
    {
        SaveFileDialog dialog(settings, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    bool runPrintDialog(QPrinter &printer) override
    {
        // With no function set, the null check answers false before any call.
        return realPrintDialog && realPrintDialog(printer);
    }

    PrintDialog *realPrintDialog = nullptr;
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

void setPrintDialog(PrintDialog *real)
{
    realDialogs.realPrintDialog = real;
}

} // namespace Platform
