// A LibreOffice Writer document as one flat ODF file: a page style with the page size and
// mirrored margins, so that left and right name the inner and outer margin of a
// right-hand page and Writer swaps them on left-hand pages, and one empty paragraph to
// write in.
//
// With a line grid the body text style has the grid's font size and line distance, and it
// and the page keep to the register (Writer's page line spacing), so lines on facing pages
// share their baselines whatever stands between them. Writer sets each line in a box one
// line distance tall, hung from the top of the type area, where the grid's type area is one
// font size and n - 1 line distances tall; so the page style's bottom margin leaves room for
// n boxes and half a line more, room no further line fits into.

#include "Writers.h"

#include <QXmlStreamWriter>

#include "MillimetreText.h"
#include "Numbers.h"
#include "Units.h"

#include <cmath>

namespace Formats {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

const QString kBodyStyle = QStringLiteral("Text_20_body"); // Writer's own "Text body"

// Writer keeps lengths in twips, 1/1440 inch. A line distance written in whole twips makes n
// lines take exactly n times it.
long double inWholeTwips(long double millimetres)
{
    return Geometry::millimetresFromTwips(std::round(Geometry::twipsFromMillimetres(millimetres)));
}

// Below the page's body each length Writer reads may round by half a twip.
constexpr long double kRoundingRoom = 0.05; // mm

// What is left of the page below the top margin once Writer has set the grid's lines.
long double roomBelowLines(const Geometry::PageCalculation &c)
{
    const Geometry::TypeArea &t = c.shown;
    return t.seitenhoehe - t.oben - *c.lines * inWholeTwips(c.request.grid->leading);
}

struct WriterGrid
{
    long double leading, fontSize, bottomMargin;
};

WriterGrid writerGrid(const Geometry::PageCalculation &c)
{
    const long double leading = inWholeTwips(c.request.grid->leading);
    return {leading, c.request.grid->fontSize,
            qMax<long double>(0, roomBelowLines(c) - leading / 2)};
}

class FodtWriter
{
public:
    explicit FodtWriter(QByteArray *out) : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void write(const Geometry::TypeArea &t, const std::optional<WriterGrid> &grid)
    {
        m_xml.writeStartDocument();
        m_xml.writeNamespace(kOffice, QStringLiteral("office"));
        m_xml.writeNamespace(kStyle, QStringLiteral("style"));
        m_xml.writeNamespace(kText, QStringLiteral("text"));
        m_xml.writeNamespace(kFo, QStringLiteral("fo"));
        m_xml.writeStartElement(kOffice, QStringLiteral("document"));
        m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.3"));
        m_xml.writeAttribute(kOffice, QStringLiteral("mimetype"),
                             QStringLiteral("application/vnd.oasis.opendocument.text"));
        if (grid)
            writeBodyStyle(*grid);
        writePageLayout(t, grid);

        m_xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("master-page"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Standard"));
        m_xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"),
                             QStringLiteral("Buchseite"));
        m_xml.writeEndElement();

        m_xml.writeStartElement(kOffice, QStringLiteral("body"));
        m_xml.writeStartElement(kOffice, QStringLiteral("text"));
        m_xml.writeEmptyElement(kText, QStringLiteral("p"));
        if (grid)
            m_xml.writeAttribute(kText, QStringLiteral("style-name"), kBodyStyle);
        m_xml.writeEndElement();
        m_xml.writeEndElement();

        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // The grid's font size and line distance, no space between paragraphs, on the register.
    void writeBodyStyle(const WriterGrid &grid)
    {
        m_xml.writeStartElement(kOffice, QStringLiteral("styles"));
        m_xml.writeStartElement(kStyle, QStringLiteral("style"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), kBodyStyle);
        m_xml.writeAttribute(kStyle, QStringLiteral("display-name"), QStringLiteral("Text body"));
        m_xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
        m_xml.writeAttribute(kStyle, QStringLiteral("parent-style-name"),
                             QStringLiteral("Standard"));
        m_xml.writeAttribute(kStyle, QStringLiteral("class"), QStringLiteral("text"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-top"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kFo, QStringLiteral("line-height"), points(grid.leading));
        m_xml.writeAttribute(kStyle, QStringLiteral("register-true"), QStringLiteral("true"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
        m_xml.writeAttribute(kFo, QStringLiteral("font-size"), points(grid.fontSize));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void writePageLayout(const Geometry::TypeArea &t, const std::optional<WriterGrid> &grid)
    {
        m_xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
        m_xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Buchseite"));
        m_xml.writeAttribute(kStyle, QStringLiteral("page-usage"), QStringLiteral("mirrored"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("page-layout-properties"));
        const std::pair<const char *, long double> lengths[] = {
            {"page-width", t.seitenbreite}, {"page-height", t.seitenhoehe},
            {"margin-top", t.oben},         {"margin-bottom", grid ? grid->bottomMargin : t.unten},
            {"margin-left", t.innen},       {"margin-right", t.aussen},
        };
        for (const auto &[name, value] : lengths)
            m_xml.writeAttribute(kFo, QString::fromLatin1(name), millimetres(value));
        if (grid)
            m_xml.writeAttribute(kStyle, QStringLiteral("register-truth-ref-style-name"),
                                 kBodyStyle);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

} // namespace

void requireRoomForLineBoxes(const Geometry::PageCalculation &c, const FormatOptions &)
{
    if (c.lines && roomBelowLines(c) < kRoundingRoom)
        throw UnsettablePage::because(
            QStringLiteral(
                "für %1 Zeilen zu %2 mm braucht Writer mehr als die %3 mm unter dem oberen Rand")
                .arg(*c.lines)
                .arg(Geometry::millimetreText(c.request.grid->leading),
                     Geometry::millimetreText(c.shown.seitenhoehe - c.shown.oben)));
}

QByteArray writeOdt(const Geometry::PageCalculation &c, const FormatOptions &)
{
    QByteArray out;
    FodtWriter(&out).write(c.shown, c.lines ? std::optional(writerGrid(c)) : std::nullopt);
    return out;
}

} // namespace Formats
