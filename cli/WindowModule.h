#pragma once

// The window lives in a module of its own, loaded only when a start asks for the window,
// so that a run that only prints never loads Qt's GUI libraries.

#include <QString>

// The line saying why the window does not open.
inline QString windowFailure(const QString &why)
{
    return QStringLiteral("Das Fenster kann nicht geöffnet werden: ") + why;
}

// Runs the application with its two windows until the main window closes; the exit status.
using RunWindow = int(int *argc, char **argv);
inline constexpr char kRunWindowSymbol[] = "paginorRunWindow";
