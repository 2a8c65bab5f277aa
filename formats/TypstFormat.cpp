// Typst's page set rule; inside and outside follow the page's side. With a line grid, each
// line's frame reaches from its baseline up by the font size, and the leading fills the rest
// of the line distance, so the first baseline lies one font size below the type area's top
// and each further one a line distance lower, across paragraphs too. The header's frame ends
// at its baseline and the footer's begins at its own, so the header's ascent and the footer's
// descent place the two baselines.

#include "Writers.h"

#include "CheckedReal.h"
#include "Numbers.h"

using namespace Qt::StringLiterals;

namespace Formats {

namespace {

// A Typst string literal.
QString typstString(const QString &text)
{
    QString quoted = u"\""_s;
    for (const QChar ch : text) {
        if (ch == u'"' || ch == u'\\')
            quoted += u'\\';
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            quoted += u"\\u{%1}"_s.arg(ch.unicode(), 0, 16);
        else
            quoted += ch;
    }
    return quoted + u'"';
}

} // namespace

QByteArray writeTypst(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    QString text =
        QStringLiteral("#set page(width: %1, height: %2, margin: (top: %3, bottom: %4, "
                       "inside: %5, outside: %6))\n")
            .arg(millimetres(t.seitenbreite), millimetres(t.seitenhoehe), millimetres(t.oben),
                 millimetres(t.unten), millimetres(t.innen), millimetres(t.aussen));
    if (c.lines) {
        using R = Geometry::CheckedReal;
        const Geometry::LineGrid &grid = *c.request.grid;
        const QString size = points(grid.fontSize);
        const QString gap = points((R(grid.leading) - R(grid.fontSize)).value());
        text += QStringLiteral("#set text(size: %1, top-edge: %1, bottom-edge: \"baseline\")\n"
                               "#set par(leading: %2)\n"
                               "#show par: set block(spacing: %2)\n")
                    .arg(size, gap);
    }
    using R = Geometry::CheckedReal;
    const Geometry::RunningLines &running = options.runningLines;
    if (running.head)
        text += u"#set page(header-ascent: %1, header: { set text(bottom-edge: \"baseline\"); "
                u"align(center)[Kolumnentitel] })\n"_s.arg(
                    points((R(t.oben) - R(Geometry::headBaseline(c, *running.head))).value()));
    if (running.foot)
        text += u"#set page(footer-descent: %1, footer: { set text(top-edge: \"baseline\"); "
                u"align(center, counter(page).display()) })\n"_s.arg(points(
                    (R(Geometry::footBaseline(c, *running.foot)) - R(t.seitenhoehe) + R(t.unten))
                        .value()));
    if (!options.font.isEmpty())
        text += u"#set text(font: %1)\n"_s.arg(typstString(options.font));
    return text.toUtf8();
}

} // namespace Formats
