/*
 * Turns the program's arguments into a Decision: open the window, print an answer, or run a
 * calculation and hand on its result. readInto() parses the arguments and fills a Reading. read()
 * runs it early and keeps only whether it gave an answer; decide() later runs it again for an
 * answer's text, or has the calculation prepared and its bytes delivered. Failures on the way are
 * thrown as a Refusal or another exception and become one line on standard error with an exit
 * status. The end of a run is described by the Decision, so the functions here neither print nor
 * exit, except endWithCurrentException(), which delivers at once.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "CalculationOptions.h"
#include "FileReplacement.h"
#include "Failure.h"
#include "Format.h"
#include "Length.h"
#include "Options.h"
#include "PageDrawing.h"
#include "StandardStreams.h"

#include <new>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// The options QGuiApplication, QApplication and the X11 plugin take out of the arguments
// themselves. The parser must know them, or a start with "-style fusion" would be refused;
// it leaves them in place for QApplication.
struct QtOption
{
    // Spelled without dashes; further names are aliases of the same option.
    QStringList names;
    // Decides whether the parser takes the next argument as the value. Were it empty for "style",
    // the "fusion" of "-style fusion" would be left over and refused as a stray argument.
    QString valueName; // empty for a switch
    QString description;
};

QList<QtOption> qtOptions()
{
    return {
        {{u"platform"_s}, u"Name"_s, u"Plattform-Plugin von Qt (xcb, wayland, offscreen …)"_s},
        {{u"platformpluginpath"_s}, u"Pfad"_s, u"Verzeichnis der Plattform-Plugins"_s},
        {{u"platformtheme"_s}, u"Name"_s, u"Plattform-Theme von Qt"_s},
        {{u"plugin"_s}, u"Name"_s, u"zusätzliches Qt-Plugin"_s},
        {{u"display"_s}, u"Anzeige"_s, u"X11-Anzeige, etwa :0"_s},
        {{u"geometry"_s, u"qwindowgeometry"_s},
         u"Geometrie"_s,
         u"Größe und Lage des ersten Fensters (X11-Schreibweise)"_s},
        {{u"title"_s, u"qwindowtitle"_s}, u"Titel"_s, u"Titel des ersten Fensters"_s},
        {{u"icon"_s, u"qwindowicon"_s}, u"Symbol"_s, u"Symbol der Fenster"_s},
        {{u"name"_s}, u"Name"_s, u"Instanzteil von WM_CLASS"_s},
        {{u"session"_s}, u"Sitzung"_s, u"Sitzung der Sitzungsverwaltung"_s},
        {{u"style"_s}, u"Stil"_s, u"Qt-Stil der Bedienelemente"_s},
        {{u"stylesheet"_s}, u"Datei"_s, u"Qt-Stylesheet aus einer Datei"_s},
        {{u"reverse"_s}, {}, u"Anordnung von rechts nach links"_s},
        {{u"widgetcount"_s}, {}, u"am Ende die Zahl der Bedienelemente melden"_s},
        {{u"sync"_s}, {}, u"X11 synchron ansprechen (Fehlersuche)"_s},
        {{u"nograb"_s}, {}, u"Maus und Tastatur nie exklusiv belegen"_s},
        {{u"dograb"_s}, {}, u"Maus und Tastatur exklusiv belegen dürfen"_s},
    };
}

const QString kExamples = uR"(
Beispiele, eines je Ausgabe:
  paginor --width 210 --height 297
  paginor --page A5 --construction a --format json
  paginor --width 170 --ratio golden --binding 8 --format latex
  paginor --height 240 --ratio 2:3 --format typst
  paginor --width 148,5 --height 210 --construction b --format css
  paginor --page A5 --construction b --spread --marks --format svg --output seite.svg
  paginor --width 170 --ratio golden --binding 8 --format pdf --output seite.pdf
  paginor --width 170 --ratio golden --binding 8 --leading 12pt --format scribus --bleed 3 --output buch.sla
  paginor --page A5 --leading 12pt --format odt --output buch.fodt
  paginor --width 120 --height 190 --font-size 10pt --leading 13pt --format proof --output probe.pdf
  paginor --page B5 --landscape --binding 0,5cm
DIV-Teilung, Zeilenraster und alle Konstruktionen nebeneinander:
  paginor --page A4 --div 12 --binding 8
  paginor --page A5 --leading 12pt
  paginor --width 170 --height 240 --div 10 --leading 13,6texpt --font-size 11texpt --format koma
  paginor --page A4 --construction all --leading 12pt
)"_s;

// Registers the program's own options and Qt's in one parser, so that one parse settles which
// arguments are known.
struct Parser
{
    // Declared before the options, because help and version are initialised by calls on it.
    QCommandLineParser parser;
    QCommandLineOption help;
    // Carries only the name for isSet(); addHelpOption() is what registers help-all with the
    // parser.
    QCommandLineOption helpAll = QCommandLineOption(u"help-all"_s);
    QCommandLineOption version;

    // Qt's options stay out of the short help; --help-all shows them.
    explicit Parser(bool showQtOptions)
        : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        // Qt spells its options with one dash ("-platform xcb", "-style=fusion").
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            u"Berechnet den Satzspiegel einer Buchseite: Seitenbreite und -höhe in Millimetern,\n"
            u"eine von drei klassischen Randkonstruktionen; heraus kommen die vier Ränder und\n"
            u"die Größe des Satzspiegels. Ohne Optionen öffnet sich das Fenster; mit --width,\n"
            u"--height, --ratio oder --page rechnet es ohne Fenster und gibt das Ergebnis aus."_s);
        // A row without a valueName yields an empty QString, which makes the option a switch. The
        // order of the rows is the order in the help.
        for (const Option &o : options())
            parser.addOption(
                QCommandLineOption(QString::fromUtf16(o.name), o.description(o),
                                   o.valueName ? QString::fromUtf16(o.valueName) : QString()));
        for (const QtOption &o : qtOptions()) {
            QCommandLineOption option(o.names, o.description, o.valueName);
            if (!showQtOptions)
                option.setFlags(QCommandLineOption::HiddenFromHelp);
            // Hidden options are added all the same: the flag affects only the help, not what is
            // accepted.
            parser.addOption(option);
        }
    }
};

// The file name from the first argument, quoted for a message. With no arguments, or a path that
// ends in a slash such as "/usr/bin/", the name is empty and the fixed one stands in.
QString programName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? u"paginor"_s : Geometry::quotedValue(name);
}

// Nothing on standard output, one line on standard error.
Decision refused(const Refusal &refusal)
{
    return {false, {}, standardErrorLine(refusal.message), refusal.exitStatus, {}};
}

Decision answered(const QString &text)
{
    return {false, text.toUtf8(), {}, ExitStatus::Success, {}};
}

// Unlike refused(), this writes two lines: the message after the program's name, then the pointer
// to --help.
Decision usageError(const QString &program, const QString &message)
{
    const QString hint = u"„%1 --help“ zeigt, was möglich ist."_s.arg(program);
    return {false, {}, program + u": "_s + message + u'\n' + hint + u'\n', ExitStatus::Usage, {}};
}

// An answer, or nothing where the arguments ask for the window or a calculation, whose
// arguments then land in `reading`.
std::optional<Decision> readInto(const QStringList &arguments, Reading &reading)
{
    Parser p(false);
    const QString program = programName(arguments);
    // parse() reports a failure by its result, where process() would print and end the program
    // itself.
    if (!p.parser.parse(arguments)) {
        // Empty where the parse failed for another reason, such as an option without its value;
        // Qt's own text is used then. Of several unknown names only the first is reported.
        const QStringList unknown = p.parser.unknownOptionNames();
        // Quoted by this code, not Qt's, so that a huge or garbled argument stays one short line.
        const QString message =
            unknown.isEmpty()
                ? p.parser.errorText()
                : QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.")
                      .arg(Geometry::quotedValue(unknown.first()));
        return usageError(program, message);
    }
    // The program takes no bare arguments, so "paginor A5" is a usage error and not a short form
    // of --page A5.
    if (!p.parser.positionalArguments().isEmpty()) {
        const QString stray = p.parser.positionalArguments().first();
        return usageError(program,
                          u"Unerwartetes Argument '%1'."_s.arg(Geometry::quotedValue(stray)));
    }
    // Asked before --help, so the long help wins where both are given. It needs a second Parser,
    // since the hidden flags are set as the parser is built. Help and version come before the loop
    // below, so a repeated option beside them does not matter, while an unknown option has already
    // been refused.
    if (p.parser.isSet(p.helpAll))
        return answered(Parser(true).parser.helpText() + kExamples);
    if (p.parser.isSet(p.help))
        return answered(p.parser.helpText() + kExamples);
    if (p.parser.isSet(p.version))
        return answered(QCoreApplication::applicationName() + u' ' +
                        QCoreApplication::applicationVersion() + u'\n');

    for (const Option &o : options()) {
        const QString name = QString::fromUtf16(o.name);
        if (o.flag) {
            // A switch may be repeated without harm. One switch alone, such as --spread, already
            // asks for a calculation instead of the window.
            reading.given.*o.flag = p.parser.isSet(name);
            reading.calculating = reading.calculating || reading.given.*o.flag;
            continue;
        }
        // A repeated option is refused instead of letting one value win: "--width 100 --width 120"
        // ends with status 2. The reading is then only partly filled, which does no harm, because
        // decide() looks at its answer first.
        const QStringList values = p.parser.values(name);
        if (values.size() > 1)
            return refused(
                {u"Die Option %1 steht mehrfach da."_s.arg(o.dashed()), ExitStatus::Usage, &o});
        if (!values.isEmpty()) {
            // Stored as typed: whether the text is a length or a known name is left to
            // prepareCalculation(). A row without a flag must have an argument member, which is
            // dereferenced here.
            reading.given.*o.argument = values.first();
            reading.calculating = true;
        }
    }
    return std::nullopt;
}

} // namespace

void writeOutput(const QByteArray &bytes, const QString &outputFile)
{
    // A file is replaced only once all of it is written; a device or pipe is written through.
    try {
        Formats::replaceFile(outputFile, [&bytes](QIODevice &file) { file.write(bytes); });
    } catch (const Formats::WriteFailure &failure) {
        // The system's error number travels along, so that delivered() can recognise a reader that
        // went away.
        throw Refusal{incompleteOutput(failure.errorNumber()), ExitStatus::Failure, nullptr,
                      failure.errorNumber()};
    } catch (const Geometry::Failure &failure) {
        // The window names a file whole, as it was chosen; a line on a terminal quotes it.
        QString message = failure.message();
        const QString quoted = Geometry::quotedValue(outputFile);
        if (quoted != outputFile)
            message.replace(outputFile, quoted);
        throw Refusal{Geometry::withFullStop(message), ExitStatus::Failure};
    }
}

// Without a file the bytes travel in the Decision and are still to be printed; with one they are
// written here, before the return, and the Decision carries none.
Decision delivered(const QByteArray &bytes, const std::optional<QString> &outputFile)
{
    if (!outputFile)
        return {false, bytes, {}, ExitStatus::Success, {}};
    try {
        writeOutput(bytes, *outputFile);
    } catch (const Refusal &refusal) {
        // As on standard output: the run fails without a word.
        if (Formats::readerWentAway(refusal.errorNumber))
            return {false, {}, {}, ExitStatus::Failure, {}};
        return refused(refusal);
    }
    return {};
}

Decision failed(const QString &message)
{
    return refused({message, ExitStatus::Failure});
}

Refusal refusalOfCurrentException()
{
    try {
        // Rethrows the exception being handled to sort it by type. Outside a catch block there is
        // none, and this would end the process through std::terminate.
        throw;
    } catch (const Refusal &refusal) {
        return refusal;
    } catch (const Geometry::Failure &failure) {
        return {Geometry::withFullStop(failure.message()), ExitStatus::Failure};
    } catch (const std::bad_alloc &) {
        return {Geometry::withFullStop(Geometry::outOfMemoryMessage()), ExitStatus::Failure};
    } catch (...) {
        return {Geometry::withFullStop(Geometry::unknownFailureMessage()), ExitStatus::Failure};
    }
}

Decision failedWithCurrentException()
{
    return refused(refusalOfCurrentException());
}

// Building the message may itself throw, for instance when memory has run out; the outer catch
// keeps that from leaving a noexcept function, which would terminate the process without the exit
// status.
int endWithCurrentException() noexcept
{
    try {
        return deliver(failedWithCurrentException());
    } catch (...) {
        // Not even the message could be made; the status still tells.
        return int(ExitStatus::Failure);
    }
}

// The reverse of readInto(). Name and value are separate elements, so a font family with spaces
// needs no quoting; switches that are off and values not given are left out.
QStringList argumentsOf(const CalculationArguments &arguments)
{
    QStringList line;
    for (const Option &o : options()) {
        if (o.flag && arguments.*o.flag)
            line.append(o.dashed());
        if (o.argument && arguments.*o.argument)
            line.append({o.dashed(), *(arguments.*o.argument)});
    }
    return line;
}

Reading read(const QStringList &arguments)
{
    Reading reading{.arguments = arguments};
    // Only the presence of an answer is kept. Its text is dropped, as the translators may not be
    // installed yet.
    reading.answer = readInto(arguments, reading).has_value();
    return reading;
}

Decision decide(const Reading &reading, bool outputIsTerminal)
{
    if (reading.answer) {
        // Read again for its text, now that the translators are in place.
        Reading again{.arguments = reading.arguments};
        // Safe to dereference because the same arguments already produced an answer in read(). The
        // second pass fills a scratch Reading and leaves the caller's untouched.
        return *readInto(reading.arguments, again);
    }
    if (!reading.calculating)
        return {true, {}, {}, ExitStatus::Success, {}};
    try {
        const PreparedCalculation prepared = prepareCalculation(reading.given);
        const Formats::Format &format = *prepared.format;
        // Checked before anything is written or handed on. With --output, or with standard output
        // sent to a pipe or file, binary bytes are let through.
        if (format.has(Formats::Binary) && !reading.given.output && outputIsTerminal)
            return refused(
                {u"%1 ist kein Text für das Terminal: --output DATEI schreibt es in eine "
                 u"Datei."_s.arg(format.nameText().toUpper()),
                 ExitStatus::Usage});
        // Nothing is drawn yet: the Decision carries copies of all the drawing needs, since
        // `prepared` ends with this block. Its status is still Success, as the outcome is not
        // known here.
        if (format.needsGui()) {
            Decision d;
            d.guiOutput = GuiOutput{format.nameText(), prepared.calculation, prepared.options,
                                    reading.given.output, format.guiWriter};
            return d;
        }
        return delivered(written(prepared), reading.given.output);
    } catch (...) {
        return failedWithCurrentException();
    }
}

} // namespace CommandLine
