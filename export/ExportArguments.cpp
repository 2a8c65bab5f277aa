#include "ExportArguments.h"

#include <QRegularExpression>

#include "CommandLine.h"
#include "Length.h"

using namespace Qt::StringLiterals;
using CommandLine::CalculationArguments;

namespace Export {

namespace {

constexpr Output kOutputs[] = {
    {u"pdf", u"PDF-Zeichnung", u"pdf", u"PDF-Dokument"},
    {u"svg", u"SVG-Zeichnung", u"svg", u"SVG-Grafik"},
    {u"proof", u"Satzprobe (PDF)", u"pdf", u"PDF-Dokument"},
    {u"scribus", u"Scribus-Dokument", u"sla", u"Scribus-Dokument"},
    {u"odt", u"Writer-Dokument", u"fodt", u"Flaches ODF-Textdokument"},
    {u"latex", u"LaTeX", u"tex", u"LaTeX-Quelltext"},
    {u"koma", u"KOMA-Script", u"tex", u"LaTeX-Quelltext"},
    {u"typst", u"Typst", u"typ", u"Typst-Quelltext"},
    {u"css", u"CSS", u"css", u"CSS-Stilvorlage"},
    {u"json", u"JSON", u"json", u"JSON-Datei"},
    {u"text", u"Text", u"txt", u"Textdatei"},
};

// The output whose side-by-side table the preview shows.
constexpr char16_t kTableFormat[] = u"text";

constexpr Setting kSettings[] = {
    {&CalculationArguments::leading, u"Zeilenabstand", Entry::Length, u"pt"},
    {&CalculationArguments::fontSize, u"Schriftgrad", Entry::Length, u"pt"},
    {&CalculationArguments::font, u"Schrift", Entry::Text, nullptr},
    {&CalculationArguments::binding, u"Bundzugabe", Entry::Length, u"mm"},
    {&CalculationArguments::bleed, u"Beschnitt", Entry::Length, u"mm"},
    {&CalculationArguments::head, u"Kolumnentitel", Entry::LengthOrLines, u"mm"},
    {&CalculationArguments::foot, u"Pagina", Entry::LengthOrLines, u"mm"},
    {&CalculationArguments::div, u"DIV", Entry::Text, nullptr},
    {&CalculationArguments::pages, u"Seiten", Entry::Text, nullptr},
};

constexpr Switch kSwitches[] = {
    {&CalculationArguments::spread, u"Doppelseite"},
    {&CalculationArguments::marks, u"Schnittmarken"},
    {nullptr, u"Alle Konstruktionen nebeneinander", &CalculationArguments::construction, u"all"},
};

bool asksForCalc(const Choices &choices)
{
    for (qsizetype i = 0; i < std::ssize(kSettings); ++i)
        if (kSettings[i].argument == &CalculationArguments::div)
            return choices.values.value(i).trimmed().compare(u"calc"_s, Qt::CaseInsensitive) == 0;
    return false;
}

// The option by itself, not the start of a longer one: --font, not --font-size.
bool names(const QString &message, const QString &option, qsizetype &at)
{
    const QRegularExpression word(u"(?<![\\w-])"_s + QRegularExpression::escape(option) +
                                  u"(?![\\w-])"_s);
    const QRegularExpressionMatch m = word.match(message);
    at = m.hasMatch() ? m.capturedStart() : -1;
    return m.hasMatch();
}

} // namespace

QList<Output> offeredOutputs()
{
    QList<Output> offered;
    for (const Output &o : kOutputs)
        if (Formats::formatNamed(QStringView(o.format)))
            offered.append(o);
    return offered;
}

std::span<const Setting> settings()
{
    return kSettings;
}

std::span<const Switch> switches()
{
    return kSwitches;
}

QString linesUnit()
{
    return u"Zeilen"_s;
}

QStringList unitsFor(Entry entry)
{
    QStringList units = Geometry::lengthUnitNames();
    if (entry == Entry::LengthOrLines)
        units.append(linesUnit());
    return entry == Entry::Text ? QStringList() : units;
}

bool takes(const Formats::Format &format, const Setting &setting, const Choices &choices)
{
    // --div calc measures the font whatever the format.
    if (setting.argument == &CalculationArguments::font && asksForCalc(choices))
        return true;
    return CommandLine::formatTakes(format, setting.argument);
}

bool takes(const Formats::Format &format, const Switch &sw)
{
    if (sw.argument == &CalculationArguments::construction)
        return format.writeSideBySide != nullptr;
    return CommandLine::formatTakes(format, sw.flag);
}

bool asksForSideBySide(const Choices &choices)
{
    for (qsizetype i = 0; i < std::ssize(kSwitches); ++i)
        if (kSwitches[i].argument == &CalculationArguments::construction)
            return choices.flags.value(i);
    return false;
}

CalculationArguments argumentsFor(const Window::ExportPage &page, const Choices &choices)
{
    CalculationArguments a;
    a.width = page.width;
    a.height = page.height;
    a.format = choices.format;
    const Formats::Format *format = Formats::formatNamed(choices.format);
    for (qsizetype i = 0; i < std::ssize(kSettings); ++i) {
        const Setting &s = kSettings[i];
        const QString value = choices.values.value(i).trimmed();
        if (value.isEmpty() || !format || !takes(*format, s, choices))
            continue;
        const QString unit = choices.units.value(i);
        const bool asTyped = s.entry == Entry::Text || Geometry::hasUnit(value) ||
                             unit == linesUnit() || unit.isEmpty();
        a.*s.argument = asTyped ? value : value + unit;
    }
    if (!a.div)
        a.construction = page.construction;
    for (qsizetype i = 0; i < std::ssize(kSwitches); ++i) {
        const Switch &sw = kSwitches[i];
        if (!format || !takes(*format, sw))
            continue;
        if (sw.flag)
            a.*sw.flag = choices.flags.value(i);
        else if (choices.flags.value(i))
            a.*sw.argument = QString::fromUtf16(sw.value);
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

QString shellQuoted(const QString &word)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_@%+=:,./-]+$"_s);
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    return u'\'' + quoted.replace(u"'"_s, u"'\\''"_s) + u'\'';
}

QString commandText(const CalculationArguments &arguments)
{
    QStringList words{u"paginor"_s};
    for (const QString &argument : CommandLine::argumentsOf(arguments))
        words.append(shellQuoted(argument));
    return words.join(u' ');
}

int causeNamedIn(const QString &message)
{
    int cause = -1;
    qsizetype first = message.size();
    const auto consider = [&](const QString &option, int index) {
        qsizetype at = -1;
        if (names(message, option, at) && at < first) {
            first = at;
            cause = index;
        }
    };
    for (qsizetype i = 0; i < std::ssize(kSettings); ++i)
        consider(CommandLine::optionName(kSettings[i].argument), int(i));
    for (qsizetype i = 0; i < std::ssize(kSwitches); ++i)
        consider(kSwitches[i].flag ? CommandLine::optionName(kSwitches[i].flag)
                                   : CommandLine::optionName(kSwitches[i].argument),
                 int(std::ssize(kSettings) + i));
    return cause;
}

} // namespace Export
