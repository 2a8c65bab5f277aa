// The Scribus document, opened by Scribus itself without a window (its scripter under Qt's
// offscreen platform): the page sizes, the margins of the right-hand first page and the
// left-hand second, and the text frames as Scribus reads them must be the JSON numbers. The
// 1.5 scripter can set a bleed and a baseline grid but read neither, so they are read from
// the file Scribus saves from the opened document, and taken from the PDF Scribus exports:
// trim box the page, media box the page with the bleed around it. Numbered lines typed into
// the first frame must start at the inner margin of the right-hand page and flow on into the
// second frame, at the outer margin of the left-hand page, and on through every page asked
// for. With a line grid each page holds the JSON's lines, the first baseline one font size
// below the type area's top, each further one a leading lower, on both pages alike. The text
// is set in the font asked for, by default a serif. A running head and a page number on the
// master pages stand on every page the distance asked for above the first baseline and below
// the last.

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include "LayoutPrograms.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

// Run by Scribus: what it read, then the document saved again.
const QString kScript = uR"(document, resaved, half_size = sys.argv[1:4]
scribus.openDoc(document)
scribus.setUnit(scribus.UNIT_MILLIMETERS)
found['pages'] = []
for n in range(1, scribus.pageCount() + 1):
    scribus.gotoPage(n)
    frames = [{'name': name, 'position': scribus.getPosition(name),
               'size': scribus.getSize(name)}
              for (name, kind, _) in scribus.getPageItems()
              if kind == scribus.ITEMTYPE_TEXTFRAME]
    found['pages'].append({'side': scribus.getPageType(n), 'size': scribus.getPageNSize(n),
                           'margins': scribus.getPageNMargins(n), 'frames': frames})
first = found['pages'][0]['frames'][0]['name']
scribus.insertText('\r'.join('Zeile %d gypsum' % i for i in range(1, 400)), 0, first)
if float(half_size) > 0:
    scribus.selectText(6, 1, first)
    scribus.setFontSize(float(half_size), first)
scribus.layoutTextChain(first)
scribus.saveDocAs(resaved)
)"_s;

constexpr double kTolerance = 0.01; // mm

bool near(double actual, double expected, double tolerance = kTolerance)
{
    return qAbs(actual - expected) <= tolerance;
}

#define COMPARE_MM(actual, expected)                                                               \
    QVERIFY2(                                                                                      \
        near(actual, expected),                                                                    \
        qPrintable(u"%1 is %2, not %3"_s.arg(QStringLiteral(#actual)).arg(actual).arg(expected)))

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document attribute of a saved Scribus file, in millimetres.
double savedLength(const QString &sla, const QString &attribute)
{
    const QRegularExpression re(u"<DOCUMENT [^>]*\\b"_s + attribute + u"=\"([^\"]*)\""_s);
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(contents(sla)));
    return m.hasMatch() ? m.captured(1).toDouble() / kPointsPerMillimetre : -1;
}

// A box of one page as pdfinfo gives it: width and height in millimetres.
QSizeF pdfBox(const QString &pdfInfo, int page, const QString &box)
{
    const QRegularExpression re(
        u"Page +%1 %2: +([\\d.]+) +([\\d.]+) +([\\d.]+) +([\\d.]+)"_s.arg(page).arg(box));
    const QRegularExpressionMatch m = re.match(pdfInfo);
    if (!m.hasMatch())
        return {};
    return {(m.captured(3).toDouble() - m.captured(1).toDouble()) / kPointsPerMillimetre,
            (m.captured(4).toDouble() - m.captured(2).toDouble()) / kPointsPerMillimetre};
}

} // namespace

class TestScribusDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scribusOpensTheBook_data();
    void scribusOpensTheBook();

private:
    QString m_scribus;
};

void TestScribusDocument::initTestCase()
{
    m_scribus = QStandardPaths::findExecutable(u"scribus"_s);
    if (m_scribus.isEmpty())
        QSKIP("Scribus is not installed (Debian package scribus; ./dev test installs it)");
}

void TestScribusDocument::scribusOpensTheBook_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("bleedOption"); // empty: none given
    QTest::addColumn<double>("bleed");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("font"); // empty: none given
    QTest::addColumn<double>("head");  // mm above the first baseline; 0: none
    QTest::addColumn<double>("foot");  // mm below the last baseline; 0: none

    QTest::addRow("golden section, binding correction, 3 mm bleed")
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s, u"8"_s}
        << u"3"_s << 3.0 << 2 << QString() << 0.0 << 0.0;
    QTest::addRow("A5 in construction A, no bleed")
        << QStringList{u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s} << QString() << 0.0 << 2
        << QString() << 0.0 << 0.0;
    QTest::addRow("landscape page, bleed with a decimal comma")
        << QStringList{u"--width"_s, u"297"_s, u"--height"_s, u"210"_s} << u"0,5"_s << 0.5 << 2
        << QString() << 0.0 << 0.0;
    QTest::addRow("A5 on a 12 pt grid")
        << QStringList{u"--page"_s, u"A5"_s, u"--leading"_s, u"12pt"_s} << QString() << 0.0 << 2
        << QString() << 0.0 << 0.0;
    QTest::addRow("DIV 10, grid in TeX points, 2 mm bleed")
        << QStringList{u"--width"_s, u"170"_s,       u"--height"_s,  u"240"_s,         u"--div"_s,
                       u"10"_s,      u"--leading"_s, u"13,6texpt"_s, u"--font-size"_s, u"11texpt"_s}
        << u"2"_s << 2.0 << 2 << QString() << 0.0 << 0.0;
    QTest::addRow("A5, font as large as the leading")
        << QStringList{u"--page"_s, u"A5"_s, u"--leading"_s, u"10pt"_s, u"--font-size"_s, u"10pt"_s}
        << QString() << 0.0 << 2 << QString() << 0.0 << 0.0;
    QTest::addRow("120 x 190 on 13 pt, three pages in TeX Gyre Pagella")
        << QStringList{u"--width"_s, u"120"_s,    u"--height"_s, u"190"_s,    u"--leading"_s,
                       u"13pt"_s,    u"--head"_s, u"2"_s,        u"--foot"_s, u"2"_s}
        << QString() << 0.0 << 3 << u"TeX Gyre Pagella"_s << 2 * 13 / kPointsPerMillimetre
        << 2 * 13 / kPointsPerMillimetre;
    QTest::addRow("A5 with binding on 12 pt, page number 8 mm below")
        << QStringList{u"--page"_s,    u"A5"_s,   u"--binding"_s, u"8"_s,
                       u"--leading"_s, u"12pt"_s, u"--foot"_s,    u"8mm"_s}
        << QString() << 0.0 << 2 << QString() << 0.0 << 8.0;
    QTest::addRow("170 x 240, DIV 9 on 4.2 mm, page number a line below")
        << QStringList{u"--width"_s, u"170"_s,   u"--height"_s, u"240"_s,    u"--leading"_s,
                       u"4.2mm"_s,   u"--div"_s, u"9"_s,        u"--foot"_s, u"1"_s}
        << QString() << 0.0 << 2 << u"Liberation Serif"_s << 0.0 << 4.2;
}

void TestScribusDocument::scribusOpensTheBook()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, bleedOption);
    QFETCH(double, bleed);
    QFETCH(int, pageCount);
    QFETCH(QString, font);
    QFETCH(double, head);
    QFETCH(double, foot);
    const JsonPage expected = jsonPage(arguments);

    QTemporaryDir dir;
    const QString document = dir.filePath(u"buch.sla"_s);
    arguments << u"--format"_s << u"scribus"_s << u"--output"_s << document;
    if (!bleedOption.isEmpty())
        arguments << u"--bleed"_s << bleedOption;
    if (pageCount != 2)
        arguments << u"--pages"_s << QString::number(pageCount);
    if (!font.isEmpty())
        arguments << u"--font"_s << font;
    const ProgramRun written = paginor(arguments);
    QVERIFY2(written.exitCode == 0, qPrintable(written.standardError));
    const ProgramRun scribus =
        runScribusScript(m_scribus, dir.path(), kScript,
                         {document, dir.filePath(u"resaved.sla"_s),
                          QString::number(expected.fontSize * kPointsPerMillimetre / 2)},
                         dir.filePath(u"buch.pdf"_s), dir.filePath(u"found.json"_s));
    const QJsonObject found =
        QJsonDocument::fromJson(contents(dir.filePath(u"found.json"_s))).object();
    QVERIFY2(!found.isEmpty(), qPrintable(scribus.standardError.right(2000)));
    QVERIFY2(!found.contains(u"error"_s), qPrintable(found[u"error"_s].toString()));

    // Right-hand page first, then left-hand; margins as (top, left, right, bottom).
    const QJsonArray pages = found[u"pages"_s].toArray();
    QCOMPARE(pages.size(), pageCount);
    const struct
    {
        int side;
        double left, right;
    } sides[] = {{2, expected.inner, expected.outer}, {0, expected.outer, expected.inner}};
    for (int n = 0; n < pageCount; ++n) {
        const auto &side = sides[n % 2];
        const QJsonObject page = pages[n].toObject();
        QCOMPARE(page[u"side"_s].toInt(), side.side);
        const QJsonArray size = page[u"size"_s].toArray(), margins = page[u"margins"_s].toArray();
        COMPARE_MM(size[0].toDouble(), expected.width);
        COMPARE_MM(size[1].toDouble(), expected.height);
        COMPARE_MM(margins[0].toDouble(), expected.top);
        COMPARE_MM(margins[1].toDouble(), side.left);
        COMPARE_MM(margins[2].toDouble(), side.right);
        COMPARE_MM(margins[3].toDouble(), expected.bottom);
        const QJsonArray frames = page[u"frames"_s].toArray();
        QCOMPARE(frames.size(), 1);
        const QJsonArray position = frames[0][u"position"_s].toArray();
        const QJsonArray frameSize = frames[0][u"size"_s].toArray();
        COMPARE_MM(position[0].toDouble(), side.left);
        COMPARE_MM(position[1].toDouble(), expected.top);
        COMPARE_MM(frameSize[0].toDouble(), expected.typeAreaWidth);
        // With a grid, room below the last baseline for its descenders.
        COMPARE_MM(frameSize[1].toDouble(), expected.typeAreaHeight + expected.leading / 2);
    }

    const QString resaved = dir.filePath(u"resaved.sla"_s);
    for (const QString &side : {u"BleedTop"_s, u"BleedLeft"_s, u"BleedRight"_s, u"BleedBottom"_s})
        COMPARE_MM(savedLength(resaved, side), bleed);
    if (expected.lines > 0) {
        COMPARE_MM(savedLength(resaved, u"BASEGRID"_s), expected.leading);
        COMPARE_MM(savedLength(resaved, u"BASEO"_s), expected.top + expected.fontSize);
    }

    // Each PDF page is the trimmed page with the bleed around it.
    const ProgramRun info = runIn(dir.path(), u"pdfinfo"_s,
                                  {u"-box"_s, u"-f"_s, u"1"_s, u"-l"_s, u"2"_s, u"buch.pdf"_s});
    QVERIFY2(info.exitCode == 0, qPrintable(info.standardError));
    for (int page = 1; page <= 2; ++page) {
        const QSizeF trim = pdfBox(info.standardOutput, page, u"TrimBox"_s);
        const QSizeF media = pdfBox(info.standardOutput, page, u"MediaBox"_s);
        COMPARE_MM(trim.width(), expected.width);
        COMPARE_MM(trim.height(), expected.height);
        COMPARE_MM(media.width(), expected.width + 2 * bleed);
        COMPARE_MM(media.height(), expected.height + 2 * bleed);
    }

    // The lines start at the spine on the right-hand page, at the fore-edge on the left-hand
    // one, and the second page goes on where the first stopped.
    const QList<PdfPage> pdf = pdfPages(dir.filePath(u"buch.pdf"_s));
    QCOMPARE(pdf.size(), pageCount);
    const QList<PdfLine> right = numberedLines(pdf[0]), left = numberedLines(pdf[1]);
    QVERIFY(!right.isEmpty() && !left.isEmpty());
    QCOMPARE(right.first().words[1].text, u"1"_s);
    COMPARE_MM(right.first().left - bleed, expected.inner);
    COMPARE_MM(left.first().left - bleed, expected.outer);
    QCOMPARE(left.first().words[1].text, QString::number(right.size() + 1));
    if (pageCount > 2) {
        const QList<PdfLine> third = numberedLines(pdf[2]);
        QVERIFY(!third.isEmpty());
        QCOMPARE(third.first().words[1].text, QString::number(right.size() + left.size() + 1));
    }
    const ProgramRun fonts = runIn(dir.path(), u"pdffonts"_s, {u"buch.pdf"_s});
    const QString family = (font.isEmpty() ? u"Liberation Serif"_s : font).remove(u' ');
    const QStringList fontLines = fonts.standardOutput.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fontLines.isEmpty());
    for (const QString &line : fontLines)
        QVERIFY2(line.section(u' ', 0, 0).section(u'+', -1).startsWith(family, Qt::CaseInsensitive),
                 qPrintable(line));
    if (expected.lines == 0)
        return;

    // The grid: the first line's number is set at half the size, which gives its baseline.
    QCOMPARE(right.size(), expected.lines);
    QCOMPARE(left.size(), expected.lines);
    COMPARE_MM(baseline(right.first()) - bleed, expected.top + expected.fontSize);
    for (qsizetype i = 1; i < right.size(); ++i) {
        COMPARE_MM(right[i].words[0].bottom - right[i - 1].words[0].bottom, expected.leading);
        COMPARE_MM(left[i].words[0].bottom, right[i].words[0].bottom);
    }

    // The running lines in the body's font and size: a word's box reaches as far below its
    // baseline as the body's words do.
    const double below = right.first().words[0].bottom - baseline(right.first());
    for (int n = 0; n < pageCount; ++n) {
        const QList<PdfLine> lines = numberedLines(pdf[n]);
        const QString page = u"page %1: "_s.arg(n + 1);
        std::optional<double> number, running;
        for (const PdfLine &line : pdf[n].lines) {
            if (line.words.size() == 1 && line.words[0].text == QString::number(n + 1))
                number = line.words[0].bottom - below;
            if (line.words.size() == 1 && line.words[0].text == u"Kolumnentitel"_s)
                running = line.words[0].bottom - below;
        }
        QCOMPARE(bool(number), foot > 0);
        QCOMPARE(bool(running), head > 0);
        if (number)
            QVERIFY2(
                near(*number - bleed, lines.last().words[0].bottom - below - bleed + foot, 0.05),
                qPrintable(page + u"page number at %1"_s.arg(*number - bleed)));
        if (running)
            QVERIFY2(near(*running - bleed, expected.top + expected.fontSize - head, 0.05),
                     qPrintable(page + u"running head at %1"_s.arg(*running - bleed)));
    }
}

PAGINOR_TEST_MAIN_CORE(TestScribusDocument)
#include "tst_scribusdocument.moc"
