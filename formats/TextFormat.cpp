// The window's six-line result text, with line feeds and the locale's decimal separator; with
// a line grid a seventh line counts the lines, with the body font the characters per line
// follow, and a DIV chosen from the font is named last, with what it was chosen from. Side by side,
// an aligned table.

#include "Writers.h"

#include "Margins.h"
#include "MillimetreText.h"
#include "ResultFields.h"

#include <cmath>

namespace Formats {

namespace {

const QString kLines = QStringLiteral("Zeilen");
const QString kCharactersPerLine = QStringLiteral("Zeichen je Zeile");

// "Zeilen: 40", a figure as a line of the text names it.
QString figure(const QString &name, const QString &value)
{
    return name + QStringLiteral(": ") + value;
}

QString gridLine(const Geometry::PageCalculation &c)
{
    const Geometry::LineGrid &grid = *c.request.grid;
    return figure(kLines, QStringLiteral("%1 (Zeilenabstand %2 mm, erste Grundlinie %3 mm)")
                              .arg(*c.lines)
                              .arg(Geometry::millimetreText(grid.leading),
                                   Geometry::millimetreText(grid.fontSize)));
}

// "≈ 66": the mean of the full lines, which a reader counts in whole characters.
QString aboutCharacters(long double characters)
{
    return QStringLiteral("≈ %1").arg(std::llround(characters));
}

// A length the DIV was chosen from, as it was typed; a font size left to the default, in
// millimetres.
QString typedOr(const FormatOptions &options, const char16_t *name, long double millimetres)
{
    const QString typed = options.typedLengths.value(QString::fromUtf16(name));
    return typed.isEmpty() ? Geometry::millimetreText(millimetres) + QStringLiteral(" mm") : typed;
}

QString divLine(const FormatOptions &options, const Geometry::LineGrid &grid)
{
    return QStringLiteral("DIV: %1 (aus der Schrift berechnet: %2 in %3, Zeilenabstand %4)")
        .arg(QString::number(*options.divFromFont), options.font,
             typedOr(options, kTypedFontSize, grid.fontSize),
             typedOr(options, kTypedLeading, grid.leading));
}

// What the text adds below the result text.
QStringList figuresBelowTheResult(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    QStringList lines;
    if (c.lines)
        lines.append(gridLine(c));
    if (options.charactersPerLine)
        lines.append(figure(kCharactersPerLine, aboutCharacters(*options.charactersPerLine)));
    if (options.divFromFont)
        lines.append(divLine(options, *c.request.grid));
    return lines;
}

} // namespace

QStringList figureLines(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    return QStringList{Geometry::typeAreaLine(c.shown)} + figuresBelowTheResult(c, options);
}

QStringList sideBySideFigures(const Geometry::ConstructionResult &r,
                              std::optional<long double> characters)
{
    QStringList lines;
    if (r.calculation && r.calculation->lines)
        lines.append(figure(kLines, QString::number(*r.calculation->lines)));
    if (characters)
        lines.append(figure(kCharactersPerLine, aboutCharacters(*characters)));
    return lines;
}

QByteArray writeText(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    QString text = Geometry::BuildResultText(c.fields, c.shown).replace(u'\r', u'\n') + u'\n';
    for (const QString &line : figuresBelowTheResult(c, options))
        text += line + u'\n';
    return text.toUtf8();
}

QByteArray writeTextSideBySide(const std::vector<Geometry::ConstructionResult> &results,
                               const FormatOptions &options)
{
    using namespace Geometry;
    const PageRequest &page = results.front().request;
    const bool withLines = page.grid.has_value();
    QStringList head{QStringLiteral("Konstruktion")};
    for (const MarginName &m : marginNames())
        head.append(QString::fromUtf16(m.label));
    head << QStringLiteral("Breite") << QStringLiteral("Höhe") << QStringLiteral("Anteil");
    if (withLines)
        head.append(kLines);
    const std::vector<std::optional<long double>> &characters = options.charactersPerLineOfEach;
    if (!characters.empty())
        head.append(kCharactersPerLine);
    QList<QStringList> rows{head};
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ConstructionResult &r = results[i];
        QStringList row{constructionLabel(r.request)};
        if (r.calculation) {
            const TypeArea &t = r.calculation->shown;
            for (const MarginName &m : marginNames())
                row.append(millimetreText(t.*m.value));
            for (long double v : {t.satzspiegelbreite, t.satzspiegelhoehe})
                row.append(millimetreText(v));
            row.append(millimetreText(r.share) + QStringLiteral(" %"));
            if (withLines)
                row.append(QString::number(*r.calculation->lines));
            if (!characters.empty())
                row.append(aboutCharacters(characters.at(i).value()));
        } else {
            row.append(r.error);
        }
        rows.append(row);
    }

    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        if (row.size() < rows.front().size())
            continue; // a message runs on beyond the columns
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    QString text =
        QStringLiteral("Seitenmaße: %1 mm (Breite) × %2 mm (Höhe); Ränder und Satzspiegel in mm\n")
            .arg(page.width, page.height);
    for (const QStringList &row : rows) {
        QString line = row.front().leftJustified(widths.front());
        for (qsizetype i = 1; i < row.size(); ++i)
            line += QStringLiteral("  ") +
                    (row.size() < rows.front().size() ? row[i] : row[i].rightJustified(widths[i]));
        text += line + u'\n';
    }
    if (options.divFromFont)
        text += divLine(options, *page.grid) + u'\n';
    return text.toUtf8();
}

} // namespace Formats
