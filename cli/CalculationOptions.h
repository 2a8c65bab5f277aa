#pragma once

// A calculation asked for on the command line: the options become the same page request
// the window makes (a derived side written as millimetre text and read back as its field
// would be), the one page calculation runs, and the chosen format writes it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ExitStatus.h"
#include "Format.h"
#include "PageCalculation.h"

#include <optional>

namespace CommandLine {

// The calculation options as given, each at most once; nullopt where not given.
struct CalculationArguments
{
    std::optional<QString> width, height, ratio, page, construction, div, binding, leading,
        fontSize, bleed, head, foot, font, pages, format, output, text;
    bool spread = false, marks = false, landscape = false;
};

struct Option;

// A calculation the command line cannot run: its one-line message, exit status and the option
// it is about (nullptr where it is about none), under whose field the export dialog shows it.
struct Refusal
{
    QString message;
    ExitStatus exitStatus;
    const Option *option = nullptr;
    int errorNumber = 0; // the system's, where writing the output failed
};

// The calculation and what its format is asked for, ready to be written. Throws Refusal.
struct PreparedCalculation
{
    const Formats::Format *format = nullptr;
    Geometry::PageCalculation calculation;
    // With --construction all: every construction, in place of the one calculation.
    std::optional<std::vector<Geometry::ConstructionResult>> everyConstruction;
    Formats::FormatOptions options;
};
// Without `countCharacters`, the characters per line, the one slow figure, are left out, and with
// them the refusal where they cannot be counted: a dialog counts them off its thread.
PreparedCalculation prepareCalculation(const CalculationArguments &arguments,
                                       bool countCharacters = true);

// The bytes a format written with Qt Core writes for the prepared calculation.
QByteArray written(const PreparedCalculation &prepared);
// The bytes the drawing module's function `writer` draws for a format that needs it. Throws
// Refusal where the module cannot be loaded or draws nothing.
QByteArray drawn(const char *writer, const QString &formatName,
                 const Geometry::PageCalculation &calculation,
                 const Formats::FormatOptions &options);
// The prepared calculation's bytes, however its format is written. Throws Refusal.
QByteArray writtenOrDrawn(const PreparedCalculation &prepared);

// The bytes a format written with Qt Core writes for the arguments. Throws Refusal.
QByteArray calculationOutput(const CalculationArguments &arguments);

// The names the options take, for the help.
QStringList ratioNames();
QStringList pageNames();

} // namespace CommandLine
