// The Writer document, filled with numbered lines and turned into a PDF by LibreOffice
// itself (soffice --headless, a profile of its own for each run), then measured with
// pdftotext: the page size; on the right-hand first page the lines start at the inner
// margin and the right-aligned ones end at the outer margin, on the left-hand second page
// the other way round; the lines start at the type area's top, and both pages hold as many.
// Without a grid they fill the type area to its foot and no further. With a grid each page
// holds the JSON's lines a leading apart, on the same baselines on both pages, the first a
// font size below the top and the last on the foot; and on a
// third page, after a heading of another size, the lines go on on those baselines: the
// register holds.

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "LayoutPrograms.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

const QString kOffice = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0"_s;
const QString kStyle = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0"_s;
const QString kText = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0"_s;
const QString kFo = u"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"_s;

// Filling the document as a user would, by XML.
class Filling
{
public:
    // The numbers at numberSize, in points.
    Filling(const QByteArray &fodt, double numberSize)
    {
        if (!m_document.setContent(fodt, true))
            return;
        m_body = m_document.elementsByTagNameNS(kOffice, u"text"_s).item(0).toElement();
        const QDomElement empty = m_body.firstChildElement();
        m_bodyStyle = empty.attributeNS(kText, u"style-name"_s);
        m_body.removeChild(empty);
        m_styles = m_document.elementsByTagNameNS(kOffice, u"automatic-styles"_s).item(0);
        style(u"Rechtsbuendig"_s, u"paragraph"_s, m_bodyStyle)
            .appendChild(properties(u"paragraph"_s, {{u"fo:text-align"_s, u"end"_s}}));
        style(u"Klein"_s, u"text"_s)
            .appendChild(properties(u"text"_s, {{u"fo:font-size"_s, u"%1pt"_s.arg(numberSize)}}));
        QDomElement heading = style(u"Zwischentitel"_s, u"paragraph"_s);
        heading.appendChild(properties(
            u"paragraph"_s, {{u"fo:break-before"_s, u"page"_s}, {u"fo:margin-top"_s, u"2.3mm"_s}}));
        heading.appendChild(properties(u"text"_s, {{u"fo:font-size"_s, u"17pt"_s}}));
    }

    // "Zeile <n> gypsum" in the document's paragraph style, every second line aligned right.
    void numberedLines(int from, int to)
    {
        for (int n = from; n <= to; ++n) {
            QDomElement line = paragraph(n % 2 == 0 ? u"Rechtsbuendig"_s : m_bodyStyle);
            line.appendChild(m_document.createTextNode(u"Zeile "_s));
            QDomElement number = m_document.createElementNS(kText, u"text:span"_s);
            number.setAttributeNS(kText, u"text:style-name"_s, u"Klein"_s);
            number.appendChild(m_document.createTextNode(QString::number(n)));
            line.appendChild(number);
            line.appendChild(m_document.createTextNode(u" gypsum"_s));
        }
    }

    // A half-size word after the running head and the page number, for their baselines.
    void markMarginalLines()
    {
        const QDomNodeList paragraphs = m_document.elementsByTagNameNS(kText, u"p"_s);
        for (int i = 0; i < paragraphs.size(); ++i) {
            QDomElement p = paragraphs.item(i).toElement();
            const QString parent = p.parentNode().localName();
            if (parent != u"header"_s && parent != u"footer"_s)
                continue;
            p.appendChild(m_document.createTextNode(u" "_s));
            QDomElement mark = m_document.createElementNS(kText, u"text:span"_s);
            mark.setAttributeNS(kText, u"text:style-name"_s, u"Klein"_s);
            mark.appendChild(m_document.createTextNode(u"gx"_s));
            p.appendChild(mark);
        }
    }

    // A heading of another size and line height at the top of a new page.
    void heading()
    {
        paragraph(u"Zwischentitel"_s).appendChild(m_document.createTextNode(u"Zwischentitel"_s));
    }

    QByteArray bytes() const { return m_body.isNull() ? QByteArray() : m_document.toByteArray(); }

private:
    QDomElement paragraph(const QString &style)
    {
        QDomElement p = m_document.createElementNS(kText, u"text:p"_s);
        if (!style.isEmpty())
            p.setAttributeNS(kText, u"text:style-name"_s, style);
        m_body.appendChild(p);
        return p;
    }
    QDomElement style(const QString &name, const QString &family, const QString &parent = {})
    {
        QDomElement style = m_document.createElementNS(kStyle, u"style:style"_s);
        style.setAttributeNS(kStyle, u"style:name"_s, name);
        style.setAttributeNS(kStyle, u"style:family"_s, family);
        if (!parent.isEmpty())
            style.setAttributeNS(kStyle, u"style:parent-style-name"_s, parent);
        m_styles.appendChild(style);
        return style;
    }
    // The properties of one kind ("paragraph", "text") a style sets.
    QDomElement properties(const QString &kind,
                           const QList<std::pair<QString, QString>> &attributes)
    {
        QDomElement element =
            m_document.createElementNS(kStyle, u"style:%1-properties"_s.arg(kind));
        for (const auto &[name, value] : attributes)
            element.setAttributeNS(kFo, name, value);
        return element;
    }

    QDomDocument m_document;
    QDomElement m_body;
    QDomNode m_styles;
    QString m_bodyStyle;
};

// The baseline of the running head or page number a line holds, marked by its half-size word.
std::optional<double> marginalBaseline(const PdfPage &page, const QString &firstWord)
{
    for (const PdfLine &line : page.lines)
        if (line.words.size() == 2 && line.words[0].text == firstWord &&
            line.words[1].text == u"gx")
            return baseline(line);
    return std::nullopt;
}

// The fonts a PDF embeds, as pdffonts names them: "ABCDEF+LiberationSerif".
QStringList pdfFonts(const QString &pdf)
{
    const ProgramRun r = runIn(QDir::currentPath(), u"pdffonts"_s, {pdf});
    QStringList names;
    for (const QString &line : r.standardOutput.split(u'\n').mid(2))
        if (!line.isEmpty())
            names.append(line.section(u' ', 0, 0));
    return names;
}

// pdftotext boxes a word by its font's advances, ascent and descent, which may stand a
// little off the margin or the line Writer sets the word against.
constexpr double kGlyphBox = 0.1; // mm
// Writer keeps lengths in twips, 1/1440 inch, and places each line to a twip.
constexpr double kTwip = 25.4 / 1440;

} // namespace

class TestWriterDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writerSetsTheBook_data();
    void writerSetsTheBook();
    void runningLinesAndFont_data();
    void runningLinesAndFont();

private:
    // The PDF LibreOffice makes of the document; empty where it makes none.
    QString converted(const QTemporaryDir &dir, const QByteArray &fodt);

    QString m_soffice;
};

void TestWriterDocument::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice Writer is not installed (Debian package libreoffice-writer-nogui; "
              "./dev test installs it)");
}

void TestWriterDocument::writerSetsTheBook_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("golden section with binding correction")
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s, u"8"_s};
    QTest::addRow("A5 in construction A")
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s};
    QTest::addRow("landscape page") << QStringList{u"--width"_s, u"297"_s, u"--height"_s, u"210"_s};
    QTest::addRow("A5 on a 12 pt grid")
        << QStringList{u"--page"_s, u"A5"_s, u"--leading"_s, u"12pt"_s};
    // 4 mm are no whole number of twips.
    QTest::addRow("DIV 12, grid in millimetres, font size as large as the leading")
        << QStringList{u"--page"_s,    u"A4"_s,  u"--div"_s,       u"12"_s,
                       u"--leading"_s, u"4mm"_s, u"--font-size"_s, u"4mm"_s};
    QTest::addRow("A5, font larger than the leading") << QStringList{
        u"--page"_s, u"A5"_s, u"--leading"_s, u"10pt"_s, u"--font-size"_s, u"12pt"_s};
}

void TestWriterDocument::writerSetsTheBook()
{
    QFETCH(QStringList, arguments);
    const JsonPage expected = jsonPage(arguments);
    const bool grid = expected.lines > 0;

    const ProgramRun written = paginor(arguments + QStringList{u"--format"_s, u"odt"_s});
    QVERIFY2(written.exitCode == 0, qPrintable(written.standardError));
    // The numbers at half the grid's font size give each line's baseline.
    Filling filling(written.standardOutput.toUtf8(),
                    grid ? expected.fontSize * kPointsPerMillimetre / 2 : 6);
    // With a grid two pages of the grid's lines; without one more than two pages hold at any
    // size Writer might pick.
    const int perPage = grid ? expected.lines : int(expected.typeAreaHeight / 3) + 5;
    filling.numberedLines(1, 2 * perPage);
    if (grid) {
        filling.heading();
        filling.numberedLines(2 * perPage + 1, 2 * perPage + 10);
    }
    const QByteArray filled = filling.bytes();
    QVERIFY(!filled.isEmpty());

    QTemporaryDir dir;
    const QString pdf = converted(dir, filled);
    QVERIFY(!pdf.isEmpty());

    const QList<PdfPage> pages = pdfPages(pdf);
    QVERIFY(pages.size() >= (grid ? 3 : 2));
    const double margins[2][2] = {{expected.inner, expected.outer},
                                  {expected.outer, expected.inner}};
    QList<PdfLine> lines[2];
    for (int i = 0; i < 2; ++i) {
        const PdfPage &page = pages[i];
        QVERIFY2(qAbs(page.width - expected.width) <= kTwip,
                 qPrintable(QString::number(page.width)));
        QVERIFY2(qAbs(page.height - expected.height) <= kTwip,
                 qPrintable(QString::number(page.height)));

        lines[i] = numberedLines(page);
        QVERIFY(lines[i].size() > 2);
        double left = page.width, right = 0;
        for (const PdfLine &l : lines[i]) {
            left = qMin(left, l.left);
            right = qMax(right, l.right);
        }
        QVERIFY2(qAbs(left - margins[i][0]) < kGlyphBox,
                 qPrintable(u"page %1: left edge %2"_s.arg(i + 1).arg(left)));
        const double rightMargin = page.width - right;
        QVERIFY2(qAbs(rightMargin - margins[i][1]) < kGlyphBox,
                 qPrintable(u"page %1: right margin %2"_s.arg(i + 1).arg(rightMargin)));

        const double pitch = lines[i][1].top - lines[i][0].top;
        const double foot = expected.height - expected.bottom;
        if (grid) {
            // The first baseline a font size below the top, the last on the foot, each off by
            // no more than half of what Writer's twips add up to over the page.
            const double first = baseline(lines[i].first()), last = baseline(lines[i].last());
            const double off = 0.06 + (expected.lines - 1) * kTwip / 4;
            QVERIFY2(qAbs(first - (expected.top + expected.fontSize)) < off,
                     qPrintable(u"page %1: first baseline at %2"_s.arg(i + 1).arg(first)));
            QVERIFY2(qAbs(last - foot) < off,
                     qPrintable(u"page %1: last baseline at %2, not on the foot at %3"_s.arg(i + 1)
                                    .arg(last)
                                    .arg(foot)));
        } else {
            QVERIFY2(
                lines[i].first().top > expected.top - kGlyphBox &&
                    lines[i].first().top < expected.top + pitch,
                qPrintable(u"page %1: first line at %2"_s.arg(i + 1).arg(lines[i].first().top)));
            QVERIFY2(
                lines[i].last().bottom < foot + kGlyphBox && lines[i].last().bottom > foot - pitch,
                qPrintable(
                    u"page %1: last line ends at %2"_s.arg(i + 1).arg(lines[i].last().bottom)));
        }
    }
    QCOMPARE(lines[0].first().words[1].text, u"1"_s);
    QCOMPARE(lines[1].size(), lines[0].size());
    if (!grid)
        return;

    // Every line a leading below the one before, to the twip Writer places it at, and no
    // drift over the page; the left-hand page on the right-hand one's baselines.
    QCOMPARE(lines[0].size(), expected.lines);
    const QList<PdfLine> &right = lines[0];
    for (qsizetype k = 1; k < right.size(); ++k) {
        const double step = baseline(right[k]) - baseline(right[k - 1]);
        QVERIFY2(qAbs(step - expected.leading) < kTwip + 0.01,
                 qPrintable(u"line %1: %2 mm below the one before"_s.arg(k + 1).arg(step)));
        QVERIFY2(qAbs(baseline(lines[1][k]) - baseline(right[k])) < kTwip,
                 qPrintable(u"line %1 of the left-hand page"_s.arg(k + 1)));
    }
    const double span = baseline(right.last()) - baseline(right.first());
    QVERIFY2(qAbs(span / (right.size() - 1) - expected.leading) < 0.01,
             qPrintable(QString::number(span / (right.size() - 1))));

    // After the heading, back on the register.
    const QList<PdfLine> third = numberedLines(pages[2]);
    QCOMPARE(third.size(), 10);
    for (const PdfLine &line : third) {
        const double b = baseline(line);
        QVERIFY2(std::any_of(right.begin(), right.end(),
                             [b](const PdfLine &l) { return qAbs(baseline(l) - b) < kTwip; }),
                 qPrintable(u"%1 off the register at %2"_s.arg(line.words[1].text).arg(b)));
    }
}

QString TestWriterDocument::converted(const QTemporaryDir &dir, const QByteArray &fodt)
{
    QFile file(dir.filePath(u"zeilen.fodt"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(fodt) != fodt.size())
        return {};
    file.close();
    const ProgramRun soffice = runIn(
        dir.path(), m_soffice,
        {u"-env:UserInstallation="_s + QUrl::fromLocalFile(dir.filePath(u"profil"_s)).toString(),
         u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, dir.path(), file.fileName()});
    if (soffice.exitCode != 0)
        qWarning("%s", qPrintable(soffice.standardError));
    const QString pdf = dir.filePath(u"zeilen.pdf"_s);
    return soffice.exitCode == 0 && QFile::exists(pdf) ? pdf : QString();
}

void TestWriterDocument::runningLinesAndFont_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("leading"); // mm, exactly; the JSON rounds it
    QTest::addColumn<double>("head");    // mm above the first baseline; 0: none
    QTest::addColumn<double>("foot");    // mm below the last baseline
    QTest::addColumn<QString>("font");

    const double pt = 25.4 / 72;
    QTest::addRow("120 x 190 on 13 pt, head and foot two lines off")
        << QStringList{u"--width"_s, u"120"_s,    u"--height"_s, u"190"_s,    u"--leading"_s,
                       u"13pt"_s,    u"--foot"_s, u"2"_s,        u"--head"_s, u"2"_s}
        << 13 * pt << 2 * 13 * pt << 2 * 13 * pt << QString();
    QTest::addRow("A5 with binding on 12 pt, page number 8 mm below")
        << QStringList{u"--page"_s,    u"A5"_s,   u"--binding"_s, u"8"_s,
                       u"--leading"_s, u"12pt"_s, u"--foot"_s,    u"8mm"_s}
        << 12 * pt << 0.0 << 8.0 << u"TeX Gyre Pagella"_s;
    // 4.2 mm are no whole number of twips.
    QTest::addRow("170 x 240, DIV 9 on 4.2 mm, page number a line below")
        << QStringList{u"--width"_s, u"170"_s,   u"--height"_s, u"240"_s,    u"--leading"_s,
                       u"4.2mm"_s,   u"--div"_s, u"9"_s,        u"--foot"_s, u"1"_s}
        << 4.2 << 0.0 << 4.2 << u"Liberation Serif"_s;
}

// The lines fill both pages on the grid, the running head and the page number stand on their
// lines, all to 0.05 mm, and the text is set in the font asked for.
void TestWriterDocument::runningLinesAndFont()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, leading);
    QFETCH(double, head);
    QFETCH(double, foot);
    QFETCH(QString, font);
    const JsonPage expected = jsonPage(arguments);
    QVERIFY(expected.lines > 0);

    const QStringList fontArguments =
        font.isEmpty() ? QStringList() : QStringList{u"--font"_s, font};
    const ProgramRun written =
        paginor(arguments + fontArguments + QStringList{u"--format"_s, u"odt"_s});
    QVERIFY2(written.exitCode == 0, qPrintable(written.standardError));
    Filling filling(written.standardOutput.toUtf8(), expected.fontSize * kPointsPerMillimetre / 2);
    filling.numberedLines(1, 2 * expected.lines + 3);
    filling.markMarginalLines();
    QTemporaryDir dir;
    const QString pdf = converted(dir, filling.bytes());
    QVERIFY(!pdf.isEmpty());
    const QList<PdfPage> pages = pdfPages(pdf);
    QVERIFY(pages.size() >= 3);

    // Writer sets its lengths in whole twips and puts text on a raster of two of them.
    constexpr double tolerance = 0.05 + 2 * kTwip; // mm
    const double first = expected.top + leading / 1.2;
    const double last = first + (expected.lines - 1) * leading;
    for (int i = 0; i < 2; ++i) {
        const QString page = u"page %1: "_s.arg(i + 1);
        const QList<PdfLine> lines = numberedLines(pages[i]);
        QCOMPARE(lines.size(), expected.lines);
        QVERIFY2(
            qAbs(baseline(lines.first()) - first) < tolerance,
            qPrintable(page +
                       u"first baseline at %1, not %2"_s.arg(baseline(lines.first())).arg(first)));
        QVERIFY2(
            qAbs(baseline(lines.last()) - last) < tolerance,
            qPrintable(page +
                       u"last baseline at %1, not %2"_s.arg(baseline(lines.last())).arg(last)));
        const std::optional<double> number = marginalBaseline(pages[i], QString::number(i + 1));
        QVERIFY2(number, qPrintable(page + u"no page number"_s));
        QVERIFY2(qAbs(*number - (last + foot)) < tolerance,
                 qPrintable(page + u"page number at %1, not %2"_s.arg(*number).arg(last + foot)));
        const std::optional<double> running = marginalBaseline(pages[i], u"Kolumnentitel"_s);
        QCOMPARE(bool(running), head > 0);
        if (running)
            QVERIFY2(
                qAbs(*running - (first - head)) < tolerance,
                qPrintable(page + u"running head at %1, not %2"_s.arg(*running).arg(first - head)));
    }
    if (font.isEmpty())
        return;
    const QString embedded = QString(font).remove(u' ');
    for (const QString &name : pdfFonts(pdf))
        QVERIFY2(name.section(u'+', 1).startsWith(embedded, Qt::CaseInsensitive), qPrintable(name));
}

PAGINOR_TEST_MAIN_CORE(TestWriterDocument)
#include "tst_writerdocument.moc"
