#pragma once

// The command line is read before any window system is touched: the arguments go through one
// parser, which either hands over to the window (with Qt's own options such as -platform left
// for QApplication) or answers with text and an exit status and nothing opens.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ExitStatus.h"
#include "Format.h"
#include "PageCalculation.h"

#include <optional>

namespace CommandLine {

// A format drawn with Qt Gui, written by the drawing module once the command line's own
// application has gone.
struct GuiOutput
{
    QString format;
    Geometry::PageCalculation calculation;
    Formats::FormatOptions options;
    std::optional<QString> outputFile;
};

struct Decision
{
    bool openWindow = false;
    QByteArray standardOutput;
    QString standardError;
    ExitStatus exitStatus = ExitStatus::Success;
    std::optional<GuiOutput> guiOutput;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first. Texts come
// out in the language of the installed translators. A binary format is refused to a terminal.
Decision decide(const QStringList &arguments, bool outputIsTerminal);

// The bytes on standard output, or in the file where one is given.
Decision delivered(const QByteArray &bytes, const std::optional<QString> &outputFile);

// A run that ends with one line on standard error and exit status 1.
Decision failed(const QString &message);

// Whether decide() would hand over to the window. Needs no application object and has no
// effect, so that a start asking for the window builds only the window's application.
bool opensWindow(const QStringList &arguments);

// An argument as it may be quoted in a one-line message: control characters replaced and
// anything beyond a few dozen characters cut off with an ellipsis.
QString quotable(const QString &argument);

} // namespace CommandLine
