#pragma once

// Every calculation option once: its name, what its value is, the formats that take it, the
// German word for what it sets and its limits. The parser, the help, the checks of the
// preparation and the export dialog's fields all read this table, so a new option is one row
// (and the code that uses its value).

#include <QString>
#include <QStringList>

#include "CalculationOptions.h"
#include "Format.h"

#include <span>

namespace CommandLine {

enum class ValueKind {
    Length,        // a length: with a unit, or a bare number as the unit rule has it
    LinesOrLength, // with a line grid, a bare whole number is a number of lines
    Count,         // a whole number within the row's limits
    Word,          // one of a set of names, or a name (a font family)
    File,
    Switch, // no value
};

// What a length typed without a unit is: millimetres, as the window's fields take them, or
// refused where the unit is what says the length (a grid is given in points as often as not).
enum class Unitless { Millimetres, Refused };

// When a value is checked, among the others and the checks of options together: of two faults
// the one met first on the way to the page is refused. The format comes first, as it decides
// what else is taken; then the construction, the page's sides, the line grid and last what only
// some formats take.
enum class CheckStep {
    Format,
    Switches, // what the format takes of the switches
    Construction,
    Div,
    Page,
    Ratio,
    Sides,
    Binding,
    Grid,         // read, with --leading only: without it --font-size only measures the font
    GridLimits,   // the grid's lengths together
    LinesOnGrid,  // the font size against the leading where lines stand on the grid
    Taken,        // every option with a value the format does not take
    FontNeeds,    // the sizes a font is measured at
    FormatValues, // the values only some formats take
    Unchecked,    // a file: what is in it is read with the page
};

struct Option
{
    const char16_t *name;                // "leading", as typed after "--"
    const char16_t *valueName = nullptr; // the help's name for its value; nullptr for a switch
    ValueKind kind;
    Unitless unitless = Unitless::Millimetres;
    const char16_t *term =
        nullptr; // what it sets, in German; nullptr where the dialog has no field
    const char16_t *dialogUnit = nullptr; // the unit the dialog offers first for a length
    unsigned traits = 0;                  // a format with any of them takes it; 0: every format
    std::optional<QString> CalculationArguments::*argument = nullptr;
    bool CalculationArguments::*flag = nullptr;
    QString (*description)(const Option &) = nullptr; // the help's text
    int smallest = 0, largest = 0;                    // a count's limits
    int field = 0; // its place among the export dialog's fields, from 1; 0 where it has none
    const char16_t *switchValue = nullptr; // the value the dialog's switch gives it: "all"
    CheckStep checked = CheckStep::Unchecked;
    // A word among its values: whether it knows one, and all it knows for the refusal.
    bool (*known)(QStringView) = nullptr;
    QStringList (*choices)() = nullptr;
    const char16_t *word = nullptr; // a count's other value: "calc"
    bool side = false;              // a side of the page: empty, it is a side not given
    const char16_t *article =
        nullptr; // the article of its term where a negative length is refused: "Die"
    const char16_t *takers =
        nullptr; // the formats that take a switch, in a word: "die Zeichnungen"

    QString dashed() const { return u"--" + QString::fromUtf16(name); }
    QString termText() const { return QString::fromUtf16(term); }
    // A switch in the export dialog, or a field to type into.
    bool isSwitch() const { return flag || switchValue; }
    bool takenBy(const Formats::Format &format) const
    {
        return traits == 0 || (format.traits & traits) != 0;
    }
};

// In the order --help lists them.
std::span<const Option> options();
const Option &optionOf(std::optional<QString> CalculationArguments::*argument);
const Option &optionOf(bool CalculationArguments::*flag);

// "a, b oder c"; the one name alone.
QString alternatives(QStringList names);

} // namespace CommandLine
