#pragma once

// A benchmark of the program's widgets: offscreen unless a display is asked for, and named as
// the program names itself.

#include <QApplication>

#include "Application.h"

namespace Bench {

class WidgetsApplication : public QApplication
{
public:
    WidgetsApplication(int &argc, char **argv) : QApplication(offscreen(argc), argv)
    {
        Platform::setApplicationTitle(QStringLiteral("Paginor"));
    }

private:
    static int &offscreen(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

} // namespace Bench
