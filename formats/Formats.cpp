#include "Format.h"

#include "MillimetreText.h"
#include "Numbers.h"
#include "Writers.h"

#include <array>

namespace Formats {

namespace {

const std::array kFormats{
    Format{u"text", writeText, 0, writeTextSideBySide},
    Format{u"json", writeJson, 0, writeJsonSideBySide},
    Format{u"latex", writeLatex, PageSetUp | TexLengths},
    Format{u"typst", writeTypst, PageSetUp},
    Format{u"css", writeCss, PageSetUp},
    Format{u"svg", writeSvg, PageSetUp | Drawing},
    // Written by the drawing module.
    Format{u"pdf", nullptr, PageSetUp | Drawing | Binary | NeedsGui},
    Format{u"scribus", writeScribus, PageSetUp | Bleed | LinesOnGrid},
    Format{u"odt", writeOdt, PageSetUp | LineBoxes},
};

// TeX's largest dimension, 16383.99999 pt, in millimetres.
constexpr long double kLargestTexLength = 5758.49L;

} // namespace

std::span<const Format> AllFormats()
{
    return kFormats;
}

const Format *FormatNamed(QStringView name)
{
    for (const Format &f : kFormats)
        if (name.compare(QStringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList FormatNames(unsigned traits)
{
    QStringList names;
    for (const Format &f : kFormats)
        if ((f.traits & traits) == traits)
            names.append(f.nameText());
    return names;
}

QStringList SideBySideFormatNames()
{
    QStringList names;
    for (const Format &f : kFormats)
        if (f.writeSideBySide)
            names.append(f.nameText());
    return names;
}

Geometry::DrawingRequest drawingRequest(const FormatOptions &options)
{
    Geometry::DrawingRequest request;
    request.spread = options.spread;
    request.marks = options.marks;
    request.decimalSeparator = options.decimalSeparator;
    return request;
}

// Every length a page set-up writes must be positive, and writable in the plain decimal form
// these systems read.
void requireSettable(const Format &format, const Geometry::PageCalculation &c,
                     const FormatOptions &options)
{
    if (!format.has(PageSetUp))
        return;
    const Geometry::TypeArea &t = c.shown;
    const std::pair<const char16_t *, long double> lengths[] = {
        {u"die Seitenbreite", t.seitenbreite},
        {u"die Seitenhöhe", t.seitenhoehe},
        {u"der obere Rand", t.oben},
        {u"der innere Rand", t.innen},
        {u"der untere Rand", t.unten},
        {u"der äußere Rand", t.aussen},
        {u"die Satzspiegelbreite", t.satzspiegelbreite},
        {u"die Satzspiegelhöhe", t.satzspiegelhoehe},
    };
    for (const auto &[name, value] : lengths) {
        const QString written = number(value);
        const long double shown = Geometry::parseMillimetre(written, u'.');
        const QString said = Geometry::millimetreText(value);
        if (!(shown > 0))
            throw UnsettablePage(
                QStringLiteral("Aus diesen Maßen lässt sich keine Seite setzen: %1 ist %2 mm.")
                    .arg(QString::fromUtf16(name), said));
        if (written.contains(u'E') || (format.has(TexLengths) && shown > kLargestTexLength))
            throw UnsettablePage(
                QStringLiteral("Aus diesen Maßen lässt sich keine Seite setzen: %1 ist mit %2 mm "
                               "zu groß.")
                    .arg(QString::fromUtf16(name), said));
    }
    if (format.has(Bleed) && number(options.bleed).contains(u'E'))
        throw UnsettablePage(
            QStringLiteral("Aus diesen Maßen lässt sich keine Seite setzen: der Anschnitt ist mit "
                           "%1 mm zu groß.")
                .arg(Geometry::millimetreText(options.bleed)));
    if (format.has(LineBoxes) && c.lines)
        requireRoomForLineBoxes(c);
}

} // namespace Formats
