// The floor of a window's start: a bare QApplication showing one empty window as large as
// the main window, until it is closed.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(626, 703);
    window.show();
    return app.exec();
}
