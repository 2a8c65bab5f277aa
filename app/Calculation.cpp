/*
 * Turns the option texts of a command line into a finished page calculation, or throws a Refusal
 * carrying a message and an exit status. calculate() resolves names to enum values and row
 * indices, rejects options that do not fit together, and brings both page sides into text with the
 * locale's separator. Only then are numbers parsed from those texts, so a derived side enters the
 * construction as rounded in its text. The lookup and reading helpers end in refuse() instead of
 * returning an error, so calculate() uses their results unchecked.
 */
#include "Calculation.h"

#include <QRegularExpression>

#include "CheckedReal.h"
#include "CommandLine.h"
#include "Failure.h"
#include "MillimetreText.h"
#include "PageProportion.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// Being noreturn lets the lookups below end in a call to it without returning a value after it.
[[noreturn]] void refuse(const QString &message, int exitStatus = Usage)
{
    throw Refusal{message, exitStatus};
}

const QString kSidesMissing = u"Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben."_s;

// The whole-number rows by their labels ("2 (Breite) zu 3 (Höhe)" is 2:3, the square root
// of 2 written sqrt2), the named rows by a word of their own.
QString ratioNameOf(int row)
{
    // Group 1 is the width and group 2 the height; "1 (Breite) zu QWurzel 2 (Höhe)" gives 1:sqrt2.
    // Being static, the pattern is built once, although every name comparison comes through here.
    static const QRegularExpression ratio(u"^(\\d+) \\(Breite\\) zu (\\d+|QWurzel 2) \\(Höhe\\)$"_s);
    const QString label = LabelOf(row);
    if (const QRegularExpressionMatch m = ratio.match(label); m.hasMatch())
        return m.captured(1) + u':' + m.captured(2).replace(u"QWurzel "_s, u"sqrt"_s);
    if (row == kGoldenSectionRow)
        return u"golden"_s;
    if (label == u"ZBR (FOLA)"_s)
        return u"zbr"_s;
    // Any other ratio row is named by its whole label in lower case, so a new row whose label
    // misses the pattern gets its option name this way.
    return label.toLower(); // dorisch, ionisch
}

QString nameOf(const PageProportion &row)
{
    return row.kind == ProportionKind::Ratio ? ratioNameOf(row.index) : LabelOf(row.index);
}

QStringList namesOf(ProportionKind kind)
{
    QStringList names;
    for (const PageProportion &row : PageProportionList())
        if (row.kind == kind)
            names.append(nameOf(row));
    return names;
}

// Compares without regard to case, and only among rows of the given kind, so a page name passed to
// --ratio is refused. The result is the row's own index, the value LabelOf() and FixedFormatOf()
// take, not its position in the list.
int rowNamed(const QString &name, ProportionKind kind, const QString &option)
{
    for (const PageProportion &row : PageProportionList())
        if (row.kind == kind && nameOf(row).compare(name, Qt::CaseInsensitive) == 0)
            return row.index;
    refuse(u"Unbekannter Wert für %1: '%2' (möglich: %3)."_s.arg(option, quotable(name),
                                                                namesOf(kind).join(u", "_s)));
}

struct ConstructionName
{
    QString name;
    Construction construction;
    QString label; // as the construction list shows it
};

const ConstructionName kConstructions[] = {
    {u"paginor"_s, Construction::Paginor, u"Paginor"_s},
    {u"a"_s, Construction::A, u"Konstruktion A"_s},
    {u"b"_s, Construction::B, u"Konstruktion B"_s},
};

// The reference points into kConstructions and stays valid for the whole run. The names in the
// message are written by hand and must follow the table.
const ConstructionName &constructionNamed(const QString &name)
{
    for (const ConstructionName &c : kConstructions)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    refuse(u"Unbekannter Wert für --construction: '%1' (möglich: paginor, a, b)."_s.arg(
        quotable(name)));
}

OutputFormat formatNamed(const QString &name)
{
    const std::pair<QString, OutputFormat> formats[] = {
        {u"text"_s, OutputFormat::Text},   {u"json"_s, OutputFormat::Json},
        {u"latex"_s, OutputFormat::Latex}, {u"typst"_s, OutputFormat::Typst},
        {u"css"_s, OutputFormat::Css},
    };
    for (const auto &[formatName, format] : formats)
        if (formatName.compare(name, Qt::CaseInsensitive) == 0)
            return format;
    // This list of names is kept by hand and has to change together with the array above.
    refuse(u"Unbekannter Wert für --format: '%1' (möglich: text, json, latex, typst, css)."_s.arg(
        quotable(name)));
}

// A length as scripts and people write it: with a decimal point or a decimal comma,
// whatever the locale, and otherwise as the window's fields take it.
long double readLength(const QString &option, const QString &text)
{
    QString normalised = text;
    normalised.replace(u',', u'.');
    try {
        return parseMillimetre(normalised, u'.');
    } catch (const ConversionError &) {
        // The message is built anew from the text as given, because the caught one quotes the
        // normalised text: "12,x" is reported with its comma, not as "12.x".
        refuse(u"Falsche Eingabe in %1: %2"_s.arg(
            option, withFullStop(ConversionError(quotable(text)).message())));
    }
}

// A given side as the window's field would hold it: typed with the locale's separator.
QString givenSide(const QString &option, const QString &text)
{
    if (text.isEmpty())
        refuse(kSidesMissing);
    // Called only for its check; the number is dropped. Bad input is refused here with the
    // option's name, before calculate() parses the same text again without a handler for
    // ConversionError.
    readLength(option, text);
    QString typed = text;
    const QChar separator = localeDecimalSeparator();
    // Both signs are replaced, so with a decimal comma in the locale "148.5" and "148,5" both
    // become "148,5", which the later parse with that separator reads.
    return typed.replace(u'.', separator).replace(u',', separator);
}

} // namespace

QStringList ratioNames()
{
    return namesOf(ProportionKind::Ratio);
}

QStringList pageNames()
{
    return namesOf(ProportionKind::FixedFormat);
}

Calculation calculate(const CalculationArguments &a)
{
    Calculation c;
    c.format = formatNamed(a.format.value_or(u"text"_s));
    const ConstructionName &construction = constructionNamed(a.construction.value_or(u"paginor"_s));
    c.construction = construction.name;

    int row = 0; // the free proportion: both sides given
    // Has to come before the branches below, which would otherwise take the page and silently
    // ignore the ratio.
    if (a.page && a.ratio)
        refuse(u"--page und --ratio schließen einander aus."_s);
    if (a.page) {
        if (a.width || a.height)
            refuse(u"--page legt beide Seiten fest; --width und --height passen nicht dazu."_s);
        row = rowNamed(*a.page, ProportionKind::FixedFormat, u"--page"_s);
        c.page = LabelOf(row);
    } else if (a.ratio) {
        // Equal flags mean that both sides or neither were given; a ratio needs exactly one to
        // derive the other from.
        if (bool(a.width) == bool(a.height))
            refuse(u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
        row = rowNamed(*a.ratio, ProportionKind::Ratio, u"--ratio"_s);
        c.ratio = ratioNameOf(row);
    } else if (!a.width || !a.height) {
        refuse(kSidesMissing);
    }

    const QChar separator = localeDecimalSeparator();
    QString widthText, heightText;
    if (const auto sides = FixedFormatOf(row)) {
        widthText = sides->width;
        heightText = sides->height;
    } else {
        // An empty text now marks the side to derive. It cannot come from the user, since
        // givenSide() refuses empty input.
        widthText = a.width ? givenSide(u"--width"_s, *a.width) : QString();
        heightText = a.height ? givenSide(u"--height"_s, *a.height) : QString();
    }
    const long double binding = a.binding ? readLength(u"--binding"_s, *a.binding) : 0;
    if (binding < 0)
        refuse(u"Die Bindekorrektur darf nicht negativ sein."_s);

    // Of the sides taken from options, one is empty only with --ratio, and then just one. A free
    // proportion has both by now, so it skips both derivations.
    try {
        // The derived side as the window writes it into its field and reads it back.
        if (heightText.isEmpty())
            heightText =
                millimetreText(*HeightFromWidth(row, parseMillimetre(widthText, separator)), separator);
        if (widthText.isEmpty())
            widthText =
                millimetreText(*WidthFromHeight(row, parseMillimetre(heightText, separator)), separator);
        const long double width = parseMillimetre(widthText, separator);
        const long double height = parseMillimetre(heightText, separator);
        // A binding as wide as the page is refused too: 210 on a width of 210 leaves nothing for
        // the construction. The Refusal thrown here passes the handler below, which takes only
        // ArithmeticFailure.
        if (binding > 0 && !(binding < width))
            refuse(u"Die Bindekorrektur von %1 mm lässt von der Seitenbreite (%2 mm) nichts übrig."_s
                       .arg(millimetreText(binding, separator), widthText));

        using R = CheckedReal;
        // The construction sees the page without its binding: a width of 210 with a binding of 10
        // is constructed as 200, and the 10 return in the inner margin below.
        const long double visibleWidth = binding > 0 ? (R(width) - R(binding)).value() : width;
        const TypeArea t = computeTypeArea(visibleWidth, height, construction.construction);
        const auto field = [&](long double v) { return millimetreText(v, separator) + u" mm"_s; };
        // The initialisers are matched by position: width, height, top, inner, bottom and outer
        // margin, then the two labels. The width is the full one, binding included.
        c.fields = {widthText,
                    heightText,
                    field(t.oben),
                    field((R(t.innen) + R(binding)).value()),
                    field(t.unten),
                    field(t.aussen),
                    LabelOf(row),
                    construction.label};
        // Read from the finished texts, not taken from t, so these numbers carry the same rounding
        // as the fields and include the binding in the inner margin.
        c.shown = ReadResultFields(c.fields);
        c.binding = binding;
    } catch (const ArithmeticFailure &failure) {
        // The options were acceptable and the arithmetic failed, hence Failure in place of the
        // default Usage status.
        refuse(withFullStop(failure.message()), Failure);
    }
    return c;
}

} // namespace CommandLine
