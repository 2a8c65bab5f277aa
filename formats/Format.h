#pragma once

// What the command line writes. Each format is one short file, a function from one page
// calculation to the bytes it writes; this table names every format once, and the option
// parser, the help and the tests read it, so a new format is one row and one file.

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QStringView>

#include "Failure.h"
#include "PageCalculation.h"
#include "PageDrawing.h"
#include "RunningLines.h"
#include "Terms.h"

#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Formats {

// The names of the typed lengths a format reads by name.
inline constexpr char16_t kTypedLeading[] = u"leading";
inline constexpr char16_t kTypedFontSize[] = u"fontSize";

// A font family's regular faces, each with the size in points it is drawn for (0: any size) and
// its name, family and style as fontconfig gives them, smallest size first.
using Faces = std::vector<std::pair<long double, QString>>;

// Of a family's faces, the one drawn for the size nearest the font size (in millimetres): the
// design size nearest in TeX points, a tie going to the larger, as LaTeX's font definitions for
// Latin Modern switch at the same midpoints (10 pt up to 11 pt, 12 pt from there), all but the
// one from 12 to 17 pt, which they put at 15 pt. Where no face has a design size, the first;
// nullptr where there is none.
const Faces::value_type *faceForSize(const Faces &faces, long double fontSize);

// What a run asks of a format beyond the calculation.
struct FormatOptions
{
    bool spread = false;                 // a drawing of the spread instead of the right-hand page
    bool marks = false;                  // a drawing with a slug and crop marks
    QChar decimalSeparator = u'.';       // for numbers a drawing writes for people
    long double bleed = 0;               // millimetres beyond the trimmed page on every side
    Geometry::RunningLines runningLines; // the running head's and the page number's places
    QString font;                        // the body font's family; empty: the format's own
    int pages = 2;                       // the pages of a document that has pages
    std::optional<int> divFromFont;      // the DIV chosen from the body font's alphabet
    // The mean characters of a full line of the reference text across the type area in the
    // body font, unrounded; side by side, one for each construction in its order, nullopt
    // where it has no type area. Measured only with --font, a line grid and a format that
    // writes it.
    std::optional<long double> charactersPerLine;
    std::vector<std::optional<long double>> charactersPerLineOfEach;
    // How far the body font reaches above and below its baseline at the grid's font size, in
    // millimetres, both positive. Measured only with --font, a line grid and a format that hangs
    // its lines by them.
    std::optional<std::pair<long double, long double>> fontExtents;
    // The body font's regular faces; listed only with --font and a format that names a face.
    Faces faces;

    // The input as typed, for a format that echoes it. A B format or a turned page is no row
    // of the window's list, so its name is kept here; each length given on the command line
    // by its name (width, height, binding, bleed, leading, fontSize, head, foot): "13pt".
    QString page; // "B5"; empty where no page is named
    bool landscape = false;
    QMap<QString, QString> typedLengths;

    QString text; // the proof's own text (--text); empty: the built-in reference text
};

using Writer = QByteArray (*)(const Geometry::PageCalculation &, const FormatOptions &);
// Every construction for one page side by side (--construction all).
using SideBySideWriter = QByteArray (*)(const std::vector<Geometry::ConstructionResult> &,
                                        const FormatOptions &);

enum Trait : unsigned {
    PageSetUp = 1u << 0,    // sets up pages: refuses a page that cannot be set
    Binary = 1u << 1,       // bytes for a file, not text for a terminal
    Drawing = 1u << 2,      // a drawing of the page: takes --spread
    Bleed = 1u << 3,        // takes a bleed
    LinesOnGrid = 1u << 4,  // moves a line taller than the leading down to the next grid line
    Marks = 1u << 5,        // takes --marks: crop marks outside the trim
    RunningHeads = 1u << 6, // places a running head and a page number: takes --head and --foot
    FontFamily = 1u << 7,   // sets the body text in a font: takes --font
    PageCount = 1u << 8,    // a document of several pages: takes --pages
    Characters = 1u << 9,   // writes the characters per line: takes --font with a line grid
    ProofText = 1u << 10,   // sets running text in the type area: takes --text
    FontExtents = 1u << 11, // hangs a line's baseline in its line box by the font's extents
    FaceNames = 1u << 12,   // names the face for each size of text, not the family
};

// A format that sets its text in the body font or counts the characters per line in it.
inline constexpr unsigned kTakesFont = FontFamily | Characters;

// Throws UnsettablePage for a page set-up the format cannot write.
using Check = void (*)(const Geometry::PageCalculation &, const FormatOptions &);

struct Format
{
    const char16_t *name;
    Writer write; // nullptr where the format is drawn by the drawing module
    unsigned traits = 0;
    SideBySideWriter writeSideBySide = nullptr; // nullptr where it sets up a single page
    // Where the drawing module writes it: the module's function for it, a WriteWithGui.
    const char *guiWriter = nullptr;
    // A page set-up's lengths beyond this many millimetres are refused.
    long double largestLength = std::numeric_limits<long double>::infinity();
    Check check = nullptr; // what else a page set-up needs, after the lengths are checked
    // How the export dialog offers it: its label, its place in the list from 1, the suffix of
    // the file it is saved in, the save dialog's name for that file type and the word a
    // proposed file name starts with, what the file shows.
    const char16_t *label = nullptr;
    int offered = 0;
    const char16_t *suffix = nullptr;
    const char16_t *fileType = nullptr;
    const char16_t *fileStem = Geometry::Terms::kTypeArea;

    bool has(Trait trait) const { return (traits & trait) != 0; }
    bool needsGui() const { return guiWriter != nullptr; }
    QString nameText() const { return QString::fromUtf16(name); }
};

std::span<const Format> allFormats();
// Case-insensitive; nullptr for a name no format has.
const Format *formatNamed(QStringView name);
// The formats with every one of these traits, in the table's order.
QStringList formatNames(unsigned traits = 0);
// The formats with at least one of these traits, in the table's order.
QStringList formatNamesWithAnyOf(unsigned traits);
// The formats that write constructions side by side.
QStringList sideBySideFormatNames();

// The figures that decide a page, each a line as the text output words it: the type area, and
// where the run has them the lines, the characters per line and the DIV chosen from the font.
QStringList figureLines(const Geometry::PageCalculation &c, const FormatOptions &options);
// One construction's lines and characters per line, where it has them, as the text output's
// table heads them: "Zeilen: 40", "Zeichen je Zeile: ≈ 66".
QStringList sideBySideFigures(const Geometry::ConstructionResult &r,
                              std::optional<long double> characters);

// A page a page set-up cannot hold: a side, a margin or a type-area side not positive, or
// too large to write.
class UnsettablePage : public Geometry::Failure
{
public:
    using Failure::Failure;
    // "Aus diesen Maßen lässt sich keine Seite setzen: <reason>."
    static UnsettablePage because(const QString &reason);
};

// What a drawing format asks the page's drawing for.
Geometry::DrawingRequest drawingRequest(const FormatOptions &options);
// What the proof asks it for: the spread in a slug with crop marks, its lines set.
Geometry::DrawingRequest proofDrawingRequest(const FormatOptions &options);
// What the format asks it for; nullopt for a format that draws no page.
std::optional<Geometry::DrawingRequest> drawingRequest(const Format &format,
                                                       const FormatOptions &options);

// Throws UnsettablePage for numbers that make no page, as every format reports them; for a page
// set-up also for numbers it cannot write, or lines that do not fit where the format sets them.
void requireSettable(const Format &format, const Geometry::PageCalculation &calculation,
                     const FormatOptions &options = {});

} // namespace Formats
