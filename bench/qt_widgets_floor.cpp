// The floor of a window's start: a bare QApplication showing one empty window as large as
// the main window, until it is closed. Its first paint is reported as the window's is.

#include <QApplication>
#include <QWidget>

#include "FirstPaintReport.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(626, 703);
    FirstPaintReport::watch(&window);
    window.show();
    return app.exec();
}
