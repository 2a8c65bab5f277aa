/*
 * Holds one table with a row for each command line option, naming the CalculationArguments member
 * that stores its value, its kind, its limits or known words and its help text. The rest of the
 * command line reaches the table through options(), to register the options with the parser, to
 * fill the arguments and to write them back as a command line, so the order of the rows shows in
 * the help and in that line. optionOf() goes the other way, from a member to its row. Help texts
 * are functions given their own row and run only when the help is built, so that names and limits
 * are read from the data and not typed twice.
 */
#include "Options.h"

#include "Construction.h"
#include "DivConstruction.h"
#include "Length.h"
#include "PageCalculation.h"
#include "PageDrawing.h"
#include "PageProportion.h"
#include "Terms.h"

using namespace Qt::StringLiterals;
using namespace Geometry;

namespace CommandLine {

namespace {

using A = CalculationArguments;

// Names the formats that have at least one of the row's traits, so a format that gains the trait
// appears in the help by itself.
QString takers(const Option &o)
{
    return Formats::formatNamesWithAnyOf(o.traits).join(u", "_s);
}

// "text (Vorgabe), json, … oder css", the first being the default.
QString formatChoices(const Option &)
{
    // A copy that may be changed; it must not be empty, as the mark goes on the first name. For
    // text, json and css the result is "text (Vorgabe), json oder css".
    QStringList names = Formats::formatNames();
    names.first() += u" (Vorgabe)"_s;
    return alternatives(names);
}

// The construction's word for every construction side by side.
constexpr char16_t kEveryConstruction[] = u"all";

// Each row sets either `argument` with a valueName or `flag` without one; the parser and the
// reading tell values from switches by that. Each member of CalculationArguments needs a row here,
// or optionOf() has nothing to return for it. The initialisers must keep the order in which Option
// declares its members, as C++ demands of designated ones. A description is required, since the
// parser calls it for every row.
const Option kOptions[] = {
    {.name = u"width",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .argument = &A::width,
     .description = [](const Option &) -> QString {
         return u"Seitenbreite in Millimetern, mit Dezimalpunkt oder -komma, oder mit Einheit "
                u"wie --leading"_s;
     },
     .checked = CheckStep::Sides,
     .side = true},
    {.name = u"height",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .argument = &A::height,
     .description = [](const Option &) -> QString { return u"Seitenhöhe, ebenso"_s; },
     .checked = CheckStep::Sides,
     .side = true},
    {.name = u"ratio",
     .valueName = u"Verhältnis",
     .kind = ValueKind::Word,
     .argument = &A::ratio,
     .description = [](const Option &) -> QString {
         // Listed by the same function that serves as this row's choices, so help and choices
         // cannot drift apart.
         return u"leitet die fehlende Seite aus der gegebenen ab: "_s + ratioNames().join(u", "_s);
     },
     .checked = CheckStep::Ratio,
     .known =
         [](QStringView name) { return proportionNamed(name, ProportionKind::Ratio).has_value(); },
     .choices = ratioNames},
    {.name = u"page",
     .valueName = u"Format",
     .kind = ValueKind::Word,
     .argument = &A::page,
     .description = [](const Option &) -> QString {
         return u"ein A- oder B-Format nach ISO 216: "_s + pageNames().join(u", "_s);
     },
     .checked = CheckStep::Page,
     .known = [](QStringView name) { return pageNamed(name).has_value(); },
     .choices = pageNames},
    {.name = u"landscape",
     .kind = ValueKind::Switch,
     .flag = &A::landscape,
     .description = [](const Option &) -> QString {
         return u"dreht das Format von --page ins Querformat: Breite und Höhe getauscht"_s;
     },
     .checked = CheckStep::Switches},
    {.name = u"construction",
     .valueName = u"Name",
     .kind = ValueKind::Word,
     .term = u"Alle Konstruktionen nebeneinander",
     .argument = &A::construction,
     .description = [](const Option &) -> QString {
         // The range shows the first and the last entry of kSideBySideDivs, so it reads right only
         // while that array is in ascending order.
         return u"paginor (Vorgabe), a, b oder all: alle drei und DIV %1 bis %2 nebeneinander, "
                u"mit --div calc auch der aus der Schrift berechnete DIV"_s.arg(
                    QString::number(std::begin(kSideBySideDivs)[0]),
                    QString::number(std::end(kSideBySideDivs)[-1]));
     },
     .field = 12,
     .switchValue = kEveryConstruction,
     .checked = CheckStep::Construction,
     .known =
         [](QStringView name) {
             // "all" is no construction of its own, so constructionNamed() is not relied on for
             // it; it is compared here without regard to case, and "ALL" is taken too.
             return constructionNamed(name) ||
                    name.compare(kEveryConstruction, Qt::CaseInsensitive) == 0;
         },
     .choices =
         []() {
             // The constructions in the order of their own table, then "all" at the end.
             QStringList names;
             for (const ConstructionName &c : constructionNames())
                 names.append(QString::fromUtf16(c.name));
             return names << QString::fromUtf16(kEveryConstruction);
         }},
    {.name = u"div",
     .valueName = u"N",
     .kind = ValueKind::Count,
     .term = u"DIV",
     .argument = &A::div,
     .description = [](const Option &o) -> QString {
         // The limits come from the row passed in. They stand further down in the initialiser, but
         // the function runs only once the table is complete. The word "calc" is the one value
         // outside the number range.
         return u"statt einer Konstruktion die DIV-Teilung von KOMA-Script: Breite und Höhe in "
                u"N Streifen geteilt, N von %1 bis %2; calc wählt N wie DIV=calc von typearea "
                u"aus den Breiten der Alphabete in Klein- und Großbuchstaben in --font bei "
                u"--font-size und dem Zeilenabstand --leading"_s.arg(QString::number(o.smallest),
                                                                     QString::number(o.largest));
     },
     .smallest = kSmallestDiv,
     .largest = kLargestDiv,
     .field = 8,
     .checked = CheckStep::Div,
     .word = u"calc"},
    {.name = u"binding",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .term = Terms::kBinding,
     .dialogUnit = u"mm",
     .argument = &A::binding,
     .description = [](const Option &o) -> QString {
         // The binding is taken off before the construction and added to the inner margin
         // afterwards: a 170 mm page with 8 mm binding is constructed on 162 mm, and its inner
         // margin then grows by 8 mm.
         return o.termText() +
                u", Länge wie bei --width: geht vor der Konstruktion von der Breite ab und "
                u"kommt danach zum inneren Rand hinzu (Vorgabe 0)"_s;
     },
     .field = 4,
     .checked = CheckStep::Binding,
     .article = u"Die"},
    {.name = u"leading",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .unitless = Unitless::Refused,
     .term = Terms::kLeading,
     .dialogUnit = u"pt",
     .argument = &A::leading,
     .description = [](const Option &o) -> QString {
         // The units are spelled out because a bare number is refused for this row: "12pt" names a
         // leading, "12" does not.
         return o.termText() + u" mit Einheit ("_s + lengthUnitNames().join(u", "_s) +
                u"; pt = 1/72 in, texpt = 1/72,27 in, der Punkt von LaTeX, 0,4 % größer): der "
                u"Satzspiegel fasst dann ganze Zeilen"_s;
     },
     .field = 1,
     .checked = CheckStep::Grid},
    {.name = u"font-size",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .unitless = Unitless::Refused,
     .term = Terms::kFontSize,
     .dialogUnit = u"pt",
     .argument = &A::fontSize,
     .description = [](const Option &o) -> QString {
         // By the default stated here, a leading of 12pt without a font size gives 12 ÷ 1.2 =
         // 10pt, the distance of the first baseline from the top of the type area. A bare number
         // is refused, as for the leading.
         return o.termText() +
                u", so weit liegt die erste Grundlinie unter der Oberkante des Satzspiegels "
                u"(Vorgabe: Zeilenabstand ÷ 1,2); ohne --leading nur die Größe, in der text "
                u"und json die Zeichen je Zeile von --font zählen; wer die Größen von LaTeX "
                u"meint (10pt, 11pt), schreibt texpt"_s;
     },
     .field = 2,
     .checked = CheckStep::Grid},
    {.name = u"bleed",
     .valueName = u"Länge",
     .kind = ValueKind::Length,
     .term = Terms::kBleed,
     .dialogUnit = u"mm",
     .traits = Formats::Bleed,
     .argument = &A::bleed,
     .description = [](const Option &o) -> QString {
         return o.termText() + u" rings um die Seite, Länge wie bei --width, nur für --format "_s +
                takers(o) + u" (Vorgabe 0)"_s;
     },
     .field = 5,
     .checked = CheckStep::FormatValues,
     .article = u"Der"},
    {.name = u"head",
     .valueName = u"Länge",
     .kind = ValueKind::LinesOrLength,
     .term = Terms::kHead,
     .dialogUnit = u"mm",
     .traits = Formats::RunningHeads,
     .argument = &A::head,
     .description = [](const Option &o) -> QString {
         // The row's kind allows both readings of a number: beside a leading of 12pt, "--head 2"
         // means two lines, that is 24pt between the baselines, while "--head 2mm" stays a length.
         return o.termText() +
                u": seine Grundlinie so weit über der ersten des Satzspiegels; mit --leading "
                u"ist eine Zahl ohne Einheit eine Zahl von Zeilen ("_s +
                takers(o) + u')';
     },
     .field = 6,
     .checked = CheckStep::FormatValues},
    {.name = u"foot",
     .valueName = u"Länge",
     .kind = ValueKind::LinesOrLength,
     .term = Terms::kFoot,
     .dialogUnit = u"mm",
     .traits = Formats::RunningHeads,
     .argument = &A::foot,
     .description = [](const Option &o) -> QString {
         // Counted like the head, but downwards from the last baseline: "--foot 3" beside a
         // leading of 13pt is 39pt.
         return o.termText() +
                u": ihre Grundlinie so weit unter der letzten des Satzspiegels, mittig unter "
                u"ihm; mit --leading ist eine Zahl ohne Einheit eine Zahl von Zeilen ("_s +
                takers(o) + u')';
     },
     .field = 7,
     .checked = CheckStep::FormatValues},
    {.name = u"font",
     .valueName = u"Familie",
     .kind = ValueKind::Word,
     .term = Terms::kFont,
     .traits = Formats::kTakesFont,
     .argument = &A::font,
     .description = [](const Option &) -> QString {
         // Asks for the two groups of formats separately instead of using takers(), because the
         // family does different work in each: one group sets its text in it, the other only
         // counts characters. The second list is joined with "und" alone, which reads well for two
         // names but not for more.
         return u"Schriftfamilie des Textes, wie fontconfig sie nennt: --format "_s +
                Formats::formatNames(Formats::FontFamily).join(u", "_s) +
                u" setzen den Text in ihr; mit --leading zählen "_s +
                Formats::formatNames(Formats::Characters).join(u" und "_s) +
                u" die Zeichen je Zeile des Satzspiegels in ihr; auch für --div calc"_s;
     },
     .field = 3,
     .checked = CheckStep::FormatValues},
    {.name = u"pages",
     .valueName = u"N",
     .kind = ValueKind::Count,
     .term = Terms::kPages,
     .traits = Formats::PageCount,
     .argument = &A::pages,
     .description = [](const Option &o) -> QString {
         // The default of 2 is written out in this text, not read from the row, so a change of the
         // default has to be made here as well.
         return u"so viele Seiten mit verketteten Textrahmen (nur für --format "_s + takers(o) +
                u"; Vorgabe 2)"_s;
     },
     .smallest = 1,
     .largest = 9999,
     .field = 9,
     .checked = CheckStep::FormatValues},
    {.name = u"text",
     .valueName = u"Datei",
     .kind = ValueKind::File,
     .traits = Formats::ProofText,
     .argument = &A::text,
     .description = [](const Option &o) -> QString {
         // This row names no check step, and neither does the one for --output: both hold file
         // names, for which there is no list of known words or range of numbers to compare with.
         return u"eigener Text für --format "_s + takers(o) +
                u" statt des eingebauten: UTF-8, Absätze durch Leerzeilen getrennt"_s;
     }},
    {.name = u"format",
     .valueName = u"Ausgabe",
     .kind = ValueKind::Word,
     .argument = &A::format,
     .description = formatChoices,
     .checked = CheckStep::Format,
     .known = [](QStringView name) { return Formats::formatNamed(name) != nullptr; },
     .choices = []() { return Formats::formatNames(); }},
    {.name = u"output",
     .valueName = u"Datei",
     .kind = ValueKind::File,
     .argument = &A::output,
     .description = [](const Option &) -> QString {
         // The promise matches writeOutput(), which hands the bytes to Formats::replaceFile().
         return u"schreibt in diese Datei statt auf die Standardausgabe; sie wird erst "
                u"ersetzt, wenn alles geschrieben ist"_s;
     }},
    {.name = u"spread",
     .kind = ValueKind::Switch,
     .term = u"Doppelseite",
     .traits = Formats::Drawing,
     .flag = &A::spread,
     .description = [](const Option &o) -> QString {
         // The list in brackets comes from the function takers(); the member `takers` set below is
         // a separate, fixed wording.
         return u"zeichnet die Doppelseite, die linke Seite gespiegelt ("_s + takers(o) + u')';
     },
     .field = 10,
     .checked = CheckStep::Switches,
     .takers = u"die Zeichnungen"},
    {.name = u"marks",
     .kind = ValueKind::Switch,
     .term = u"Schnittmarken",
     .traits = Formats::Marks,
     .flag = &A::marks,
     .description = [](const Option &o) -> QString {
         // The first arg() fills in the formats and the second the margin's width, so the order of
         // the two calls has to follow the numbering of the placeholders.
         return u"Schnittmarken um die Seite (%1): die Zeichnungen legen dafür einen Rand von "
                u"%2 mm um sie"_s.arg(takers(o))
                    .arg(kSlug);
     },
     .field = 11,
     .checked = CheckStep::Switches},
};

} // namespace

// The span views a table that lives as long as the program, so a pointer to a row, such as the one
// a Refusal carries, stays valid after the call.
std::span<const Option> options()
{
    return kOptions;
}

// Finds the row by the member it fills, not by the option's name, so a mistyped member fails to
// compile. Rows of switches leave `argument` null and never match a real member.
const Option &optionOf(std::optional<QString> CalculationArguments::*argument)
{
    for (const Option &o : kOptions)
        if (o.argument == argument)
            return o;
    // Reaching this is undefined behaviour, not an error that is reported: a member of
    // CalculationArguments added without its row must not be looked up.
    Q_UNREACHABLE();
}

// The same search among the switches; the type of the member pointer picks the overload.
const Option &optionOf(bool CalculationArguments::*flag)
{
    for (const Option &o : kOptions)
        if (o.flag == flag)
            return o;
    Q_UNREACHABLE();
}

QString alternatives(QStringList names)
{
    // Taken from the function's own copy, so the caller's list keeps its last name. The list must
    // hold at least one name, as takeLast() requires: "a" stays "a", two names become "a oder b",
    // three "a, b oder c".
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(u", "_s) + u" oder "_s + last;
}

} // namespace CommandLine
