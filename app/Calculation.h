#pragma once

// A calculation asked for on the command line, done the way the window does it: the page
// sides go through the same number parser, a derived side is written as millimetre text
// and read back as the window's field would be, the margins are written as the window
// writes them, and the type area is read back from those texts. A binding allowance is
// taken off the width before the construction and added to the inner margin after it.

#include <QString>

#include "ResultFields.h"
#include "TypeArea.h"

#include <optional>

namespace CommandLine {

// The calculation options as given, each at most once; nullopt where not given.
struct CalculationArguments
{
    std::optional<QString> width, height, ratio, page, construction, binding, format;
};

enum class OutputFormat { Text, Json, Latex, Typst, Css };

struct Calculation
{
    Geometry::ResultFields fields; // as the window would show them
    Geometry::TypeArea shown;      // read back from the fields
    QString ratio, page;           // the names given, empty where none
    QString construction;          // paginor, a or b
    long double binding = 0;
    OutputFormat format = OutputFormat::Text;
};

// A calculation the command line cannot run: its one-line message and exit status.
struct Refusal
{
    QString message;
    int exitStatus;
};

// Throws Refusal.
Calculation calculate(const CalculationArguments &arguments);

// The names the options take, for the help.
QStringList ratioNames();
QStringList pageNames();

} // namespace CommandLine
