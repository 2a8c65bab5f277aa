// The floor of a window's start: a bare QApplication showing one empty window as large as
// the main window, until it is closed. Its first paint is reported as the window's is.
//
// With --one-label the window shows one line of text in the application's default face: the
// least any window with text pays, for reading the font configuration and loading a face.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "FirstPaintReport.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(626, 703);
    if (argc > 1 && std::strcmp(argv[1], "--one-label") == 0)
        (new QLabel(QStringLiteral("Seitenbreite (mm)"), &window))->move(196, 40);
    FirstPaintReport::watch(&window);
    window.show();
    return app.exec();
}
