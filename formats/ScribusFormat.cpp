// A Scribus 1.5 document for a book: facing pages, the first on the right, with the page
// set-up on the document, on both master pages and on every page, and on each page an empty
// text frame over the type area, each linked to the next so that text flows on. The default
// paragraph style sets the text in the body font, named as Scribus names a face: family and
// style as fontconfig gives them, of an optically sized family the face drawn for the size
// nearest the text's ("Latin Modern Roman 10 Regular"), since Scribus knows no family alone
// and falls back on a face of its own for a name it does not know. The running head and the
// page number stand on both master pages, each in a frame of its own whose first baseline
// Scribus puts one line spacing below the frame's top (its first-line offset "line spacing"),
// so the frame's top places the line; a second pair of master pages without the running head
// is for the pages chapters open on.
//
// With a line grid the document's baseline grid has its first line one font size below the
// type area's top, and the default paragraph style sets text at the font size on that grid.
// Paragraph styles for a book's chapter and section headings, displayed quotes and notes keep
// their lines on the same grid, their space above and below in whole lines, so the running
// text after them goes on on the grid.
// Scribus sets a line only where its descenders fit in the frame, so the frames reach half
// a line distance below the type area, whose last baseline lies on its foot: room for the
// descenders, none for another line.
//
// With crop marks, the document's PDF export draws them outside the bleed, as far off the trim
// as the drawings' are.
//
// Scribus keeps lengths in points and puts every page and frame on one canvas. The first
// page stands beside an empty left-hand slot, the second below it on the left; the document
// states the scratch space and gaps that place them, so the frames' canvas positions are
// the ones Scribus itself works out.

#include "Writers.h"

#include <QXmlStreamWriter>

#include "BookStyles.h"
#include "Numbers.h"
#include "RunningLines.h"
#include "Units.h"

namespace Formats {

namespace {

long double toPoints(long double millimetres)
{
    return Geometry::pointsFromMillimetres(millimetres);
}

// A number as Scribus writes its attributes: up to 15 significant digits.
QString slaNumber(long double value)
{
    return QString::number(double(value), 'g', 15);
}

// The canvas around the pages, in points.
constexpr long double kScratchLeft = 100, kScratchTop = 20, kGapVertical = 40;

// The master pages: Scribus's own pair, and with a running head a pair without it for the pages
// a chapter opens on.
struct Master
{
    const char16_t *name;
    bool left, runningHead;
};

constexpr Master kMasters[] = {
    {u"Normal Left", true, true},
    {u"Normal Right", false, true},
    {u"Kapitelanfang links", true, false},
    {u"Kapitelanfang rechts", false, false},
};

// Scribus's own size of text, for a running head or page number without a grid.
constexpr long double kPlainFontSize = Geometry::millimetresOfPoints(12);

// Scribus names a font by family and style; without --font a serif every Debian system with
// Paginor has. Of the faces fontconfig lists, the one drawn for the size nearest the text's.
QString scribusFont(const FormatOptions &options, long double fontSize)
{
    if (const auto *face = faceForSize(options.faces, fontSize))
        return face->second;
    return (options.font.isEmpty() ? QStringLiteral("Liberation Serif") : options.font) +
           QStringLiteral(" Regular");
}

// The names of the book's paragraph styles.
QString styleName(BookParagraph paragraph)
{
    switch (paragraph) {
    case BookParagraph::Chapter:
        return QStringLiteral("Kapitel");
    case BookParagraph::Section:
        return QStringLiteral("Abschnitt");
    case BookParagraph::Quote:
        return QStringLiteral("Zitat");
    case BookParagraph::Footnote:
        return QStringLiteral("Fußnote");
    }
    return {};
}

class SlaWriter
{
public:
    SlaWriter(const Geometry::PageCalculation &c, const FormatOptions &options, QByteArray *out)
        : m_t(c.shown), m_grid(c.lines ? c.request.grid : std::nullopt),
          m_bleed(written(options.bleed)), m_marks(options.marks), m_options(options),
          m_pages(options.pages), m_xml(out)
    {
        if (options.runningLines.head)
            m_headBaseline = Geometry::headBaseline(c, *options.runningLines.head);
        if (options.runningLines.foot)
            m_footBaseline = Geometry::footBaseline(c, *options.runningLines.foot);
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void write()
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("SCRIBUSUTF8NEW"));
        m_xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.5.8"));
        m_xml.writeStartElement(QStringLiteral("DOCUMENT"));
        writeDocumentSetUp();
        if (m_marks)
            writeExportMarks();
        writeColours();
        writeDefaultParagraphStyle();
        if (m_grid) {
            m_xml.writeComment(
                QStringLiteral(" Fürs Buch: Absatzstile Kapitel, Abschnitt, Zitat und Fußnote im "
                               "Grundlinienraster, Abstände davor und danach in ganzen Zeilen, "
                               "damit der Text im Raster bleibt; eine Fußnote folgt dem Absatz, "
                               "zu dem sie gehört. Jede Schrift ist der Schnitt, den Scribus und "
                               "fontconfig für ihre Größe nennen. ") +
                (m_headBaseline ? QStringLiteral("Die Musterseiten Kapitelanfang links und "
                                                 "rechts tragen keinen Kolumnentitel. ")
                                : QString()));
            for (const BookStyle &style : kBookStyles)
                writeBookStyle(style);
        }
        writeLayer();
        writePageSets();
        const int masters = m_headBaseline ? std::size(kMasters) : 2;
        for (int master = 0; master < masters; ++master)
            writeMasterPage(master, kMasters[master]);
        for (int master = 0; master < masters; ++master)
            writeRunningLines(master, kMasters[master]);
        for (int page = 0; page < m_pages; ++page)
            writePage(page, kMasters[isLeft(page) ? 0 : 1].name, pageX(page), pageY(page));
        // The inner margin is on the left of a right-hand page, the outer on the left of a
        // left-hand one.
        for (int page = 0; page < m_pages; ++page)
            writeTextFrame(page, pageX(page) + toPoints(isLeft(page) ? m_t.aussen : m_t.innen),
                           pageY(page));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // The first page stands on the right of the first row, each further row holds a left-hand
    // and a right-hand page.
    static bool isLeft(int page) { return page % 2 == 1; }
    long double pageX(int page) const
    {
        return isLeft(page) ? kScratchLeft : kScratchLeft + toPoints(m_t.seitenbreite);
    }
    long double pageY(int page) const
    {
        return kScratchTop + ((page + 1) / 2) * (toPoints(m_t.seitenhoehe) + kGapVertical);
    }

    long double textSize() const { return m_grid ? m_grid->fontSize : kPlainFontSize; }
    QString font(long double fontSize) const { return scribusFont(m_options, fontSize); }

    void attribute(const char16_t *name, const QString &value)
    {
        m_xml.writeAttribute(QString::fromUtf16(name), value);
    }
    void length(const char16_t *name, long double millimetres)
    {
        attribute(name, slaNumber(toPoints(millimetres)));
    }

    // The page size and margins, as the document and every page state them. Facing pages
    // call the margins left and right but mean inside and outside.
    void writePageSize()
    {
        length(u"PAGEWIDTH", m_t.seitenbreite);
        length(u"PAGEHEIGHT", m_t.seitenhoehe);
        length(u"BORDERLEFT", m_t.innen);
        length(u"BORDERRIGHT", m_t.aussen);
        length(u"BORDERTOP", m_t.oben);
        length(u"BORDERBOTTOM", m_t.unten);
    }

    QString orientation() const
    {
        return m_t.seitenbreite > m_t.seitenhoehe ? QStringLiteral("1") : QStringLiteral("0");
    }

    void writeDocumentSetUp()
    {
        attribute(u"ANZPAGES", QString::number(m_pages));
        writePageSize();
        for (const char16_t *side : {u"BleedTop", u"BleedLeft", u"BleedRight", u"BleedBottom"})
            length(side, m_bleed);
        attribute(u"ORIENTATION", orientation());
        attribute(u"PAGESIZE", QStringLiteral("Custom"));
        attribute(u"FIRSTNUM", QStringLiteral("1"));
        attribute(u"BOOK", QStringLiteral("1"));  // the second page set: facing pages
        attribute(u"UNITS", QStringLiteral("1")); // millimetres in the dialogs
        attribute(u"ScratchLeft", slaNumber(kScratchLeft));
        attribute(u"ScratchTop", slaNumber(kScratchTop));
        attribute(u"ScratchRight", slaNumber(kScratchLeft));
        attribute(u"ScratchBottom", slaNumber(kScratchTop));
        attribute(u"GapHorizontal", QStringLiteral("0"));
        attribute(u"GapVertical", slaNumber(kGapVertical));
        attribute(u"DFONT", font(textSize()));
        if (m_grid) {
            // The grid's offset counts from the top of the page.
            length(u"BASEGRID", m_grid->leading);
            length(u"BASEO", m_t.oben + m_grid->fontSize);
        }
    }

    // Crop marks as Scribus's PDF export draws them, counting their offset from the bleed's
    // edge, as the drawings place theirs; the rest of the export as Scribus sets it.
    void writeExportMarks()
    {
        m_xml.writeEmptyElement(QStringLiteral("PDF"));
        const std::pair<const char16_t *, const char16_t *> settings[] = {
            {u"firstUse", u"1"},     {u"Version", u"14"},      {u"Compress", u"1"},
            {u"RGBMode", u"1"},      {u"Resolution", u"300"},  {u"PicRes", u"300"},
            {u"Permissions", u"-4"}, {u"UseSpotColors", u"1"}, {u"useDocBleeds", u"1"},
            {u"cropMarks", u"1"},
        };
        for (const auto &[name, value] : settings)
            attribute(name, QString::fromUtf16(value));
        length(u"markOffset", Geometry::cropMarkGap(double(m_bleed)) - m_bleed);
        length(u"markLength", Geometry::kMarkLength);
    }

    // The text's colour.
    void writeColours()
    {
        const std::pair<const char16_t *, const char16_t *> colours[] = {{u"Black", u"100"},
                                                                         {u"White", u"0"}};
        for (const auto &[name, black] : colours) {
            m_xml.writeEmptyElement(QStringLiteral("COLOR"));
            attribute(u"NAME", QString::fromUtf16(name));
            attribute(u"SPACE", QStringLiteral("CMYK"));
            attribute(u"C", QStringLiteral("0"));
            attribute(u"M", QStringLiteral("0"));
            attribute(u"Y", QStringLiteral("0"));
            attribute(u"K", QString::fromUtf16(black));
        }
    }

    // Text in the body font; with a grid at the grid's font size, each line on the baseline
    // grid, without one at Scribus's own size and automatic line spacing.
    void writeDefaultParagraphStyle()
    {
        m_xml.writeEmptyElement(QStringLiteral("STYLE"));
        attribute(u"NAME", QStringLiteral("Default Paragraph Style"));
        attribute(u"DefaultStyle", QStringLiteral("1"));
        attribute(u"FONT", font(textSize()));
        if (!m_grid) {
            attribute(u"FONTSIZE", QStringLiteral("12"));
            attribute(u"LINESPMode", QStringLiteral("1"));
            return;
        }
        attribute(u"LINESPMode", QStringLiteral("2")); // on the baseline grid
        length(u"LINESP", m_grid->leading);
        length(u"FONTSIZE", m_grid->fontSize);
    }

    // A chapter begins in a frame of its own; Scribus's styles break no frame.
    void writeBookStyle(const BookStyle &style)
    {
        const long double size = m_grid->fontSize * style.size;
        m_xml.writeEmptyElement(QStringLiteral("STYLE"));
        attribute(u"NAME", styleName(style.paragraph));
        attribute(u"PARENT", QStringLiteral("Default Paragraph Style"));
        attribute(u"FONT", font(size));
        length(u"FONTSIZE", size);
        attribute(u"LINESPMode", QStringLiteral("2"));
        length(u"LINESP", m_grid->leading);
        length(u"VOR", style.linesAbove * m_grid->leading);
        length(u"NACH", style.linesBelow * m_grid->leading);
        length(u"INDENT", style.indent * m_grid->fontSize);
        length(u"RMARGIN", style.indent * m_grid->fontSize);
    }

    // The one layer without which no item is shown or printed.
    void writeLayer()
    {
        m_xml.writeEmptyElement(QStringLiteral("LAYERS"));
        attribute(u"NUMMER", QStringLiteral("0"));
        attribute(u"LEVEL", QStringLiteral("0"));
        attribute(u"NAME", QStringLiteral("Hintergrund"));
        for (const char16_t *flag : {u"SICHTBAR", u"DRUCKEN", u"EDIT", u"FLOW"})
            attribute(flag, QStringLiteral("1"));
    }

    // Scribus's four page sets in its order, as BOOK picks one by its place; facing pages
    // start on the right.
    void writePageSets()
    {
        struct Set
        {
            const char16_t *name;
            int firstPage;
            QList<const char16_t *> pageNames;
        };
        const Set sets[] = {
            {u"Single Page", 0, {}},
            {u"Facing Pages", 1, {u"Left Page", u"Right Page"}},
            {u"3-Fold", 0, {u"Left Page", u"Middle", u"Right Page"}},
            {u"4-Fold", 0, {u"Left Page", u"Middle Left", u"Middle Right", u"Right Page"}},
        };
        m_xml.writeStartElement(QStringLiteral("PageSets"));
        for (const Set &set : sets) {
            m_xml.writeStartElement(QStringLiteral("Set"));
            attribute(u"Name", QString::fromUtf16(set.name));
            attribute(u"FirstPage", QString::number(set.firstPage));
            attribute(u"Rows", QStringLiteral("1"));
            attribute(u"Columns", QString::number(qMax(1, int(set.pageNames.size()))));
            for (const char16_t *pageName : set.pageNames) {
                m_xml.writeEmptyElement(QStringLiteral("PageNames"));
                attribute(u"Name", QString::fromUtf16(pageName));
            }
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void writePageElement(const char16_t *element, int number, long double x, long double y)
    {
        m_xml.writeEmptyElement(QString::fromUtf16(element));
        attribute(u"PAGEXPOS", slaNumber(x));
        attribute(u"PAGEYPOS", slaNumber(y));
        writePageSize();
        attribute(u"NUM", QString::number(number));
        attribute(u"Size", QStringLiteral("Custom"));
        attribute(u"Orientation", orientation());
    }

    void writeMasterPage(int number, const Master &master)
    {
        writePageElement(u"MASTERPAGE", number, kScratchLeft, kScratchTop);
        attribute(u"NAM", QString::fromUtf16(master.name));
        attribute(u"MNAM", QString());
        attribute(u"LEFT", master.left ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // On the left-hand master the type area starts at the outer margin, on the right-hand one
    // at the inner.
    void writeRunningLines(int number, const Master &master)
    {
        const long double x = kScratchLeft + toPoints(master.left ? m_t.aussen : m_t.innen);
        const QString name = QString::fromUtf16(master.name);
        if (m_headBaseline && master.runningHead)
            writeMasterFrame(++m_masterItem, number, name, x, *m_headBaseline, false);
        if (m_footBaseline)
            writeMasterFrame(++m_masterItem, number, name, x, *m_footBaseline, true);
    }

    // One centred line: the page number (Scribus's page number character) or a running head
    // to overwrite.
    void writeMasterFrame(int item, int master, const QString &masterName, long double x,
                          long double baseline, bool pageNumber)
    {
        const long double fontSize = textSize();
        const long double lineSpacing = m_grid ? m_grid->leading : kPlainFontSize * 1.2L;
        const QString width = slaNumber(toPoints(m_t.satzspiegelbreite));
        const QString height = slaNumber(toPoints(lineSpacing * 1.5L));
        const QString outline = QStringLiteral("M0 0 L%1 0 L%1 %2 L0 %2 L0 0 Z").arg(width, height);
        m_xml.writeStartElement(QStringLiteral("MASTEROBJECT"));
        attribute(u"XPOS", slaNumber(x));
        attribute(u"YPOS", slaNumber(kScratchTop + toPoints(baseline - lineSpacing)));
        attribute(u"OwnPage", QString::number(master));
        attribute(u"OnMasterPage", masterName);
        attribute(u"ItemID", QString::number(item));
        attribute(u"PTYPE", QStringLiteral("4"));
        attribute(u"WIDTH", width);
        attribute(u"HEIGHT", height);
        attribute(u"ANNAME", (pageNumber ? QStringLiteral("Seitenzahl %1")
                                         : QStringLiteral("Kolumnentitel %1"))
                                 .arg(masterName));
        attribute(u"path", outline);
        attribute(u"copath", outline);
        attribute(u"LAYER", QStringLiteral("0"));
        attribute(u"NEXTITEM", QStringLiteral("-1"));
        attribute(u"BACKITEM", QStringLiteral("-1"));
        attribute(u"FLOP", QStringLiteral("2")); // first baseline one line spacing down
        for (const char16_t *distance : {u"EXTRA", u"TEXTRA", u"BEXTRA", u"REXTRA"})
            attribute(distance, QStringLiteral("0"));
        m_xml.writeStartElement(QStringLiteral("StoryText"));
        const auto paragraph = [&](const char16_t *element) {
            m_xml.writeEmptyElement(QString::fromUtf16(element));
            attribute(u"ALIGN", QStringLiteral("1")); // centred
            attribute(u"LINESPMode", QStringLiteral("0"));
            length(u"LINESP", lineSpacing);
            attribute(u"FONT", font(fontSize));
            length(u"FONTSIZE", fontSize);
        };
        paragraph(u"DefaultStyle");
        if (pageNumber) {
            m_xml.writeEmptyElement(QStringLiteral("var"));
            attribute(u"name", QStringLiteral("pgno"));
        } else {
            m_xml.writeEmptyElement(QStringLiteral("ITEXT"));
            attribute(u"CH", QStringLiteral("Kolumnentitel"));
        }
        paragraph(u"trail");
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void writePage(int number, const char16_t *master, long double x, long double y)
    {
        writePageElement(u"PAGE", number, x, y);
        attribute(u"NAM", QString());
        attribute(u"MNAM", QString::fromUtf16(master));
    }

    // The frame on the first page holds the story, each further one continues it.
    void writeTextFrame(int page, long double x, long double pageY)
    {
        const QString width = slaNumber(toPoints(m_t.satzspiegelbreite));
        const long double depth = m_grid ? m_grid->leading / 2 : 0;
        const QString height = slaNumber(toPoints(m_t.satzspiegelhoehe + depth));
        const QString outline = QStringLiteral("M0 0 L%1 0 L%1 %2 L0 %2 L0 0 Z").arg(width, height);
        const bool first = page == 0, last = page == m_pages - 1;
        m_xml.writeStartElement(QStringLiteral("PAGEOBJECT"));
        attribute(u"XPOS", slaNumber(x));
        attribute(u"YPOS", slaNumber(pageY + toPoints(m_t.oben)));
        attribute(u"OwnPage", QString::number(page));
        attribute(u"ItemID", QString::number(page + 1));
        attribute(u"PTYPE", QStringLiteral("4")); // a text frame
        attribute(u"WIDTH", width);
        attribute(u"HEIGHT", height);
        attribute(u"ANNAME", QStringLiteral("Textrahmen %1").arg(page + 1));
        attribute(u"path", outline);
        attribute(u"copath", outline);
        attribute(u"LAYER", QStringLiteral("0"));
        attribute(u"NEXTITEM", last ? QStringLiteral("-1") : QString::number(page + 2));
        attribute(u"BACKITEM", first ? QStringLiteral("-1") : QString::number(page));
        if (first) {
            m_xml.writeStartElement(QStringLiteral("StoryText"));
            m_xml.writeEmptyElement(QStringLiteral("DefaultStyle"));
            m_xml.writeEmptyElement(QStringLiteral("trail"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    const Geometry::TypeArea &m_t;
    const std::optional<Geometry::LineGrid> m_grid;
    const long double m_bleed;
    const bool m_marks;
    const FormatOptions &m_options;
    const int m_pages;
    std::optional<long double> m_headBaseline, m_footBaseline; // from the page's top
    int m_masterItem = 1000;

    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray writeScribus(const Geometry::PageCalculation &c, const FormatOptions &options)
{
    QByteArray out;
    SlaWriter(c, options, &out).write();
    return out;
}

} // namespace Formats
