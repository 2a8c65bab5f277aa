#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "CalculationOptions.h"
#include "FileReplacement.h"
#include "Failure.h"
#include "Format.h"
#include "Length.h"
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
    QStringList names;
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

// The options that make a run a calculation instead of a window; a switch takes no value.
struct CalculationOption
{
    QString name, valueName, description;
    std::optional<QString> CalculationArguments::*argument = nullptr;
    bool CalculationArguments::*flag = nullptr;
};

// "text (Vorgabe), json, … oder css", the first being the default.
QString formatChoices()
{
    QStringList names = Formats::formatNames();
    names.first() += u" (Vorgabe)"_s;
    const QString last = names.takeLast();
    return names.join(u", "_s) + u" oder "_s + last;
}

QList<CalculationOption> calculationOptions()
{
    const QString drawings = Formats::formatNames(Formats::Drawing).join(u", "_s);
    return {
        {u"width"_s, u"Länge"_s,
         u"Seitenbreite in Millimetern, mit Dezimalpunkt oder -komma, oder mit Einheit wie "
         u"--leading"_s,
         &CalculationArguments::width},
        {u"height"_s, u"Länge"_s, u"Seitenhöhe, ebenso"_s, &CalculationArguments::height},
        {u"ratio"_s, u"Verhältnis"_s,
         u"leitet die fehlende Seite aus der gegebenen ab: "_s + ratioNames().join(u", "_s),
         &CalculationArguments::ratio},
        {u"page"_s, u"Format"_s,
         u"ein A- oder B-Format nach ISO 216: "_s + pageNames().join(u", "_s),
         &CalculationArguments::page},
        {u"landscape"_s,
         {},
         u"dreht das Format von --page ins Querformat: Breite und Höhe getauscht"_s,
         nullptr,
         &CalculationArguments::landscape},
        {u"construction"_s, u"Name"_s,
         u"paginor (Vorgabe), a, b oder all: alle drei und DIV 6 bis 15 nebeneinander, mit "
         u"--div calc auch der aus der Schrift berechnete DIV"_s,
         &CalculationArguments::construction},
        {u"div"_s, u"N"_s,
         u"statt einer Konstruktion die DIV-Teilung von KOMA-Script: Breite und Höhe in N "
         u"Streifen geteilt, N von 4 bis 50; calc wählt N wie DIV=calc von typearea aus der "
         u"Breite des Alphabets in --font bei --font-size und dem Zeilenabstand --leading"_s,
         &CalculationArguments::div},
        {u"binding"_s, u"Länge"_s,
         u"Bindekorrektur, Länge wie bei --width: geht vor der Konstruktion von der Breite ab und "
         u"kommt danach zum "
         u"inneren Rand hinzu (Vorgabe 0)"_s,
         &CalculationArguments::binding},
        {u"leading"_s, u"Länge"_s,
         u"Zeilenabstand mit Einheit ("_s + Geometry::lengthUnitNames().join(u", "_s) +
             u"; pt = 1/72 in, texpt = 1/72,27 in): der Satzspiegel fasst dann ganze Zeilen"_s,
         &CalculationArguments::leading},
        {u"font-size"_s, u"Länge"_s,
         u"Schriftgröße, so weit liegt die erste Grundlinie unter der Oberkante des "
         u"Satzspiegels (Vorgabe: Zeilenabstand ÷ 1,2); ohne --leading nur die Größe, in der "
         u"text und json die Zeichen je Zeile von --font zählen"_s,
         &CalculationArguments::fontSize},
        {u"bleed"_s, u"Länge"_s,
         u"Anschnitt rings um die Seite, Länge wie bei --width, nur für --format "_s +
             Formats::formatNames(Formats::Bleed).join(u", "_s) + u" (Vorgabe 0)"_s,
         &CalculationArguments::bleed},
        {u"head"_s, u"Länge"_s,
         u"Kolumnentitel: seine Grundlinie so weit über der ersten des Satzspiegels; mit "
         u"--leading ist eine Zahl ohne Einheit eine Zahl von Zeilen ("_s +
             Formats::formatNames(Formats::RunningHeads).join(u", "_s) + u')',
         &CalculationArguments::head},
        {u"foot"_s, u"Länge"_s,
         u"Seitenzahl: ihre Grundlinie so weit unter der letzten des Satzspiegels, mittig "
         u"unter ihm; mit --leading ist eine Zahl ohne Einheit eine Zahl von Zeilen"_s,
         &CalculationArguments::foot},
        {u"font"_s, u"Familie"_s,
         u"Schriftfamilie des Textes, wie fontconfig sie nennt: --format "_s +
             Formats::formatNames(Formats::FontFamily).join(u", "_s) +
             u" setzen den Text in ihr; mit --leading zählen "_s +
             Formats::formatNames(Formats::Characters).join(u" und "_s) +
             u" die Zeichen je Zeile des Satzspiegels in ihr; auch für --div calc"_s,
         &CalculationArguments::font},
        {u"pages"_s, u"N"_s,
         u"so viele Seiten mit verketteten Textrahmen (nur für --format "_s +
             Formats::formatNames(Formats::PageCount).join(u", "_s) + u"; Vorgabe 2)"_s,
         &CalculationArguments::pages},
        {u"text"_s, u"Datei"_s,
         u"eigener Text für --format "_s + Formats::formatNames(Formats::ProofText).join(u", "_s) +
             u" statt des eingebauten: UTF-8, Absätze durch Leerzeilen getrennt"_s,
         &CalculationArguments::text},
        {u"format"_s, u"Ausgabe"_s, formatChoices(), &CalculationArguments::format},
        {u"output"_s, u"Datei"_s,
         u"schreibt in diese Datei statt auf die Standardausgabe; sie wird erst ersetzt, "
         u"wenn alles geschrieben ist"_s,
         &CalculationArguments::output},
        {u"spread"_s,
         {},
         u"zeichnet die Doppelseite, die linke Seite gespiegelt ("_s + drawings + u')',
         nullptr,
         &CalculationArguments::spread},
        {u"marks"_s,
         {},
         u"Schnittmarken um die Seite (%1): die Zeichnungen legen dafür einen Rand von %2 mm "
         u"um sie"_s.arg(Formats::formatNames(Formats::Marks).join(u", "_s))
             .arg(Geometry::kSlug),
         nullptr,
         &CalculationArguments::marks},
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

struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption helpAll = QCommandLineOption(u"help-all"_s);
    QCommandLineOption version;
    QList<CalculationOption> calculation = calculationOptions();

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
        for (const CalculationOption &o : calculation)
            parser.addOption(QCommandLineOption(o.name, o.description, o.valueName));
        for (const QtOption &o : qtOptions()) {
            QCommandLineOption option(o.names, o.description, o.valueName);
            if (!showQtOptions)
                option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

QString programName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? u"paginor"_s : Geometry::quotedValue(name);
}

// Nothing on standard output, one line on standard error.
Decision refused(const Refusal &refusal)
{
    return {false, {}, u"paginor: "_s + refusal.message + u'\n', refusal.exitStatus, {}};
}

Decision answered(const QString &text)
{
    return {false, text.toUtf8(), {}, ExitStatus::Success, {}};
}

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
    if (!p.parser.parse(arguments)) {
        const QStringList unknown = p.parser.unknownOptionNames();
        // Quoted by this code, not Qt's, so that a huge or garbled argument stays one short line.
        const QString message =
            unknown.isEmpty()
                ? p.parser.errorText()
                : QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.")
                      .arg(Geometry::quotedValue(unknown.first()));
        return usageError(program, message);
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        const QString stray = p.parser.positionalArguments().first();
        return usageError(program,
                          u"Unerwartetes Argument '%1'."_s.arg(Geometry::quotedValue(stray)));
    }
    if (p.parser.isSet(p.helpAll))
        return answered(Parser(true).parser.helpText() + kExamples);
    if (p.parser.isSet(p.help))
        return answered(p.parser.helpText() + kExamples);
    if (p.parser.isSet(p.version))
        return answered(QCoreApplication::applicationName() + u' ' +
                        QCoreApplication::applicationVersion() + u'\n');

    for (const CalculationOption &o : p.calculation) {
        if (o.flag) {
            reading.given.*o.flag = p.parser.isSet(o.name);
            reading.calculating = reading.calculating || reading.given.*o.flag;
            continue;
        }
        const QStringList values = p.parser.values(o.name);
        if (values.size() > 1)
            return refused(
                {u"Die Option --%1 steht mehrfach da."_s.arg(o.name), ExitStatus::Usage});
        if (!values.isEmpty()) {
            reading.given.*o.argument = values.first();
            reading.calculating = true;
        }
    }
    return std::nullopt;
}

} // namespace

Decision delivered(const QByteArray &bytes, const std::optional<QString> &outputFile)
{
    if (!outputFile)
        return {false, bytes, {}, ExitStatus::Success, {}};
    // A file is replaced only once all of it is written; a device or pipe is written through.
    try {
        Formats::replaceFile(*outputFile, [&bytes](QIODevice &file) { file.write(bytes); });
    } catch (const Formats::WriteFailure &failure) {
        return failed(incompleteOutput(failure.errorNumber()));
    } catch (const Geometry::Failure &failure) {
        // The window names a file whole, as it was chosen; a line on a terminal quotes it.
        QString message = failure.message();
        const QString quoted = Geometry::quotedValue(*outputFile);
        if (quoted != *outputFile)
            message.replace(*outputFile, quoted);
        return failed(Geometry::withFullStop(message));
    }
    return {};
}

Decision failed(const QString &message)
{
    return refused({message, ExitStatus::Failure});
}

Decision failedWithCurrentException()
{
    try {
        throw;
    } catch (const Geometry::Failure &failure) {
        return failed(Geometry::withFullStop(failure.message()));
    } catch (const std::bad_alloc &) {
        return failed(Geometry::withFullStop(Geometry::outOfMemoryMessage()));
    } catch (...) {
        return failed(Geometry::withFullStop(Geometry::unknownFailureMessage()));
    }
}

int endWithCurrentException() noexcept
{
    try {
        return deliver(failedWithCurrentException());
    } catch (...) {
        // Not even the message could be made; the status still tells.
        return int(ExitStatus::Failure);
    }
}

QStringList argumentsOf(const CalculationArguments &arguments)
{
    QStringList line;
    for (const CalculationOption &o : calculationOptions()) {
        if (o.flag && arguments.*o.flag)
            line.append(u"--"_s + o.name);
        if (o.argument && arguments.*o.argument)
            line.append({u"--"_s + o.name, *(arguments.*o.argument)});
    }
    return line;
}

QString optionName(std::optional<QString> CalculationArguments::*argument)
{
    for (const CalculationOption &o : calculationOptions())
        if (o.argument == argument)
            return u"--"_s + o.name;
    return {};
}

QString optionName(bool CalculationArguments::*flag)
{
    for (const CalculationOption &o : calculationOptions())
        if (o.flag == flag)
            return u"--"_s + o.name;
    return {};
}

Reading read(const QStringList &arguments)
{
    Reading reading{.arguments = arguments};
    reading.answer = readInto(arguments, reading).has_value();
    return reading;
}

Decision decide(const Reading &reading, bool outputIsTerminal)
{
    if (reading.answer) {
        // Read again for its text, now that the translators are in place.
        Reading again{.arguments = reading.arguments};
        return *readInto(reading.arguments, again);
    }
    if (!reading.calculating)
        return {true, {}, {}, ExitStatus::Success, {}};
    try {
        const PreparedCalculation prepared = prepareCalculation(reading.given);
        const Formats::Format &format = *prepared.format;
        if (format.has(Formats::Binary) && !reading.given.output && outputIsTerminal)
            return refused(
                {u"%1 ist kein Text für das Terminal: --output DATEI schreibt es in eine "
                 u"Datei."_s.arg(format.nameText().toUpper()),
                 ExitStatus::Usage});
        if (format.needsGui()) {
            Decision d;
            d.guiOutput = GuiOutput{format.nameText(), prepared.calculation, prepared.options,
                                    reading.given.output, format.guiWriter};
            return d;
        }
        return delivered(written(prepared), reading.given.output);
    } catch (const Refusal &refusal) {
        return refused(refusal);
    } catch (...) {
        return failedWithCurrentException();
    }
}

} // namespace CommandLine
