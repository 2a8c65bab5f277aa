// A LibreOffice Writer document as one flat ODF file: a page style with the page size and
// mirrored margins, so that left and right name the inner and outer margin of a
// right-hand page and Writer swaps them on left-hand pages, and one empty paragraph to
// write in.
//
// With a line grid the body text style has the grid's font size and line distance, and it
// and the page keep to the register (Writer's page line spacing), so lines on facing pages
// share their baselines whatever stands between them. Writer holds a line distance in whole
// twips and sets each line in a box that tall, its baseline four fifths of the box below the
// box's top. So the page's body starts where the first line's box puts its baseline one font
// size below the type area's top, shifted by half of what the rounding to twips adds up to
// over the page, so that no line strays from the grid by more than half of that; and the body
// holds the n boxes and no further one.
//
// A book's chapter and section headings, displayed quotes and footnotes have Writer's own
// styles for them ("Heading 1", "Heading 2", "Quotations", "Footnote"), here in the body font.
// With a grid their space above and below is whole lines and the headings and quotes keep to
// the register too, a heading as many lines tall as its size needs; the footnotes, smaller,
// stand a line apart under a separator that with its spacing takes one line, so the footnote
// area takes whole lines from the foot of the body and leaves the lines above on the grid. A
// chapter opens on a page style of its own without the header, its body where the others'
// is.
//
// A running head and a page number stand in Writer's header and footer, which Writer takes
// out of the page's top and bottom margins: the margins shrink by what the header and footer
// with their spacing take, so the body keeps its place and its lines. Each holds one line
// whose box puts its baseline where the running line stands.

#include "Writers.h"

#include "BookStyles.h"

#include <QXmlStreamWriter>

#include "MillimetreText.h"
#include "Numbers.h"
#include "RunningLines.h"
#include "Units.h"

#include <algorithm>
#include <cmath>

namespace Formats {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// Writer's own names for its styles.
const QString kBodyStyle = QStringLiteral("Text_20_body");
const QString kHeaderStyle = QStringLiteral("Header");
const QString kFooterStyle = QStringLiteral("Footer");
// The page of a chapter's opening carries no running head: a page style of its own.
const QString kPage = QStringLiteral("Standard");
const QString kOpeningPage = QStringLiteral("Kapitelanfang");

// Writer's names for a book's paragraphs, and its display names.
struct WriterStyleName
{
    BookParagraph paragraph;
    const char16_t *name, *displayName;
};

constexpr WriterStyleName kWriterStyleNames[] = {
    {BookParagraph::Chapter, u"Heading_20_1", u"Heading 1"},
    {BookParagraph::Section, u"Heading_20_2", u"Heading 2"},
    {BookParagraph::Quote, u"Quotations", u"Quotations"},
    {BookParagraph::Footnote, u"Footnote", u"Footnote"},
};

// The separator over the footnotes; with its spacing it takes one line of the grid.
constexpr long double kFootnoteRuleWidth = 0.2; // mm

// Writer's default size of text, for a running head or page number without a grid.
constexpr long double kPlainFontSize = Geometry::millimetresOfPoints(12);

// Writer keeps lengths in twips, 1/1440 inch, rounding what it reads to the nearest.
long double inWholeTwips(long double millimetres)
{
    return Geometry::millimetresFromTwips(std::round(Geometry::twipsFromMillimetres(millimetres)));
}

// How far below the top of a line's box of a fixed height Writer puts the baseline.
long double ascentOfLine(long double lineHeight)
{
    return Geometry::millimetresFromTwips(
        std::floor(4 * std::round(Geometry::twipsFromMillimetres(lineHeight)) / 5));
}

// Below the page's body each length Writer reads may round by half a twip.
constexpr long double kRoundingRoom = 0.05; // mm

// Enough digits that Writer's rounding to twips is the only one.
QString fineMillimetres(long double value)
{
    return withoutTrailingZeros(double(value), 4) + QStringLiteral("mm");
}

// What is left of the page below the top margin once Writer has set the grid's lines.
long double roomBelowLines(const Geometry::PageCalculation &c)
{
    const Geometry::TypeArea &t = c.shown;
    return t.seitenhoehe - t.oben - *c.lines * inWholeTwips(c.request.grid->leading);
}

// A header or footer: the line height of its one line and its spacing from the body.
struct Band
{
    long double lineHeight, spacing;
};

struct WriterPage
{
    long double marginTop, marginBottom;
    long double bodyTop;                    // the margin above the body where no header stands
    std::optional<Geometry::LineGrid> grid; // the line distance as given, not in twips
    long double marginalFontSize;           // of the running head and the page number
    std::optional<Band> header, footer;
    QString font;
};

WriterPage writerPage(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    const Geometry::TypeArea &t = c.shown;
    WriterPage page{t.oben, t.unten, t.oben, std::nullopt, kPlainFontSize, {}, {}, options.font};
    long double bodyTop = t.oben, bodyBottom = t.oben + t.satzspiegelhoehe;
    long double marginalLine = kPlainFontSize * 1.2L;
    if (c.lines) {
        const Geometry::LineGrid grid = *c.request.grid;
        const long double leading = inWholeTwips(grid.leading);
        page.grid = grid;
        page.marginalFontSize = grid.fontSize;
        marginalLine = leading;
        bodyTop = Geometry::firstBaseline(c) - ascentOfLine(leading) +
                  (*c.lines - 1) * (grid.leading - leading) / 2;
        bodyBottom = bodyTop + *c.lines * leading + kRoundingRoom;
    }
    page.marginTop = page.bodyTop = qMax<long double>(0, bodyTop);
    page.marginBottom = qMax<long double>(0, t.seitenhoehe - bodyBottom);
    // A line's box lower than the room between the running line and the body, so that the
    // header or footer needs no spacing less than none.
    if (const auto head = options.runningLines.head) {
        const long double baseline = Geometry::headBaseline(c, *head);
        const long double lineHeight = inWholeTwips(qMin(marginalLine, (bodyTop - baseline) * 5));
        const long double top = qMax<long double>(0, baseline - ascentOfLine(lineHeight));
        page.header = Band{lineHeight, qMax<long double>(0, bodyTop - top - lineHeight)};
        page.marginTop = top;
    }
    if (const auto foot = options.runningLines.foot) {
        const long double baseline = Geometry::footBaseline(c, *foot);
        const long double lineHeight =
            inWholeTwips(qMin(marginalLine, (baseline - bodyBottom) * 5 / 4));
        const long double top = baseline - ascentOfLine(lineHeight);
        page.footer = Band{lineHeight, qMax<long double>(0, top - bodyBottom)};
        page.marginBottom = qMax<long double>(0, t.seitenhoehe - top - lineHeight);
    }
    return page;
}

class FodtWriter
{
public:
    explicit FodtWriter(QByteArray *out) : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void write(const Geometry::TypeArea &t, const WriterPage &page)
    {
        m_xml.writeStartDocument();
        m_xml.writeNamespace(kOffice, QStringLiteral("office"));
        m_xml.writeNamespace(kStyle, QStringLiteral("style"));
        m_xml.writeNamespace(kText, QStringLiteral("text"));
        m_xml.writeNamespace(kFo, QStringLiteral("fo"));
        m_xml.writeNamespace(kSvg, QStringLiteral("svg"));
        m_xml.writeStartElement(kOffice, QStringLiteral("document"));
        m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.3"));
        m_xml.writeAttribute(kOffice, QStringLiteral("mimetype"),
                             QStringLiteral("application/vnd.oasis.opendocument.text"));
        if (!page.font.isEmpty())
            writeFontFace(page.font);
        writeStyles(page);
        m_xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
        writePageLayout(kPage, t, page, page.marginTop, page.header);
        if (page.header)
            writePageLayout(kOpeningPage, t, page, page.bodyTop, std::nullopt);
        m_xml.writeEndElement();
        m_xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
        writeMasterPage(kPage, page, true);
        if (page.header)
            writeMasterPage(kOpeningPage, page, false);
        m_xml.writeEndElement();

        m_xml.writeStartElement(kOffice, QStringLiteral("body"));
        m_xml.writeStartElement(kOffice, QStringLiteral("text"));
        m_xml.writeEmptyElement(kText, QStringLiteral("p"));
        if (hasBodyStyle(page))
            m_xml.writeAttribute(kText, QStringLiteral("style-name"), kBodyStyle);
        m_xml.writeEndElement();
        m_xml.writeEndElement();

        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    static bool hasBodyStyle(const WriterPage &page) { return page.grid || !page.font.isEmpty(); }

    void writeFontFace(const QString &family)
    {
        m_xml.writeStartElement(kOffice, QStringLiteral("font-face-decls"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("font-face"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), family);
        m_xml.writeAttribute(kSvg, QStringLiteral("font-family"), family);
        m_xml.writeEndElement();
    }

    void writeStyles(const WriterPage &page)
    {
        if (!hasBodyStyle(page) && !page.header && !page.footer)
            return;
        m_xml.writeStartElement(kOffice, QStringLiteral("styles"));
        if (page.grid)
            m_xml.writeComment(
                QStringLiteral(
                    " Fürs Buch: Überschrift 1 und 2 (Heading 1/2), Zitat (Quotations) und "
                    "Fußnote (Footnote) in der Grundschrift, Abstände davor und danach in ganzen "
                    "Zeilen, Überschriften und Zitate registerhaltig; Fußnoten stehen eine Zeile "
                    "auseinander unter einem Strich, der mit seinen Abständen eine Zeile belegt. "
                    "So bleibt der Text auf jeder Seite im Zeilenraster. ") +
                (page.header ? QStringLiteral("Ein Kapitel beginnt auf der Seitenvorlage "
                                              "Kapitelanfang, ohne Kolumnentitel. ")
                             : QString()));
        if (hasBodyStyle(page)) {
            writeBodyStyle(page);
            for (const BookStyle &style : kBookStyles)
                writeBookStyle(page, style);
        }
        if (page.header)
            writeMarginalStyle(kHeaderStyle, page, *page.header);
        if (page.footer)
            writeMarginalStyle(kFooterStyle, page, *page.footer);
        m_xml.writeEndElement();
    }

    void startParagraphStyle(const QString &name, const QString &displayName,
                             const QString &styleClass)
    {
        m_xml.writeStartElement(kStyle, QStringLiteral("style"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), name);
        m_xml.writeAttribute(kStyle, QStringLiteral("display-name"), displayName);
        m_xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
        m_xml.writeAttribute(kStyle, QStringLiteral("parent-style-name"),
                             QStringLiteral("Standard"));
        m_xml.writeAttribute(kStyle, QStringLiteral("class"), styleClass);
    }

    void writeTextProperties(const QString &font, std::optional<long double> size)
    {
        m_xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
        if (size)
            m_xml.writeAttribute(kFo, QStringLiteral("font-size"), points(*size));
        if (!font.isEmpty())
            m_xml.writeAttribute(kStyle, QStringLiteral("font-name"), font);
    }

    // A paragraph may break after any line: a page kept a line short for a widow or an orphan
    // would end above the last line of the grid.
    void breakAnyLine()
    {
        m_xml.writeAttribute(kFo, QStringLiteral("widows"), QStringLiteral("0"));
        m_xml.writeAttribute(kFo, QStringLiteral("orphans"), QStringLiteral("0"));
    }

    // The grid's font size and line distance, no space between paragraphs, on the register.
    void writeBodyStyle(const WriterPage &page)
    {
        startParagraphStyle(kBodyStyle, QStringLiteral("Text body"), QStringLiteral("text"));
        if (page.grid) {
            m_xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
            m_xml.writeAttribute(kFo, QStringLiteral("margin-top"), QStringLiteral("0mm"));
            m_xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), QStringLiteral("0mm"));
            m_xml.writeAttribute(kFo, QStringLiteral("line-height"),
                                 fineMillimetres(page.grid->leading));
            m_xml.writeAttribute(kStyle, QStringLiteral("register-true"), QStringLiteral("true"));
            breakAnyLine();
        }
        writeTextProperties(page.font,
                            page.grid ? std::optional(page.grid->fontSize) : std::nullopt);
        m_xml.writeEndElement();
    }

    void writeBookStyle(const WriterPage &page, const BookStyle &style)
    {
        const WriterStyleName &names =
            *std::find_if(std::begin(kWriterStyleNames), std::end(kWriterStyleNames),
                          [&](const WriterStyleName &n) { return n.paragraph == style.paragraph; });
        const bool heading =
            style.paragraph == BookParagraph::Chapter || style.paragraph == BookParagraph::Section;
        startParagraphStyle(QString::fromUtf16(names.name), QString::fromUtf16(names.displayName),
                            heading ? QStringLiteral("text") : QStringLiteral("extra"));
        if (style.newPage && page.header)
            m_xml.writeAttribute(kStyle, QStringLiteral("master-page-name"), kOpeningPage);
        if (heading) {
            m_xml.writeAttribute(kStyle, QStringLiteral("default-outline-level"),
                                 style.paragraph == BookParagraph::Chapter ? QStringLiteral("1")
                                                                           : QStringLiteral("2"));
            m_xml.writeAttribute(kStyle, QStringLiteral("next-style-name"), kBodyStyle);
        }
        m_xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
        if (style.newPage && !page.header)
            m_xml.writeAttribute(kFo, QStringLiteral("break-before"), QStringLiteral("page"));
        if (heading)
            m_xml.writeAttribute(kFo, QStringLiteral("keep-with-next"), QStringLiteral("always"));
        if (page.grid) {
            const long double leading = page.grid->leading;
            const long double indent = style.indent * page.grid->fontSize;
            m_xml.writeAttribute(kFo, QStringLiteral("margin-top"),
                                 fineMillimetres(style.linesAbove * leading));
            m_xml.writeAttribute(kFo, QStringLiteral("margin-bottom"),
                                 fineMillimetres(style.linesBelow * leading));
            if (indent > 0) {
                m_xml.writeAttribute(kFo, QStringLiteral("margin-left"), fineMillimetres(indent));
                m_xml.writeAttribute(kFo, QStringLiteral("margin-right"), fineMillimetres(indent));
            }
            // A heading's line as tall as its text needs, which the register rounds up to
            // whole lines.
            m_xml.writeAttribute(heading ? kStyle : kFo,
                                 heading ? QStringLiteral("line-height-at-least")
                                         : QStringLiteral("line-height"),
                                 fineMillimetres(leading));
            if (style.paragraph != BookParagraph::Footnote)
                m_xml.writeAttribute(kStyle, QStringLiteral("register-true"),
                                     QStringLiteral("true"));
            if (!heading)
                breakAnyLine();
        }
        writeTextProperties(page.font, page.grid ? std::optional(page.grid->fontSize * style.size)
                                                 : std::nullopt);
        m_xml.writeEndElement();
    }

    // The running head or page number, centred over or under the type area.
    void writeMarginalStyle(const QString &name, const WriterPage &page, const Band &band)
    {
        startParagraphStyle(name, name, QStringLiteral("extra"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("paragraph-properties"));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-top"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kFo, QStringLiteral("line-height"), fineMillimetres(band.lineHeight));
        m_xml.writeAttribute(kFo, QStringLiteral("text-align"), QStringLiteral("center"));
        writeTextProperties(page.font, page.marginalFontSize);
        m_xml.writeEndElement();
    }

    void writeBand(const QString &element, const QString &spacing, const Band &band)
    {
        m_xml.writeStartElement(kStyle, element);
        m_xml.writeEmptyElement(kStyle, QStringLiteral("header-footer-properties"));
        m_xml.writeAttribute(kFo, QStringLiteral("min-height"), fineMillimetres(band.lineHeight));
        m_xml.writeAttribute(kFo, spacing, fineMillimetres(band.spacing));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-left"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kFo, QStringLiteral("margin-right"), QStringLiteral("0mm"));
        m_xml.writeAttribute(kStyle, QStringLiteral("dynamic-spacing"), QStringLiteral("false"));
        m_xml.writeEndElement();
    }

    // Half a line above the rule, the rest of the line below it.
    void writeFootnoteRule(long double leading)
    {
        m_xml.writeEmptyElement(kStyle, QStringLiteral("footnote-sep"));
        m_xml.writeAttribute(kStyle, QStringLiteral("width"), fineMillimetres(kFootnoteRuleWidth));
        m_xml.writeAttribute(kStyle, QStringLiteral("distance-before-sep"),
                             fineMillimetres(leading / 2));
        m_xml.writeAttribute(kStyle, QStringLiteral("distance-after-sep"),
                             fineMillimetres(leading / 2 - kFootnoteRuleWidth));
        m_xml.writeAttribute(kStyle, QStringLiteral("line-style"), QStringLiteral("solid"));
        m_xml.writeAttribute(kStyle, QStringLiteral("adjustment"), QStringLiteral("left"));
        m_xml.writeAttribute(kStyle, QStringLiteral("rel-width"), QStringLiteral("25%"));
        m_xml.writeAttribute(kStyle, QStringLiteral("color"), QStringLiteral("#000000"));
    }

    // Each page style's layout is named after it.
    static QString layoutName(const QString &pageStyle)
    {
        return pageStyle == kPage ? QStringLiteral("Buchseite") : pageStyle;
    }

    void writePageLayout(const QString &pageStyle, const Geometry::TypeArea &t,
                         const WriterPage &page, long double marginTop,
                         const std::optional<Band> &header)
    {
        m_xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), layoutName(pageStyle));
        m_xml.writeAttribute(kStyle, QStringLiteral("page-usage"), QStringLiteral("mirrored"));
        m_xml.writeStartElement(kStyle, QStringLiteral("page-layout-properties"));
        const std::pair<const char *, long double> lengths[] = {
            {"page-width", t.seitenbreite}, {"page-height", t.seitenhoehe},
            {"margin-top", marginTop},      {"margin-bottom", page.marginBottom},
            {"margin-left", t.innen},       {"margin-right", t.aussen},
        };
        for (const auto &[name, value] : lengths)
            m_xml.writeAttribute(kFo, QString::fromLatin1(name), fineMillimetres(value));
        if (page.grid) {
            m_xml.writeAttribute(kStyle, QStringLiteral("register-truth-ref-style-name"),
                                 kBodyStyle);
            writeFootnoteRule(page.grid->leading);
        }
        m_xml.writeEndElement();
        if (header)
            writeBand(QStringLiteral("header-style"), QStringLiteral("margin-bottom"), *header);
        if (page.footer)
            writeBand(QStringLiteral("footer-style"), QStringLiteral("margin-top"), *page.footer);
        m_xml.writeEndElement();
    }

    // The running head is a placeholder to overwrite; the page number is Writer's field. A
    // chapter's opening page is followed by the pages with the running head.
    void writeMasterPage(const QString &name, const WriterPage &page, bool withHeader)
    {
        m_xml.writeStartElement(kStyle, QStringLiteral("master-page"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), name);
        m_xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"), layoutName(name));
        if (name != kPage)
            m_xml.writeAttribute(kStyle, QStringLiteral("next-style-name"), kPage);
        if (page.header && withHeader) {
            m_xml.writeStartElement(kStyle, QStringLiteral("header"));
            m_xml.writeStartElement(kText, QStringLiteral("p"));
            m_xml.writeAttribute(kText, QStringLiteral("style-name"), kHeaderStyle);
            m_xml.writeCharacters(QStringLiteral("Kolumnentitel"));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        if (page.footer) {
            m_xml.writeStartElement(kStyle, QStringLiteral("footer"));
            m_xml.writeStartElement(kText, QStringLiteral("p"));
            m_xml.writeAttribute(kText, QStringLiteral("style-name"), kFooterStyle);
            m_xml.writeStartElement(kText, QStringLiteral("page-number"));
            m_xml.writeAttribute(kText, QStringLiteral("select-page"), QStringLiteral("current"));
            m_xml.writeCharacters(QStringLiteral("1"));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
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

QByteArray writeOdt(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    QByteArray out;
    FodtWriter(&out).write(c.shown, writerPage(c, options));
    return out;
}

} // namespace Formats
