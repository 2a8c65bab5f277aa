#include "Format.h"

#include "Margins.h"
#include "MillimetreText.h"
#include "Numbers.h"
#include "Writers.h"

#include <array>

namespace Formats {

namespace {

// The first is the default.
const std::array kFormats{
    Format{u"text", writeText, Characters, writeTextSideBySide},
    Format{u"json", writeJson, RunningHeads | Characters, writeJsonSideBySide},
    Format{.name = u"latex",
           .write = writeLatex,
           .traits = PageSetUp | RunningHeads,
           .largestLength = kLargestTexLength},
    Format{.name = u"koma",
           .write = writeKoma,
           .traits = PageSetUp | RunningHeads,
           .largestLength = kLargestTexLength},
    Format{u"typst", writeTypst, PageSetUp | RunningHeads | FontFamily},
    Format{u"css", writeCss, PageSetUp | Bleed | Marks | RunningHeads | FontFamily | FontExtents},
    Format{u"svg", writeSvg, PageSetUp | Drawing | Bleed | Marks | RunningHeads},
    Format{.name = u"pdf",
           .write = nullptr,
           .traits = PageSetUp | Drawing | Binary | Bleed | Marks | RunningHeads,
           .guiWriter = "paginorWritePdf"},
    Format{.name = u"proof",
           .write = nullptr,
           .traits = PageSetUp | Binary | FontFamily | ProofText,
           .guiWriter = "paginorWriteProof"},
    Format{u"scribus", writeScribus,
           PageSetUp | Bleed | LinesOnGrid | RunningHeads | FontFamily | PageCount},
    Format{.name = u"odt",
           .write = writeOdt,
           .traits = PageSetUp | RunningHeads | FontFamily,
           .check = requireRoomForLineBoxes},
};

} // namespace

std::span<const Format> allFormats()
{
    return kFormats;
}

const Format *formatNamed(QStringView name)
{
    for (const Format &f : kFormats)
        if (name.compare(QStringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList formatNames(unsigned traits)
{
    QStringList names;
    for (const Format &f : kFormats)
        if ((f.traits & traits) == traits)
            names.append(f.nameText());
    return names;
}

QStringList formatNamesWithAnyOf(unsigned traits)
{
    QStringList names;
    for (const Format &f : kFormats)
        if ((f.traits & traits) != 0)
            names.append(f.nameText());
    return names;
}

QStringList sideBySideFormatNames()
{
    QStringList names;
    for (const Format &f : kFormats)
        if (f.writeSideBySide)
            names.append(f.nameText());
    return names;
}

UnsettablePage UnsettablePage::because(const QString &reason)
{
    return UnsettablePage(QStringLiteral("Aus diesen Maßen lässt sich keine Seite setzen: ") +
                          reason + u'.');
}

Geometry::DrawingRequest drawingRequest(const FormatOptions &options)
{
    Geometry::DrawingRequest request;
    request.spread = options.spread;
    request.marks = options.marks;
    request.bleed = double(options.bleed);
    request.decimalSeparator = options.decimalSeparator;
    request.runningLines = options.runningLines;
    return request;
}

Geometry::DrawingRequest proofDrawingRequest(const FormatOptions &options)
{
    Geometry::DrawingRequest request = drawingRequest(options);
    request.spread = true;
    request.marks = true;
    request.text = true;
    return request;
}

std::optional<Geometry::DrawingRequest> drawingRequest(const Format &format,
                                                       const FormatOptions &options)
{
    if (format.has(Drawing))
        return drawingRequest(options);
    if (format.has(ProofText))
        return proofDrawingRequest(options);
    return std::nullopt;
}

// Every length a format reports must be positive as written; a page set-up must also write it in
// the plain decimal form these systems read.
void requireSettable(const Format &format, const Geometry::PageCalculation &c,
                     const FormatOptions &options)
{
    const bool setsUp = format.has(PageSetUp);
    const Geometry::TypeArea &t = c.shown;
    QList<std::pair<const char16_t *, long double>> lengths{
        {u"die Seitenbreite", t.seitenbreite},
        {u"die Seitenhöhe", t.seitenhoehe},
    };
    for (const Geometry::MarginName &m : Geometry::marginNames())
        lengths.append({m.inSentence, t.*m.value});
    lengths.append({{u"die Satzspiegelbreite", t.satzspiegelbreite},
                    {u"die Satzspiegelhöhe", t.satzspiegelhoehe}});
    for (const auto &[name, value] : lengths) {
        const QString written = number(value);
        const long double shown = Geometry::parseMillimetre(written, u'.');
        const QString said = Geometry::millimetreText(value);
        if (!(shown > 0))
            throw UnsettablePage::because(
                QStringLiteral("%1 ist %2 mm").arg(QString::fromUtf16(name), said));
        if (setsUp && (written.contains(u'E') || shown > format.largestLength))
            throw UnsettablePage::because(
                QStringLiteral("%1 ist mit %2 mm zu groß").arg(QString::fromUtf16(name), said));
    }
    if (!setsUp)
        return;
    if (format.has(Bleed) && number(options.bleed).contains(u'E'))
        throw UnsettablePage::because(QStringLiteral("der Anschnitt ist mit %1 mm zu groß")
                                          .arg(Geometry::millimetreText(options.bleed)));
    if (format.check)
        format.check(c, options);
}

} // namespace Formats
