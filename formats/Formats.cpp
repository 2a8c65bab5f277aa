/*
 * Keeps one constant table of output formats and answers questions from it: lookup by name, lists
 * of names by trait, and the drawing a format needs. Trait bits steer the code, so a new table row
 * changes the name lists, the checks and the drawing request without further edits here. Rows with
 * a null writer name a GUI writer instead. Nothing here calls a writer; requireSettable only
 * throws UnsettablePage when a page's lengths cannot be written in the format.
 */
#include "Format.h"

#include "Margins.h"
#include "MillimetreText.h"
#include "Terms.h"
#include "Numbers.h"
#include "Units.h"
#include "Writers.h"

#include <array>
#include <cmath>

namespace Formats {

namespace {

// The first is the default.
const std::array kFormats{
    Format{.name = u"text",
           .write = writeText,
           .traits = Characters,
           .writeSideBySide = writeTextSideBySide,
           .label = u"Text",
           .offered = 11,
           .suffix = u"txt",
           .fileType = u"Textdatei"},
    Format{.name = u"json",
           .write = writeJson,
           .traits = RunningHeads | Characters,
           .writeSideBySide = writeJsonSideBySide,
           .label = u"JSON",
           .offered = 10,
           .suffix = u"json",
           .fileType = u"JSON-Datei"},
    Format{.name = u"latex",
           .write = writeLatex,
           .traits = PageSetUp | Bleed | Marks | RunningHeads | FontFamily,
           .largestLength = kLargestTexLength,
           .label = u"LaTeX",
           .offered = 6,
           .suffix = u"tex",
           .fileType = u"LaTeX-Quelltext"},
    Format{.name = u"koma",
           .write = writeKoma,
           .traits = PageSetUp | Bleed | Marks | RunningHeads | FontFamily,
           .largestLength = kLargestTexLength,
           .label = u"KOMA-Script",
           .offered = 7,
           .suffix = u"tex",
           .fileType = u"LaTeX-Quelltext"},
    Format{.name = u"typst",
           .write = writeTypst,
           .traits = PageSetUp | Bleed | Marks | RunningHeads | FontFamily,
           .label = u"Typst",
           .offered = 8,
           .suffix = u"typ",
           .fileType = u"Typst-Quelltext"},
    Format{.name = u"css",
           .write = writeCss,
           .traits = PageSetUp | Bleed | Marks | RunningHeads | FontFamily | FontExtents,
           .label = u"CSS",
           .offered = 9,
           .suffix = u"css",
           .fileType = u"CSS-Stilvorlage"},
    Format{.name = u"svg",
           .write = writeSvg,
           .traits = PageSetUp | Drawing | Bleed | Marks | RunningHeads,
           .label = u"SVG-Zeichnung",
           .offered = 2,
           .suffix = u"svg",
           .fileType = u"SVG-Grafik"},
    Format{.name = u"pdf",
           .write = nullptr,
           .traits = PageSetUp | Drawing | Binary | Bleed | Marks | RunningHeads,
           .guiWriter = "paginorWritePdf",
           .label = u"PDF-Zeichnung",
           .offered = 1,
           .suffix = u"pdf",
           .fileType = u"PDF-Dokument"},
    Format{.name = u"proof",
           .write = nullptr,
           .traits = PageSetUp | Binary | FontFamily | ProofText,
           .guiWriter = "paginorWriteProof",
           .label = u"Satzprobe (PDF)",
           .offered = 3,
           .suffix = u"pdf",
           .fileType = u"PDF-Dokument",
           .fileStem = u"Satzprobe"},
    Format{.name = u"scribus",
           .write = writeScribus,
           .traits = PageSetUp | Bleed | Marks | LinesOnGrid | RunningHeads | FontFamily |
                     PageCount | FaceNames,
           .label = u"Scribus-Dokument",
           .offered = 4,
           .suffix = u"sla",
           .fileType = u"Scribus-Dokument"},
    Format{.name = u"odt",
           .write = writeOdt,
           .traits = PageSetUp | RunningHeads | FontFamily,
           .check = requireRoomForLineBoxes,
           .label = u"Writer-Dokument",
           .offered = 5,
           .suffix = u"fodt",
           .fileType = u"Flaches ODF-Textdokument"},
};

} // namespace

std::span<const Format> allFormats()
{
    return kFormats;
}

// Picks the entry whose key, a size in TeX points, lies nearest to the font size. The pointer
// leads into the caller's container and lasts no longer than it does; it is null just when faces
// is empty.
const Faces::value_type *faceForSize(const Faces &faces, long double fontSize)
{
    const long double texPoints = Geometry::texPointsFromMillimetres(fontSize);
    const Faces::value_type *best = nullptr;
    long double bestDistance = 0;
    for (const auto &face : faces) {
        // Written as a negation so that a NaN key is skipped along with zero and negative ones.
        if (!(face.first > 0))
            continue;
        const long double distance = std::fabs(face.first - texPoints);
        // A size halfway reaches here through millimetres, a few digits off in the last place.
        const bool tie = std::fabs(distance - bestDistance) < 1e-9L;
        // On a tie the larger face wins, whatever the order of the entries: with faces at 10 and
        // 12, a size of 11 gives 12. The test of best comes first because bestDistance means
        // nothing until a face has been taken.
        if (!best || (!tie && distance < bestDistance) || (tie && face.first > best->first)) {
            best = &face;
            bestDistance = distance;
        }
    }
    // With entries but no positive key among them, the first entry stands in.
    return best || faces.empty() ? best : &faces.front();
}

// Matches the whole name in any case, so "JSON" finds json, and returns a pointer into the
// constant table. An unknown name gives null, which the caller has to handle.
const Format *formatNamed(QStringView name)
{
    for (const Format &f : kFormats)
        if (name.compare(QStringView(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A format must have every requested bit. Passing 0 therefore lists all formats, in table order.
QStringList formatNames(unsigned traits)
{
    QStringList names;
    for (const Format &f : kFormats)
        if ((f.traits & traits) == traits)
            names.append(f.nameText());
    return names;
}

// One shared bit is enough here, so passing 0 lists none, the opposite of formatNames.
QStringList formatNamesWithAnyOf(unsigned traits)
{
    QStringList names;
    for (const Format &f : kFormats)
        if ((f.traits & traits) != 0)
            names.append(f.nameText());
    return names;
}

// The writer pointer itself decides, not a trait, so a row joins this list by setting
// writeSideBySide.
QStringList sideBySideFormatNames()
{
    QStringList names;
    for (const Format &f : kFormats)
        if (f.writeSideBySide)
            names.append(f.nameText());
    return names;
}

// The reason lands in the middle of a sentence that gets its full stop here, so pass a clause
// without one.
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

// A proof shows the spread, the marks and the text whatever the options say; bleed, decimal
// separator and running lines still come from them.
Geometry::DrawingRequest proofDrawingRequest(const FormatOptions &options)
{
    Geometry::DrawingRequest request = drawingRequest(options);
    request.spread = true;
    request.marks = true;
    request.text = true;
    return request;
}

// Drawing is tested before ProofText, so a format with both traits would get the plain request.
// With neither, as for json or latex, there is no drawing to request.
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
    // Without PageSetUp, as for text and json, the lengths need only be positive; the size limit,
    // the bleed and the format's own check are passed over.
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
        // The test runs on the text read back, not on the raw value: a width of 0.004 mm is above
        // zero but rounds to zero at two decimals, and is refused. The first length to fail, in
        // list order, gives the message.
        const QString written = number(value);
        const long double shown = Geometry::parseMillimetre(written, u'.');
        const QString said = Geometry::millimetreText(value);
        if (!(shown > 0))
            throw UnsettablePage::because(
                QStringLiteral("%1 ist %2 mm").arg(QString::fromUtf16(name), said));
        // An E means the number came out in exponent form. The format's own limit is compared with
        // the rounded length, since that is what gets written.
        if (setsUp && (written.contains(u'E') || shown > format.largestLength))
            throw UnsettablePage::because(
                QStringLiteral("%1 ist mit %2 mm zu groß").arg(QString::fromUtf16(name), said));
    }
    if (!setsUp)
        return;
    // Bleed is refused only for exponent form; unlike the page's lengths it may be zero.
    if (format.has(Bleed) && number(options.bleed).contains(u'E'))
        throw UnsettablePage::because(QStringLiteral("der %1 ist mit %2 mm zu groß")
                                          .arg(Geometry::Terms::term(Geometry::Terms::kBleed),
                                               Geometry::millimetreText(options.bleed)));
    // Runs last, so a format's own check, such as the one for odt, can count on lengths that are
    // positive as written.
    if (format.check)
        format.check(c, options);
}

} // namespace Formats
