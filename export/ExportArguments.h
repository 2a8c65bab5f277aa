#pragma once

// What the export dialog asks for, as the command line would be asked: the outputs it offers,
// the settings it shows, and from the window's page and those settings the arguments the
// command line's own preparation reads. The dialog computes nothing itself.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "CalculationOptions.h"
#include "ExportPage.h"
#include "Format.h"
#include "Options.h"

namespace Export {

// The outputs the dialog offers: every format of the table, in the order its rows give.
QList<const Formats::Format *> offeredOutputs();

// The dialog's settings (fields to type into) and its switches, each an option of the command
// line's table, in the order their rows give.
QList<const CommandLine::Option *> settings();
QList<const CommandLine::Option *> switches();

// The unit that leaves a number of lines as typed.
QString linesUnit();
// The units a setting offers; none for plain text.
QStringList unitsFor(const CommandLine::Option &setting);

// What the dialog's fields hold, in the order of settings() and switches().
struct Choices
{
    QString format;
    QStringList values; // as typed, possibly empty
    QStringList units;
    QList<bool> flags;
};

// Whether the output takes the setting: --font also with "calc" in the DIV field.
bool takes(const Formats::Format &format, const CommandLine::Option &setting,
           const Choices &choices);
bool takes(const Formats::Format &format, const CommandLine::Option &sw);
// Whether the choices ask for every construction side by side.
bool asksForSideBySide(const Choices &choices);

// The page as the window read it back, its construction unless a DIV is typed, the format and
// every setting the output takes that is filled in.
CommandLine::CalculationArguments argumentsFor(const Window::ExportPage &page,
                                               const Choices &choices);

// Every construction side by side as the text output tables them, whatever the output.
QString sideBySideTable(const CommandLine::PreparedCalculation &prepared);

// The choices prepared as the text output takes them, whatever the output, so that the figures
// it words (the characters per line among them) stand beside every output; nothing where it
// refuses them.
std::optional<CommandLine::PreparedCalculation> preparedAsText(const Window::ExportPage &page,
                                                               Choices choices);

// The name a save proposes: what the file shows, the page's sides as typed, the construction or
// DIV and the output's suffix: "Satzprobe-120x190-DIV9.pdf".
QString proposedFileName(const Window::ExportPage &page, const Formats::Format &format,
                         const CommandLine::PreparedCalculation &prepared);

// The font families the drawing module knows, as --font checks them; none where it cannot
// be loaded.
QStringList fontFamilies();

// The settings a choice in the side-by-side view sets: the DIV's field, and the font's,
// which offers the families.
qsizetype divSetting();
qsizetype fontSetting();
// The switch that asks for every construction side by side, its index in switches().
qsizetype sideBySideSwitch();

// The command line that asks for these arguments, quoted for a POSIX shell.
QString commandText(const CommandLine::CalculationArguments &arguments);
QString shellQuoted(const QString &word);

// The field a refusal stands under: its index in settings(), or settings().size() plus its
// index in switches(); -1 where it concerns no field.
int fieldOf(const CommandLine::Refusal &refusal);

} // namespace Export
