/*
 * Carries a calculation from command-line options to the bytes of the chosen format.
 * calculationOutput() looks up the format, has pageRequest() check the options and fill a request,
 * derives a side that is still empty, and then runs the calculation and writes it. Whatever goes
 * wrong on the way in a form handled here leaves as a Refusal, with the exit status telling
 * unusable options from a calculation or page that failed. Names are looked up in shared lists,
 * which also supply the choices named in the messages.
 */
#include "CalculationOptions.h"

#include "CommandLine.h"
#include "Construction.h"
#include "Failure.h"
#include "Format.h"
#include "MillimetreText.h"
#include "PageCalculation.h"
#include "PageProportion.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// Never returns, which is why the functions below may end in it, even inside a catch block,
// without a return value.
[[noreturn]] void refuse(const QString &message, ExitStatus exitStatus = ExitStatus::Usage)
{
    throw Refusal{message, exitStatus};
}

QStringList namesOf(ProportionKind kind)
{
    QStringList names;
    for (const PageProportion &row : PageProportionList())
        if (row.kind == kind)
            names.append(QString::fromUtf16(row.name));
    return names;
}

int rowNamed(const QString &name, ProportionKind kind, const QString &option)
{
    if (const auto row = ProportionNamed(name, kind))
        return *row;
    refuse(u"Unbekannter Wert für %1: '%2' (möglich: %3)."_s.arg(option, quotable(name),
                                                                namesOf(kind).join(u", "_s)));
}

Construction constructionNamed(const QString &name)
{
    if (const ConstructionName *c = ConstructionNamed(name))
        return c->construction;
    // Reached only for an unknown name; the choices are gathered from ConstructionNames(), so the
    // message follows that list without an edit here.
    QStringList names;
    for (const ConstructionName &c : ConstructionNames())
        names.append(QString::fromUtf16(c.name));
    refuse(u"Unbekannter Wert für --construction: '%1' (möglich: %2)."_s.arg(
        quotable(name), names.join(u", "_s)));
}

// Hands on a reference to the entry found, which calculationOutput() keeps using until the bytes
// are written.
const Formats::Format &formatNamed(const QString &name)
{
    if (const Formats::Format *format = Formats::FormatNamed(name))
        return *format;
    refuse(u"Unbekannter Wert für --format: '%1' (möglich: %2)."_s.arg(
        quotable(name), Formats::FormatNames().join(u", "_s)));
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
        // Quotes the text as it was given, not the normalised copy the parser saw, so a comma
        // typed by the user shows as a comma.
        refuse(u"Falsche Eingabe in %1: %2"_s.arg(
            option, withFullStop(ConversionError(quotable(text)).message())));
    }
}

// A given side as the window's field would hold it: typed with the locale's separator.
QString givenSide(const QString &option, const QString &text)
{
    if (text.isEmpty())
        refuse(withFullStop(sidesMissingMessage()));
    // The value is discarded; the call is there to refuse bad input under the option's name while
    // that name is still known.
    readLength(option, text);
    QString typed = text;
    const QChar separator = localeDecimalSeparator();
    return typed.replace(u'.', separator).replace(u',', separator);
}

// Checks the combination of options before any length is read, so a conflict is reported ahead of
// a malformed number. In the result the sides are texts and the binding is a number; with --ratio
// one side is left empty for calculationOutput() to derive.
PageRequest pageRequest(const CalculationArguments &a)
{
    PageRequest r;
    r.construction = constructionNamed(a.construction.value_or(u"paginor"_s));
    if (a.page && a.ratio)
        refuse(u"--page und --ratio schließen einander aus."_s);
    if (a.page) {
        if (a.width || a.height)
            refuse(u"--page legt beide Seiten fest; --width und --height passen nicht dazu."_s);
        r.proportionRow = rowNamed(*a.page, ProportionKind::FixedFormat, u"--page"_s);
    } else if (a.ratio) {
        // True when both sides are given and also when neither is; both are refused, as one side
        // must fix the size and the ratio the other.
        if (bool(a.width) == bool(a.height))
            refuse(u"Zu --ratio gehört genau eine Seite: --width oder --height."_s);
        r.proportionRow = rowNamed(*a.ratio, ProportionKind::Ratio, u"--ratio"_s);
    } else if (!a.width || !a.height) {
        refuse(withFullStop(sidesMissingMessage()));
    }

    // Without --page and --ratio the row still has the request's initial value, which must be a
    // row without fixed sides, or the given ones would be passed over.
    if (const auto sides = FixedFormatOf(r.proportionRow)) {
        r.width = sides->width;
        r.height = sides->height;
    } else {
        r.width = a.width ? givenSide(u"--width"_s, *a.width) : QString();
        r.height = a.height ? givenSide(u"--height"_s, *a.height) : QString();
    }
    r.binding = a.binding ? readLength(u"--binding"_s, *a.binding) : 0;
    if (r.binding < 0)
        refuse(u"Die Bindekorrektur darf nicht negativ sein."_s);
    return r;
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

QByteArray calculationOutput(const CalculationArguments &arguments)
{
    const Formats::Format &format = formatNamed(arguments.format.value_or(u"text"_s));
    PageRequest request = pageRequest(arguments);
    try {
        // After pageRequest() an option-given side is empty only with --ratio, so the row can
        // supply it from the other side. At most one of these two derivations runs for such a
        // request.
        if (request.height.isEmpty())
            request.height = *derivedHeight(request.proportionRow, request.width);
        if (request.width.isEmpty())
            request.width = *derivedWidth(request.proportionRow, request.height);
        const PageCalculation calculation = calculatePage(request);
        // Comes before writing, so a page the format cannot set ends in a refusal and yields no
        // bytes.
        Formats::requireSettable(format, calculation.shown);
        return format.write(calculation, {});
    } catch (const BindingTooWide &failure) {
        // A binding too wide for the page is a matter of the options and keeps the default Usage
        // status, unlike the two failures below.
        refuse(failure.message());
    } catch (const Formats::UnsettablePage &failure) {
        refuse(failure.message(), ExitStatus::Failure);
    } catch (const ArithmeticFailure &failure) {
        refuse(withFullStop(failure.message()), ExitStatus::Failure);
    }
}

} // namespace CommandLine
