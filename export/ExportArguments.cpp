/*
 * Turns the dialog's typed values, units and switches into the arguments a calculation is prepared
 * from, and those into a quoted command line. settings() and switches() fix the order of the
 * fields, and Choices, argumentsFor() and fieldOf() rely on the same indexes. argumentsFor()
 * passes on only what takes() allows for the chosen format. preparedAsText() goes the same way
 * with the format replaced by text; the dialog calls it on its worker thread.
 */
#include "ExportArguments.h"

#include <QRegularExpression>

#include <algorithm>

#include "CommandLine.h"
#include "DrawingModule.h"
#include "Modules.h"
#include "Length.h"

using namespace Qt::StringLiterals;
using CommandLine::CalculationArguments;

namespace Export {

namespace {

// The output whose side-by-side table the preview shows and whose figures stand beside it.
constexpr char16_t kTableFormat[] = u"text";

// Options with a field of 0 stay out of the dialog; the rest are sorted by that number. The lists
// hold pointers into the option table, whose entries must therefore stay in place as long as the
// lists are used.
QList<const CommandLine::Option *> fields(bool asSwitches)
{
    QList<const CommandLine::Option *> fields;
    for (const CommandLine::Option &o : CommandLine::options())
        if (o.field && o.isSwitch() == asSwitches)
            fields.append(&o);
    std::sort(fields.begin(), fields.end(), [](auto *a, auto *b) { return a->field < b->field; });
    return fields;
}

bool asksForCalc(const Choices &choices)
{
    return choices.values.value(divSetting()).trimmed().compare(u"calc"_s, Qt::CaseInsensitive) ==
           0;
}

} // namespace

QList<const Formats::Format *> offeredOutputs()
{
    QList<const Formats::Format *> offered;
    for (const Formats::Format &f : Formats::allFormats())
        offered.append(&f);
    std::sort(offered.begin(), offered.end(),
              [](auto *a, auto *b) { return a->offered < b->offered; });
    return offered;
}

QList<const CommandLine::Option *> settings()
{
    // Built once and kept, so an index found in one call holds in later ones.
    static const QList<const CommandLine::Option *> settings = fields(false);
    return settings;
}

QList<const CommandLine::Option *> switches()
{
    static const QList<const CommandLine::Option *> switches = fields(true);
    return switches;
}

QString linesUnit()
{
    return u"Zeilen"_s;
}

QStringList unitsFor(const CommandLine::Option &setting)
{
    using CommandLine::ValueKind;
    QStringList units = Geometry::lengthUnitNames();
    if (setting.kind == ValueKind::LinesOrLength)
        units.append(linesUnit());
    return setting.kind == ValueKind::Length || setting.kind == ValueKind::LinesOrLength
               ? units
               : QStringList();
}

bool takes(const Formats::Format &format, const CommandLine::Option &setting,
           const Choices &choices)
{
    // --div calc measures the font whatever the format.
    if (setting.argument == &CalculationArguments::font && asksForCalc(choices))
        return true;
    return setting.takenBy(format);
}

bool takes(const Formats::Format &format, const CommandLine::Option &sw)
{
    // A switch that stands for a value asks for the side-by-side table, so the format needs a
    // writer for it.
    if (sw.switchValue)
        return format.writeSideBySide != nullptr;
    return sw.takenBy(format);
}

bool asksForSideBySide(const Choices &choices)
{
    return choices.flags.value(sideBySideSwitch());
}

CalculationArguments argumentsFor(const Window::ExportPage &page, const Choices &choices)
{
    CalculationArguments a;
    a.width = page.width;
    a.height = page.height;
    a.format = choices.format;
    const Formats::Format *format = Formats::formatNamed(choices.format);
    for (qsizetype i = 0; i < settings().size(); ++i) {
        const CommandLine::Option &s = *settings()[i];
        const QString value = choices.values.value(i).trimmed();
        if (value.isEmpty() || !format || !takes(*format, s, choices))
            continue;
        const QString unit = choices.units.value(i);
        // 12 with mm chosen beside it becomes 12mm, while 1.2cm keeps its own unit whatever the
        // box says. A number of lines, and a setting without a unit box, go through as typed.
        const bool asTyped = Geometry::hasUnit(value) || unit == linesUnit() || unit.isEmpty();
        a.*s.argument = asTyped ? value : value + unit;
    }
    // A typed DIV takes the place of the page's construction. This comes before the switches
    // because the side-by-side switch, when checked, overwrites the construction.
    if (!a.div)
        a.construction = page.construction;
    for (qsizetype i = 0; i < switches().size(); ++i) {
        const CommandLine::Option &sw = *switches()[i];
        if (!format || !takes(*format, sw))
            continue;
        // A flag is written either way, but a value only when checked, so an unchecked box leaves
        // the construction set above alone.
        if (sw.flag)
            a.*sw.flag = choices.flags.value(i);
        else if (choices.flags.value(i))
            a.*sw.argument = QString::fromUtf16(sw.switchValue);
    }
    return a;
}

QString sideBySideTable(const CommandLine::PreparedCalculation &prepared)
{
    const Formats::Format *table = Formats::formatNamed(kTableFormat);
    if (!table || !table->writeSideBySide || !prepared.everyConstruction)
        return {};
    return QString::fromUtf8(table->writeSideBySide(*prepared.everyConstruction, prepared.options));
}

std::optional<CommandLine::PreparedCalculation> preparedAsText(const Window::ExportPage &page,
                                                               Choices choices)
{
    choices.format = QString::fromUtf16(kTableFormat);
    try {
        return CommandLine::prepareCalculation(argumentsFor(page, choices));
    } catch (...) {
        // The reason for the refusal is dropped; the caller only learns that there are no figures.
        return std::nullopt;
    }
}

QString proposedFileName(const Window::ExportPage &page, const Formats::Format &format,
                         const CommandLine::PreparedCalculation &prepared)
{
    // The DIV as the text names it, but without a blank in a file's name; "all" side by side.
    QString construction = u"all"_s;
    if (!prepared.everyConstruction) {
        const Geometry::PageRequest &r = prepared.calculation.request;
        construction = r.div ? u"DIV%1"_s.arg(*r.div) : Geometry::constructionName(r);
    }
    return u"%1-%2x%3-%4.%5"_s.arg(QString::fromUtf16(format.fileStem), page.width, page.height,
                                   construction, QString::fromUtf16(format.suffix));
}

QStringList fontFamilies()
{
    QString why;
    QStringList families;
    // A module that cannot be loaded and a listing that fails both end in an empty list.
    auto *list = CommandLine::drawingEntryOf<ListFontFamilies>(kListFontFamiliesSymbol, why);
    if (!list || !list(families))
        return {};
    return families;
}

qsizetype divSetting()
{
    // indexOf() compares addresses, so optionOf() has to return the very entry settings() points
    // to; a copy would give -1.
    return settings().indexOf(&CommandLine::optionOf(&CalculationArguments::div));
}

qsizetype sideBySideSwitch()
{
    return switches().indexOf(&CommandLine::optionOf(&CalculationArguments::construction));
}

qsizetype fontSetting()
{
    return settings().indexOf(&CommandLine::optionOf(&CalculationArguments::font));
}

QString shellQuoted(const QString &word)
{
    // At least one character is required, so an empty word does not match and comes out as a pair
    // of quotes.
    static const QRegularExpression plain(u"^[A-Za-z0-9_@%+=:,./-]+$"_s);
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // A single quote cannot stand inside single quotes: it's becomes 'it'\''s', which closes them,
    // adds an escaped quote and opens them again.
    return u'\'' + quoted.replace(u"'"_s, u"'\\''"_s) + u'\'';
}

QString commandText(const CalculationArguments &arguments)
{
    QStringList words{u"paginor"_s};
    for (const QString &argument : CommandLine::argumentsOf(arguments))
        words.append(shellQuoted(argument));
    return words.join(u' ');
}

int fieldOf(const CommandLine::Refusal &refusal)
{
    // Settings come first, then switches: with 8 settings, the switch at index 1 gives 9. An
    // option in neither list gives -1.
    if (const qsizetype i = settings().indexOf(refusal.option); i >= 0)
        return int(i);
    if (const qsizetype i = switches().indexOf(refusal.option); i >= 0)
        return int(settings().size() + i);
    return -1;
}

} // namespace Export
