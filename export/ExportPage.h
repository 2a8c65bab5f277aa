#pragma once

// The export dialog lives in a module of its own. The window reads back what the dialog starts
// from and hands it to the opener the program installed, which loads the module only then.

#include <QString>

#include <functional>

class QWidget;

namespace Window {

struct ExportPage
{
    QString width, height; // as the fields hold them: "148,5"
    QString construction;  // the command line's name of the construction in force
};

using ExportOpener = std::function<void(const ExportPage &page, QWidget *parent)>;

} // namespace Window
