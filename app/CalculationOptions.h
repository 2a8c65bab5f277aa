#pragma once

// A calculation asked for on the command line: the options become the same page request
// the window makes (a derived side written as millimetre text and read back as its field
// would be), the one page calculation runs, and the chosen format writes it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "ExitStatus.h"

#include <optional>

namespace CommandLine {

// The calculation options as given, each at most once; nullopt where not given.
struct CalculationArguments
{
    std::optional<QString> width, height, ratio, page, construction, div, binding, leading,
        fontSize, format, output;
};

// A calculation the command line cannot run: its one-line message and exit status.
struct Refusal
{
    QString message;
    ExitStatus exitStatus;
};

// The bytes the chosen format writes. Throws Refusal.
QByteArray calculationOutput(const CalculationArguments &arguments);

// The names the options take, for the help.
QStringList ratioNames();
QStringList pageNames();

} // namespace CommandLine
