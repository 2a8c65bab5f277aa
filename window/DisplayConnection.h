#pragma once

// The step from a process to a window: the QApplication that connects to the display.

#include <QApplication>

#include <memory>

namespace DisplayConnection {

// Where no display can be reached, Qt would abort; this writes one line saying why on
// standard error instead and ends the process with status 1. Qt's messages from the
// connection attempt are held back until it has succeeded.
std::unique_ptr<QApplication> open(int &argc, char **argv);

} // namespace DisplayConnection
