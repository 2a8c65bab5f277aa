#pragma once

// The export dialog lives in a module of its own, loaded by the window only when the dialog is
// first asked for, so that neither a start of the window nor a run that only prints loads it.

#include <QString>

#include "ExportPage.h"
#include "Failure.h"
#include "Modules.h"

// The line saying why the dialog does not open.
inline QString exportFailure(const QString &why)
{
    return QStringLiteral("Der Export kann nicht geöffnet werden: ") + why;
}

// Shows the dialog for the page until it closes; false, and why, where it failed.
using ShowExportDialog = bool(const Window::ExportPage &page, QWidget *parent, QString &why);
inline constexpr char kShowExportDialogSymbol[] = "paginorShowExportDialog";

// Loads the module beside the program on the first call and shows the dialog; throws
// Geometry::Failure, for the window's guard, where it cannot.
inline void showExportDialog(const QString &modulePath, const Window::ExportPage &page,
                             QWidget *parent)
{
    QString why;
    auto *show =
        CommandLine::entryOf<ShowExportDialog>(modulePath, kShowExportDialogSymbol, {}, why);
    if (!show || !show(page, parent, why))
        throw Geometry::Failure(exportFailure(why));
}
