#pragma once

// What the export dialog asks for, as the command line would be asked: the outputs it offers,
// the settings it shows, and from the window's page and those settings the arguments the
// command line's own preparation reads. The dialog computes nothing itself.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

#include "CalculationOptions.h"
#include "ExportPage.h"
#include "Format.h"

namespace Export {

// An output the dialog offers, by the name of its format in the format table.
struct Output
{
    const char16_t *format; // "pdf"
    const char16_t *label;  // "PDF-Zeichnung"
    const char16_t *suffix; // of the file it is saved in
    const char16_t *filter; // the save dialog's name for the file type
};
// In the order the dialog lists them; only those whose format the table has.
QList<Output> offeredOutputs();

using Argument = std::optional<QString> CommandLine::CalculationArguments::*;
using Flag = bool CommandLine::CalculationArguments::*;

// How a setting is typed: a length with a unit chosen beside it, a length that may also be a
// number of lines, or plain text.
enum class Entry { Length, LengthOrLines, Text };

struct Setting
{
    Argument argument;
    const char16_t *label;
    Entry entry;
    const char16_t *unit; // the unit a number without one takes at first
};
std::span<const Setting> settings();

// A switch sets a flag, or gives an argument one value: --construction all.
struct Switch
{
    Flag flag;
    const char16_t *label;
    Argument argument = nullptr;
    const char16_t *value = nullptr;
};
std::span<const Switch> switches();

// The unit that leaves a number of lines as typed.
QString linesUnit();
// The units a setting offers.
QStringList unitsFor(Entry entry);

// What the dialog's fields hold, in the order of settings() and switches().
struct Choices
{
    QString format;
    QStringList values; // as typed, possibly empty
    QStringList units;
    QList<bool> flags;
};

// Whether the output takes the setting: --font also with "calc" in the DIV field.
bool takes(const Formats::Format &format, const Setting &setting, const Choices &choices);
bool takes(const Formats::Format &format, const Switch &sw);
// Whether the choices ask for every construction side by side.
bool asksForSideBySide(const Choices &choices);

// The page as the window read it back, its construction unless a DIV is typed, the format and
// every setting the output takes that is filled in.
CommandLine::CalculationArguments argumentsFor(const Window::ExportPage &page,
                                               const Choices &choices);

// Every construction side by side as the text output tables them, whatever the output.
QString sideBySideTable(const CommandLine::PreparedCalculation &prepared);

// The command line that asks for these arguments, quoted for a POSIX shell.
QString commandText(const CommandLine::CalculationArguments &arguments);
QString shellQuoted(const QString &word);

// Where a refusal names an option, the first setting or switch it names: its index in
// settings(), or settings().size() plus its index in switches(); -1 where it names none.
int causeNamedIn(const QString &message);

} // namespace Export
