#include "CalculationOptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "CommandLine.h"
#include "Construction.h"
#include "DivCalculation.h"
#include "DivConstruction.h"
#include "DrawingModule.h"
#include "Failure.h"
#include "Format.h"
#include "Length.h"
#include "LineGrid.h"
#include "MillimetreText.h"
#include "Modules.h"
#include "PageCalculation.h"
#include "PageDrawing.h"
#include "Options.h"
#include "PageProportion.h"
#include "RunningLines.h"

#include <algorithm>
#include <optional>

#include <sys/stat.h>

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

[[noreturn]] void refuse(const QString &message, ExitStatus exitStatus = ExitStatus::Usage)
{
    throw Refusal{message, exitStatus};
}

// A refusal of what the option was given.
[[noreturn]] void refuse(std::optional<QString> CalculationArguments::*argument,
                         const QString &message, ExitStatus exitStatus = ExitStatus::Usage)
{
    throw Refusal{message, exitStatus, &optionOf(argument)};
}

[[noreturn]] void refuse(bool CalculationArguments::*flag, const QString &message)
{
    throw Refusal{message, ExitStatus::Usage, &optionOf(flag)};
}

[[noreturn]] void refuse(const Option &o, const QString &message)
{
    throw Refusal{message, ExitStatus::Usage, &o};
}

using A = CalculationArguments;

// Refused where the size is read and again where the format is known: with --font, text and
// json count characters at a size without a grid.
const QString kFontSizeNeedsLeading = u"Zu --font-size gehört --leading."_s;

QStringList namesOf(ProportionKind kind)
{
    QStringList names;
    for (const PageProportion &row : PageProportionList())
        if (row.kind == kind)
            names.append(QString::fromUtf16(row.name));
    return names;
}

bool asksFor(const std::optional<QString> &given, const char16_t *word)
{
    return given && given->compare(QStringView(word), Qt::CaseInsensitive) == 0;
}

bool asksForAll(const CalculationArguments &a)
{
    return asksFor(a.construction, optionOf(&A::construction).switchValue);
}

// The word that has the DIV chosen from the body font, as typearea's DIV=calc chooses it.
bool asksForCalc(const CalculationArguments &a)
{
    return asksFor(a.div, optionOf(&A::div).word);
}

// A count within its option's limits: ASCII digits only, however many zeros lead them.
int countIn(const Option &o, const QString &text)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    QStringView significant = text;
    while (significant.size() > 1 && significant.front() == u'0')
        significant = significant.sliced(1);
    // Nine digits still fit an int; no option's limit comes near.
    const int count =
        digits.match(text).hasMatch() && significant.size() <= 9 ? significant.toInt() : 0;
    if (count < o.smallest || count > o.largest)
        refuse(o, u"Falsche Eingabe in %1: '%2' ist keine ganze Zahl von %3 bis %4."_s
                      .arg(o.dashed(), quotedValue(text))
                      .arg(o.smallest)
                      .arg(o.largest));
    return count;
}

// Every length option is read here: with a unit (mm, cm, in, pt, texpt, in either case) or, where
// a bare number is millimetres, as scripts and people write one: with a decimal point or a
// decimal comma, whatever the locale, and otherwise as the window's fields take it.
long double readLength(const Option &o, const QString &text)
{
    if (o.unitless == Unitless::Millimetres && !hasUnit(text)) {
        try {
            return parseNumber(text);
        } catch (const ConversionError &) {
            refuse(o, u"Falsche Eingabe in %1: %2"_s.arg(
                          o.dashed(), withFullStop(ConversionError(quotedValue(text)).message())));
        }
    }
    try {
        return parseLength(text);
    } catch (const LengthError &e) {
        refuse(o, u"Falsche Eingabe in %1: %2"_s.arg(o.dashed(), withFullStop(e.message())));
    }
}

long double readLength(std::optional<QString> A::*option, const QString &text)
{
    return readLength(optionOf(option), text);
}

// A grid length as large as every output can write: below the hundredth of a millimetre the
// results round to, some would write it as zero. The default font size, the leading / 1.2,
// still rounds to a hundredth.
void requireWritable(std::optional<QString> A::*option, const QString &text,
                     long double millimetres)
{
    if (millimetres < kSmallestGridLength)
        refuse(option, u"Falsche Eingabe in %1: '%2' ist kleiner als %3 mm."_s.arg(
                           optionOf(option).dashed(), quotedValue(text),
                           millimetreText(kSmallestGridLength)));
}

// The line grid's lengths, each with its unit; the font size defaults to the leading / 1.2.
std::optional<LineGrid> lineGrid(const CalculationArguments &a)
{
    if (!a.leading)
        return std::nullopt;
    LineGrid grid;
    grid.leading = readLength(&A::leading, *a.leading);
    grid.fontSize =
        a.fontSize ? readLength(&A::fontSize, *a.fontSize) : defaultFontSize(grid.leading);
    return grid;
}

// A given side as the window's field would hold it: a bare number as typed, with the locale's
// separator; a length with a unit in millimetres, as exact as the field's digits allow.
QString givenSide(const QString &text)
{
    const QChar separator = localeDecimalSeparator();
    if (hasUnit(text))
        return lengthAsMillimetreText(text, separator);
    QString typed = text;
    return typed.replace(u'.', separator).replace(u',', separator);
}

// --head and --foot: with a line grid a bare number is a whole number of leadings, so the line
// stands on the grid's continuation.
bool inLines(const A &a, const QString &text)
{
    return a.leading && !hasUnit(text);
}

// The value an option was given, by what its row says it is. The checks of options together
// that come first have been made.
void checkValue(const Option &o, const A &a, const Formats::Format *format)
{
    if (o.flag) {
        if (a.*o.flag && !o.takenBy(*format))
            refuse(o, o.takers
                          ? u"%1 gilt nur für %2: %3."_s.arg(
                                o.dashed(), QString::fromUtf16(o.takers),
                                Formats::formatNames(o.traits).join(u" und "_s))
                          : u"%1 gilt nur für --format %2."_s.arg(
                                o.dashed(), alternatives(Formats::formatNamesWithAnyOf(o.traits))));
        return;
    }
    const std::optional<QString> &given = a.*o.argument;
    if (!given)
        return;
    const QString &text = *given;
    switch (o.kind) {
    case ValueKind::Length:
        if (o.side && text.isEmpty())
            refuse(withFullStop(sidesMissingMessage()));
        if (o.checked == CheckStep::Grid && !a.leading)
            return; // a size that only measures the font, checked as it is measured
        if (readLength(o, text) < 0 && o.article)
            refuse(o, u"%1 %2 darf nicht negativ sein."_s.arg(QString::fromUtf16(o.article),
                                                              o.termText()));
        return;
    case ValueKind::LinesOrLength: {
        const long double value = readLength(o, text);
        if (inLines(a, text) &&
            (value != static_cast<long double>(static_cast<qint64>(value)) || value > 10000))
            refuse(o, u"Falsche Eingabe in %1: '%2' ist keine ganze Zahl von Zeilen; eine Länge "
                      u"braucht ihre Einheit."_s.arg(o.dashed(), quotedValue(text)));
        return;
    }
    case ValueKind::Count:
        if (!asksFor(given, o.word))
            countIn(o, text);
        return;
    case ValueKind::Word:
        if (o.known && !o.known(text))
            refuse(o, u"Unbekannter Wert für %1: '%2' (möglich: %3)."_s.arg(
                          o.dashed(), quotedValue(text), o.choices().join(u", "_s)));
        // The one free word is a family's name.
        if (!o.known && text.trimmed().isEmpty())
            refuse(o, u"Zu %1 gehört der Name einer Schriftfamilie."_s.arg(o.dashed()));
        return;
    case ValueKind::File:
    case ValueKind::Switch:
        return;
    }
}

// A check of options together, made at its step before the values checked there.
struct Rule
{
    CheckStep step;
    void (*check)(const A &, const Formats::Format &);
};

const Rule kRules[] = {
    {CheckStep::Switches,
     [](const A &a, const Formats::Format &format) {
         if (asksForAll(a) && !format.writeSideBySide)
             refuse(&A::construction, u"--construction all gibt es nur mit --format %1."_s.arg(
                                          alternatives(Formats::sideBySideFormatNames())));
     }},
    {CheckStep::Construction,
     [](const A &a, const Formats::Format &) {
         // Side by side, the DIV chosen from the font stands among the others.
         if (a.div && a.construction && !(asksForAll(a) && asksForCalc(a)))
             refuse(&A::div, u"--div und --construction schließen einander aus."_s);
     }},
    {CheckStep::Div,
     [](const A &a, const Formats::Format &) {
         // The font's measure is the grid's font size: the leading alone gives it.
         if (asksForCalc(a) && !a.font)
             refuse(&A::div, u"Zu --div calc gehört --font."_s);
         if (asksForCalc(a) && !a.leading)
             refuse(&A::div, u"Zu --div calc gehört --leading."_s);
     }},
    {CheckStep::Page,
     [](const A &a, const Formats::Format &) {
         if (a.page && a.ratio)
             refuse(&A::page, u"--page und --ratio schließen einander aus."_s);
         if (a.landscape && !a.page)
             refuse(&A::landscape, u"--landscape gilt nur mit --page."_s);
         if (a.page && (a.width || a.height))
             refuse(&A::page,
                    u"--page legt beide Seiten fest; --width und --height passen nicht dazu."_s);
     }},
    {CheckStep::Ratio,
     [](const A &a, const Formats::Format &) {
         if (a.ratio && bool(a.width) == bool(a.height))
             refuse(&A::ratio, u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
     }},
    {CheckStep::Sides,
     [](const A &a, const Formats::Format &) {
         if (!a.page && !a.ratio && (!a.width || !a.height))
             refuse(withFullStop(sidesMissingMessage()));
     }},
    {CheckStep::Grid,
     [](const A &a, const Formats::Format &) {
         // With --font alone the size only measures the font; the format decides.
         if (!a.leading && a.fontSize && !a.font)
             refuse(&A::fontSize, kFontSizeNeedsLeading);
     }},
    {CheckStep::GridLimits,
     [](const A &a, const Formats::Format &) {
         const std::optional<LineGrid> grid = lineGrid(a);
         if (!grid)
             return;
         try {
             requirePositive(*grid);
         } catch (const LineGridError &e) {
             refuse(withFullStop(e.message()));
         }
         requireWritable(&A::leading, *a.leading, grid->leading);
         if (a.fontSize)
             requireWritable(&A::fontSize, *a.fontSize, grid->fontSize);
     }},
    {CheckStep::LinesOnGrid,
     [](const A &a, const Formats::Format &format) {
         const std::optional<LineGrid> grid = lineGrid(a);
         if (format.has(Formats::LinesOnGrid) && grid && grid->fontSize > grid->leading)
             refuse(&A::fontSize,
                    u"Für --format %1 darf --font-size nicht größer sein als --leading: jede "
                    u"Zeile rückte sonst auf die übernächste Grundlinie."_s.arg(format.nameText()));
     }},
    {CheckStep::Taken,
     [](const A &a, const Formats::Format &format) {
         for (const Option &o : options())
             // --div calc measures the font whatever the format.
             if (o.argument && (a.*o.argument) && !o.takenBy(format) &&
                 !(o.argument == &A::font && asksForCalc(a)))
                 refuse(o, u"%1 gilt nur für --format %2."_s.arg(
                               o.dashed(), alternatives(Formats::formatNamesWithAnyOf(o.traits))));
     }},
    {CheckStep::FontNeeds,
     [](const A &a, const Formats::Format &format) {
         // A format that only counts the characters per line needs the font's size; a size
         // without a grid is only for counting.
         if (a.font && !format.has(Formats::FontFamily) && !a.leading && !a.fontSize)
             refuse(&A::font, u"Zu --font gehört für --format %1 --leading oder --font-size."_s.arg(
                                  format.nameText()));
         if (a.fontSize && !a.leading && !format.has(Formats::Characters))
             refuse(&A::fontSize, kFontSizeNeedsLeading);
     }},
};

// Every rule and every value, step by step: the first fault met is the one refused. The format
// is checked first, and only then is there one to check against.
void checkArguments(const A &a, const Formats::Format *format)
{
    for (auto step = CheckStep::Format; step != CheckStep::Unchecked;
         step = CheckStep(int(step) + 1)) {
        for (const Rule &rule : kRules)
            if (rule.step == step)
                rule.check(a, *format);
        for (const Option &o : options())
            if (o.checked == step)
                checkValue(o, a, format);
    }
}

// The page the checked arguments ask for.
PageRequest pageRequest(const CalculationArguments &a)
{
    PageRequest r;
    if (a.construction && !asksForAll(a))
        r.construction = constructionNamed(*a.construction)->construction;
    if (a.div && !asksForCalc(a))
        r.div = countIn(optionOf(&A::div), *a.div);
    if (a.page) {
        const NamedPage page = *pageNamed(*a.page);
        // Turned, the page is no row of the window's list: its sides stand as given.
        r.proportionRow = a.landscape ? kFreeProportionRow : page.proportionRow;
        r.width = a.landscape ? page.sides.height : page.sides.width;
        r.height = a.landscape ? page.sides.width : page.sides.height;
    } else {
        if (a.ratio)
            r.proportionRow = *proportionNamed(*a.ratio, ProportionKind::Ratio);
        r.width = a.width ? givenSide(*a.width) : QString();
        r.height = a.height ? givenSide(*a.height) : QString();
    }
    r.binding = a.binding ? readLength(&A::binding, *a.binding) : 0;
    r.grid = lineGrid(a);
    return r;
}

// --head or --foot, where given: in lines of the grid, or a length.
std::optional<long double> runningLine(std::optional<QString> A::*option, const A &a,
                                       const std::optional<LineGrid> &grid)
{
    const std::optional<QString> &text = a.*option;
    if (!text)
        return std::nullopt;
    const long double value = readLength(option, *text);
    return inLines(a, *text) ? value * grid->leading : value;
}

// The proof sets no more than a spread of it; a larger file, or a pipe that never ends, is
// refused once this much is read.
constexpr qint64 kLongestTextMebibytes = 16;

// The proof's own text: a file of UTF-8.
QString textOfFile(const QString &fileName)
{
    const QString name = quotedValue(fileName);
    constexpr qint64 longest = kLongestTextMebibytes * 1024 * 1024;
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        while (bytes.size() <= longest) {
            const QByteArray more = file.read(longest + 1 - bytes.size());
            if (more.isEmpty())
                break;
            bytes += more;
        }
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        refuse(u"Datei %1 kann nicht gelesen werden."_s.arg(name), ExitStatus::Failure);
    if (bytes.size() > longest)
        refuse(
            u"Datei %1 ist größer als %2 MiB."_s.arg(name, QString::number(kLongestTextMebibytes)),
            ExitStatus::Failure);
    // Stateless: a sequence cut off at the end is an error too, not a state kept for more.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        refuse(u"Datei %1 ist kein UTF-8-Text."_s.arg(name), ExitStatus::Failure);
    if (text.trimmed().isEmpty())
        refuse(u"Datei %1 enthält keinen Text."_s.arg(name), ExitStatus::Failure);
    return text;
}

// A length option by the name the formats give their lengths: "font-size" as "fontSize".
QString typedName(const Option &o)
{
    QString name = QString::fromUtf16(o.name);
    for (qsizetype dash; (dash = name.indexOf(u'-')) >= 0;)
        name.replace(dash, 2, name.at(dash + 1).toUpper());
    return name;
}

// What a message adds where the drawing module said why it failed: ": " and the reason.
QString becauseOf(const QString &why)
{
    return why.isEmpty() ? QString() : u": "_s + why;
}

// The family as fontconfig spells it, asked of the drawing module, which alone maps fontconfig:
// a run without --font does not.
QString installedFamily(const QString &family)
{
    QString why, installed;
    auto *check = drawingEntryOf<CheckFontFamily>(kCheckFontFamilySymbol, why);
    switch (check ? check(family, installed) : FontFamilyCheck::Failed) {
    case FontFamilyCheck::Installed:
        return installed;
    case FontFamilyCheck::Missing:
        refuse(&A::font,
               u"Die Schriftfamilie '%1' ist nicht installiert."_s.arg(quotedValue(family)),
               ExitStatus::Failure);
    case FontFamilyCheck::Failed:
        break;
    }
    refuse(&A::font,
           u"Ob die Schriftfamilie '%1' installiert ist, lässt sich nicht prüfen%2."_s.arg(
               quotedValue(family), becauseOf(why)),
           ExitStatus::Failure);
}

// The DIV typearea's DIV=calc would choose for the page in the body font, measured by the drawing
// module, which alone maps the font.
int divOfFont(const PageRequest &request, const QString &family)
{
    QString why;
    long double lowercase = 0, uppercase = 0;
    auto *measure = drawingEntryOf<MeasureAlphabets>(kMeasureAlphabetsSymbol, why);
    if (!measure || !measure(family, request.grid->fontSize, lowercase, uppercase) ||
        !(lowercase > 0) || !(uppercase > 0))
        refuse(&A::font,
               u"Das Alphabet der Schriftfamilie '%1' lässt sich nicht messen%2."_s.arg(
                   quotedValue(family), becauseOf(why)),
               ExitStatus::Failure);
    return calculateDiv({parseMillimetre(request.width), parseMillimetre(request.height), lowercase,
                         uppercase, request.grid->leading});
}

// The characters per line of the reference text across a measure, set by the drawing module,
// which alone maps the font.
long double charactersPerLine(const QString &family, long double fontSize, long double measure)
{
    QString why;
    long double characters = 0;
    auto *set = drawingEntryOf<MeasureCharactersPerLine>(kMeasureCharactersPerLineSymbol, why);
    if (!set || !set(family, fontSize, measure, characters) || !(characters > 0))
        refuse(&A::font,
               u"Die Zeichen je Zeile in der Schriftfamilie '%1' lassen sich nicht zählen%2."_s.arg(
                   quotedValue(family), becauseOf(why)),
               ExitStatus::Failure);
    return characters;
}

// How far the family reaches above and below its baseline at the font size, measured by the
// drawing module, which alone maps the font.
std::pair<long double, long double> fontExtents(const QString &family, long double fontSize)
{
    QString why;
    long double ascent = 0, descent = 0;
    auto *measure = drawingEntryOf<MeasureFontExtents>(kMeasureFontExtentsSymbol, why);
    if (!measure || !measure(family, fontSize, ascent, descent) || !(ascent + descent > 0))
        refuse(u"Ober- und Unterlänge der Schriftfamilie '%1' lassen sich nicht messen%2."_s.arg(
                   quotedValue(family), becauseOf(why)),
               ExitStatus::Failure);
    return {ascent, descent};
}

// The family's regular faces, listed by the drawing module, which alone maps fontconfig.
Formats::Faces regularFaces(const QString &family)
{
    QString why;
    Formats::Faces faces;
    auto *list = drawingEntryOf<ListRegularFaces>(kListRegularFacesSymbol, why);
    if (!list || !list(family, faces))
        refuse(&A::font,
               u"Die Schnitte der Schriftfamilie '%1' lassen sich nicht auflisten%2."_s.arg(
                   quotedValue(family), becauseOf(why)),
               ExitStatus::Failure);
    return faces;
}

// The size the font is measured at: the grid's (--font-size, or the leading / 1.2), or
// --font-size alone; none without --font.
std::optional<long double> measuredFontSize(const CalculationArguments &a,
                                            const PageRequest &request)
{
    if (!a.font)
        return std::nullopt;
    if (request.grid)
        return request.grid->fontSize;
    if (!a.fontSize)
        return std::nullopt;
    const long double size = readLength(&A::fontSize, *a.fontSize);
    try {
        requirePositiveFontSize(size);
    } catch (const LineGridError &e) {
        refuse(&A::fontSize, withFullStop(e.message()));
    }
    requireWritable(&A::fontSize, *a.fontSize, size);
    return size;
}

// As cp refuses to copy a file onto itself: the output would take the text's place. A
// symbolic or hard link names the same file.
void requireTextIsNotOutput(const CalculationArguments &a)
{
    struct stat text, output;
    if (a.text && a.output && stat(QFile::encodeName(*a.text).constData(), &text) == 0 &&
        stat(QFile::encodeName(*a.output).constData(), &output) == 0 &&
        text.st_dev == output.st_dev && text.st_ino == output.st_ino)
        refuse(&A::text, u"--text %1 und --output %2 sind dieselbe Datei."_s.arg(
                             quotedValue(*a.text), quotedValue(*a.output)));
}

// What the format is asked for beyond the calculation, as it writes it.
Formats::FormatOptions formatOptions(const CalculationArguments &a, const PageRequest &request)
{
    Formats::FormatOptions options;
    if (a.bleed)
        options.bleed = readLength(&A::bleed, *a.bleed);
    options.runningLines.head = runningLine(&A::head, a, request.grid);
    options.runningLines.foot = runningLine(&A::foot, a, request.grid);
    if (a.font)
        options.font = *a.font;
    if (a.pages)
        options.pages = countIn(optionOf(&A::pages), *a.pages);
    if (a.page)
        options.page = pageNamed(*a.page)->name;
    options.landscape = a.landscape;
    for (const Option &o : CommandLine::options())
        if (o.kind == ValueKind::Length || o.kind == ValueKind::LinesOrLength)
            if (const std::optional<QString> &text = a.*o.argument)
                options.typedLengths.insert(typedName(o), *text);
    if (a.font)
        options.font = installedFamily(options.font);
    requireTextIsNotOutput(a);
    if (a.text)
        options.text = textOfFile(*a.text);
    return options;
}

} // namespace

QStringList ratioNames()
{
    return namesOf(ProportionKind::Ratio);
}

QStringList pageNames()
{
    return Geometry::pageNames();
}

PreparedCalculation prepareCalculation(const CalculationArguments &arguments, bool countCharacters)
{
    const Formats::Format *chosen =
        arguments.format ? Formats::formatNamed(*arguments.format) : &Formats::allFormats().front();
    checkArguments(arguments, chosen);
    const Formats::Format &format = *chosen;
    const bool sideBySide = asksForAll(arguments);
    PageRequest request = pageRequest(arguments);
    const Formats::FormatOptions options = formatOptions(arguments, request);
    try {
        if (request.height.isEmpty())
            request.height = *derivedHeight(request.proportionRow, request.width);
        if (request.width.isEmpty())
            request.width = *derivedWidth(request.proportionRow, request.height);
        if (asksForCalc(arguments))
            request.div = divOfFont(request, options.font);
        PreparedCalculation prepared{&format, {}, std::nullopt, options};
        if (asksForCalc(arguments))
            prepared.options.divFromFont = request.div;
        const std::optional<long double> bodySize = measuredFontSize(arguments, request);
        const bool countsCharacters =
            countCharacters && format.has(Formats::Characters) && bodySize;
        const auto charactersAcross = [&](const PageCalculation &c) {
            return charactersPerLine(options.font, *bodySize, c.shown.satzspiegelbreite);
        };
        prepared.options.spread = arguments.spread;
        prepared.options.marks = arguments.marks;
        prepared.options.decimalSeparator = localeDecimalSeparator();
        if (sideBySide) {
            prepared.everyConstruction = calculateEveryConstruction(request);
            // A construction whose numbers make no page is a row with the reason, as one that
            // fails; a page none can set fails as it does with one construction.
            std::optional<Formats::UnsettablePage> noPage;
            for (ConstructionResult &r : *prepared.everyConstruction)
                if (r.calculation)
                    try {
                        Formats::requireSettable(format, *r.calculation, prepared.options);
                    } catch (const Formats::UnsettablePage &failure) {
                        r = {r.request, std::nullopt, 0, failure.message()};
                        if (!noPage)
                            noPage = failure;
                    }
            if (noPage &&
                std::none_of(prepared.everyConstruction->cbegin(),
                             prepared.everyConstruction->cend(),
                             [](const ConstructionResult &r) { return r.calculation.has_value(); }))
                throw *noPage;
            if (countsCharacters)
                for (const ConstructionResult &r : *prepared.everyConstruction)
                    prepared.options.charactersPerLineOfEach.push_back(
                        r.calculation ? std::optional(charactersAcross(*r.calculation))
                                      : std::nullopt);
            return prepared;
        }
        prepared.calculation = calculatePage(request);
        // Each line by itself, so that a refusal names the one that does not fit.
        for (auto line : {&RunningLines::head, &RunningLines::foot}) {
            RunningLines alone;
            alone.*line = options.runningLines.*line;
            try {
                requireOnPage(prepared.calculation, alone);
            } catch (const RunningLineError &failure) {
                refuse(line == &RunningLines::head ? &A::head : &A::foot,
                       withFullStop(failure.message()));
            }
        }
        Formats::requireSettable(format, prepared.calculation, prepared.options);
        if (const std::optional<DrawingRequest> drawing =
                Formats::drawingRequest(format, prepared.options))
            requireDrawable(prepared.calculation, *drawing);
        if (countsCharacters)
            prepared.options.charactersPerLine = charactersAcross(prepared.calculation);
        if (format.has(Formats::FontExtents) && bodySize && prepared.calculation.lines)
            prepared.options.fontExtents = fontExtents(options.font, *bodySize);
        if (format.has(Formats::FaceNames) && arguments.font)
            prepared.options.faces = regularFaces(options.font);
        return prepared;
    } catch (const BindingTooWide &failure) {
        refuse(&A::binding, failure.message());
    } catch (const LineGridError &failure) {
        refuse(withFullStop(failure.message()));
    } catch (const RunningLineError &failure) {
        refuse(withFullStop(failure.message()));
    } catch (const Formats::UnsettablePage &failure) {
        refuse(failure.message(), ExitStatus::Failure);
    } catch (const UndrawablePage &failure) {
        refuse(withFullStop(failure.message()), ExitStatus::Failure);
    } catch (const ArithmeticFailure &failure) {
        refuse(withFullStop(failure.message()), ExitStatus::Failure);
    }
}

QByteArray written(const PreparedCalculation &prepared)
{
    if (prepared.everyConstruction)
        return prepared.format->writeSideBySide(*prepared.everyConstruction, prepared.options);
    return prepared.format->write(prepared.calculation, prepared.options);
}

QByteArray drawn(const char *writer, const QString &formatName, const PageCalculation &calculation,
                 const Formats::FormatOptions &options)
{
    QString why;
    auto *write = drawingEntryOf<WriteWithGui>(writer, why);
    if (!write)
        refuse(u"%1 kann nicht geschrieben werden: %2"_s.arg(formatName.toUpper(), why),
               ExitStatus::Failure);
    why.clear();
    QByteArray bytes = write(calculation, options, why);
    if (bytes.isEmpty())
        refuse(why.isEmpty() ? u"%1 kann nicht gezeichnet werden."_s.arg(formatName.toUpper())
                             : why,
               ExitStatus::Failure);
    return bytes;
}

QByteArray writtenOrDrawn(const PreparedCalculation &prepared)
{
    const Formats::Format &format = *prepared.format;
    if (format.needsGui())
        return drawn(format.guiWriter, format.nameText(), prepared.calculation, prepared.options);
    return written(prepared);
}

QByteArray calculationOutput(const CalculationArguments &arguments)
{
    return written(prepareCalculation(arguments));
}

} // namespace CommandLine
