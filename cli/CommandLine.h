#pragma once

// The command line is read before any window system is touched: the arguments go through one
// parser, which either hands over to the window (with Qt's own options such as -platform left
// for QApplication) or answers with text and an exit status and nothing opens.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "CalculationOptions.h"
#include "ExitStatus.h"
#include "Format.h"
#include "PageCalculation.h"

#include <optional>

namespace CommandLine {

// A format drawn with cairo, written by the drawing module once the command line's own
// application has gone.
struct GuiOutput
{
    QString format;
    Geometry::PageCalculation calculation;
    Formats::FormatOptions options;
    std::optional<QString> outputFile;
    const char *writer = nullptr; // the drawing module's function that writes the format
};

struct Decision
{
    bool openWindow = false;
    QByteArray standardOutput;
    QString standardError;
    ExitStatus exitStatus = ExitStatus::Success;
    std::optional<GuiOutput> guiOutput;
};

// The arguments read once, before any application object exists: a window start, a
// calculation with its arguments, or an answer (help, the version, a usage error), whose text
// is made when decided, in the language of the translators installed by then.
struct Reading
{
    QStringList arguments;
    bool answer = false;
    CalculationArguments given = {};
    bool calculating = false;

    bool opensWindow() const { return !answer && !calculating; }
};

// `arguments` as QCoreApplication::arguments() gives them, the program first. Has no effect.
Reading read(const QStringList &arguments);

// What the reading asks for: the window, an answer, or the calculation written. A binary
// format is refused to a terminal.
Decision decide(const Reading &reading, bool outputIsTerminal);

// Replaces the file with the bytes. Throws Refusal.
void writeOutput(const QByteArray &bytes, const QString &outputFile);
// The bytes on standard output, or in the file where one is given.
Decision delivered(const QByteArray &bytes, const std::optional<QString> &outputFile);

// A run that ends with one line on standard error and exit status 1.
Decision failed(const QString &message);

// To be called in a catch block: the run ends as failed() has it, with the caught failure's
// message, or, for what brings no German message (memory running out, anything else), with a
// German line that says what kind of failure it was, never the C++ runtime's own text.
Decision failedWithCurrentException();
// The same as a refusal, whatever was caught: a refusal as it is, any other failure with its
// message and no option.
Refusal refusalOfCurrentException();

// The command line that asks for these arguments, the program's name left out: each option
// given, in the order --help lists them ("--width", "148,5", …, "--spread").
QStringList argumentsOf(const CalculationArguments &arguments);

// The last guard of main() and of a module's entry, in a catch block: says the caught failure
// as failedWithCurrentException() does and returns the exit status. Throws nothing.
int endWithCurrentException() noexcept;

} // namespace CommandLine
