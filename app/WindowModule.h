#pragma once

// The window lives in a module of its own, loaded only when a start asks for the window,
// so that a run that only prints never loads Qt's GUI libraries.

// Runs the application with its two windows until the main window closes; the exit status.
using RunWindow = int(int *argc, char **argv);
inline constexpr char kRunWindowSymbol[] = "paginorRunWindow";
