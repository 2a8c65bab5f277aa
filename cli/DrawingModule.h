#pragma once

// The formats drawn with cairo, the check of an installed font and the measure of its alphabets
// live in a module of their own, loaded only when a run asks for one of them, so that every
// other calculation stays with Qt Core.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Format.h"
#include "PageCalculation.h"

// A format's bytes, written without a display; empty where the page cannot be drawn. The
// format's row names the function (Format::guiWriter).
// Empty bytes where the drawing failed; `why` then holds the failure's message, if it has one.
using WriteWithGui = QByteArray(const Geometry::PageCalculation &, const Formats::FormatOptions &,
                                QString &why);

// A format's page drawn by the code that writes its file into pixels, `pixelsPerMillimetre`
// across the sheet: the proof's spread with its text where `proof`, else the page's drawing as
// the PDF draws it. Empty pixels where it cannot be drawn; `why` then holds the failure's
// message, if it has one. Called from a thread of its own while the others run.
using RenderPage = Geometry::RenderedDrawing(const Geometry::PageCalculation &,
                                             const Formats::FormatOptions &, bool proof,
                                             double pixelsPerMillimetre, QString &why);
inline constexpr char kRenderPageSymbol[] = "paginorRenderPage";

// Whether fontconfig lists a font of the family; where it does, `installed` is the family as
// fontconfig spells it.
enum class FontFamilyCheck : int { Installed, Missing, Failed };
using CheckFontFamily = FontFamilyCheck(const QString &family, QString &installed);
inline constexpr char kCheckFontFamilySymbol[] = "paginorCheckFontFamily";

// Every family fontconfig lists, each name it knows a family by, sorted; false where fontconfig
// cannot be asked.
using ListFontFamilies = bool(QStringList &families);
inline constexpr char kListFontFamiliesSymbol[] = "paginorFontFamilies";

// The widths of the lowercase and the uppercase alphabet set in the family's regular face at the
// font size, all in millimetres; false where the face cannot be measured.
using MeasureAlphabets = bool(const QString &family, long double fontSize, long double &lowercase,
                              long double &uppercase);
inline constexpr char kMeasureAlphabetsSymbol[] = "paginorMeasureAlphabets";

// The mean number of characters, spaces included, of the full lines when the built-in reference
// text is set justified across the measure in the family's regular face at the font size (all in
// millimetres), as the proof sets it; false where the face cannot be measured.
using MeasureCharactersPerLine = bool(const QString &family, long double fontSize,
                                      long double measure, long double &characters);
inline constexpr char kMeasureCharactersPerLineSymbol[] = "paginorCharactersPerLine";

// How far the family's regular face reaches above and below its baseline at the font size, in
// millimetres, both positive, as a browser hangs a line in its line box by them; false where the
// face cannot be measured.
using MeasureFontExtents = bool(const QString &family, long double fontSize, long double &ascent,
                                long double &descent);
inline constexpr char kMeasureFontExtentsSymbol[] = "paginorMeasureFontExtents";

// The family's upright faces of regular weight, each with the size in points it is drawn for (0:
// any size), named by family and style as fontconfig and a layout program name them; false where
// they cannot be listed.
using ListRegularFaces = bool(const QString &family, Formats::Faces &faces);
inline constexpr char kListRegularFacesSymbol[] = "paginorRegularFaces";
