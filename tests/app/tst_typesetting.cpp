// The page set-ups the command line writes, taken where they end up: the LaTeX line
// compiled by pdflatex, the CSS block rendered by WeasyPrint (a real paged-media engine),
// the Typst rule compiled by Typst, and each PDF measured with pdftotext: page size, and
// where the text lands on a right-hand page (inner margin on the left) and a left-hand page
// (outer margin on the left). With a line grid, a text of one line more than the type area
// holds must leave exactly that line for the second page, its baselines one leading apart,
// and the running head and page number stand on the grid's continuation. The KOMA-Script
// set-up is read by typearea itself. Every format must carry the numbers of the JSON output.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "LayoutPrograms.h"
#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

using Testing::kPointsPerMillimetre;

struct Page
{
    double width, height, top, bottom, inner, outer; // millimetres
};

Page fromJson(const QString &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonObject in = o[u"input"_s].toObject(), out = o[u"result"_s].toObject();
    return {in[u"width"_s].toDouble(),   in[u"height"_s].toDouble(), out[u"top"_s].toDouble(),
            out[u"bottom"_s].toDouble(), out[u"inner"_s].toDouble(), out[u"outer"_s].toDouble()};
}

qint64 linesOf(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8())[u"result"_s][u"lines"_s].toInteger();
}

QString output(const QStringList &arguments, const QString &format)
{
    const ProgramRun r =
        Testing::paginor(arguments + QStringList{u"--format"_s, format}, u"C.UTF-8"_s);
    return r.exitCode == 0 ? r.standardOutput : QString();
}

bool write(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Each page of a PDF as pdftotext measures it: size and the first word's top-left corner,
// in millimetres.
struct PdfPage
{
    double width, height, wordLeft, wordTop;
    QString word;
};

QList<PdfPage> measure(const QString &pdf, const QString &directory)
{
    QList<PdfPage> pages;
    for (const Testing::PdfWords &p : Testing::pdfWords(pdf, directory))
        if (!p.words.isEmpty())
            pages.append({p.width, p.height, p.words.front().left, p.words.front().top,
                          p.words.front().text});
    return pages;
}

// A right-hand page, then a left-hand one, each of the expected size and with its first
// word where the margin on its left puts it: the inner margin first, then the outer.
void checkRightThenLeftPage(const QList<PdfPage> &pages, const Page &expected, double tolerance)
{
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].word, u"Rechts"_s);
    for (const PdfPage &p : pages) {
        QVERIFY(qAbs(p.width - expected.width) < 0.01);
        QVERIFY(qAbs(p.height - expected.height) < 0.01);
    }
    QVERIFY2(qAbs(pages[0].wordLeft - expected.inner) < tolerance,
             qPrintable(u"%1 %2"_s.arg(pages[0].wordLeft).arg(expected.inner)));
    QVERIFY2(qAbs(pages[1].wordLeft - expected.outer) < tolerance,
             qPrintable(u"%1 %2"_s.arg(pages[1].wordLeft).arg(expected.outer)));
}

// The words of each page in reading order: their tops in points and their texts.
struct Word
{
    double top;
    QString text;
};

QList<QList<Word>> wordsByPage(const QString &pdf, const QString &directory)
{
    QList<QList<Word>> pages;
    for (const Testing::PdfWords &p : Testing::pdfWords(pdf, directory)) {
        QList<Word> words;
        for (const Testing::PdfWord &w : p.words)
            words.append({w.top * kPointsPerMillimetre, w.text});
        pages.append(words);
    }
    return pages;
}

// One line more than the grid's n lines, a word each.
QStringList gridText(qint64 lines)
{
    QStringList words;
    for (qint64 i = 1; i <= lines + 1; ++i)
        words.append(u"Zeile%1"_s.arg(i));
    return words;
}

// The first page holds the first n lines, each baseline one leading below the one before;
// the line beyond them starts the second page.
void checkGrid(const QList<QList<Word>> &pages, qint64 lines, double leadingPoints)
{
    QCOMPARE(pages.size(), 2);
    const QStringList words = gridText(lines);
    QStringList first, second;
    for (const Word &w : pages[0])
        first.append(w.text);
    for (const Word &w : pages[1])
        second.append(w.text);
    QCOMPARE(first, words.first(lines));
    QCOMPARE(second, QStringList{words.last()});
    for (qsizetype i = 1; i < pages[0].size(); ++i) {
        const double step = pages[0][i].top - pages[0][i - 1].top;
        QVERIFY2(
            qAbs(step - leadingPoints) < 0.001,
            qPrintable(u"line %1: %2 pt, not %3 pt"_s.arg(i + 1).arg(step).arg(leadingPoints)));
    }
}

// A word as pdftotext boxes it, in millimetres: pdftotext takes a word's bottom from its
// baseline down by the font's descent, which scales with the size.
struct Placed
{
    double left, right, bottom;
    QString text;
};

QList<QList<Placed>> placedWords(const QString &pdf, const QString &directory)
{
    QList<QList<Placed>> pages;
    for (const Testing::PdfWords &p : Testing::pdfWords(pdf, directory)) {
        QList<Placed> words;
        for (const Testing::PdfWord &w : p.words)
            words.append({w.left, w.right, w.bottom, w.text});
        pages.append(words);
    }
    return pages;
}

// A page's body lines, each "Zeile<i>" followed by an "x" at half the size, so that the two
// words' bottoms give the baseline; and the running head's and page number's words.
struct MeasuredPage
{
    QList<double> baselines;
    double descent = 0; // from a body word's bottom up to its baseline
    std::optional<Placed> head, number;
};

MeasuredPage measureLines(const QList<Placed> &words, int pageNumber)
{
    static const QStringList heads{u"Kopf"_s, u"KOPF"_s, u"Kolumnentitel"_s};
    MeasuredPage page;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Placed &w = words[i];
        if (w.text.startsWith(u"Zeile"_s) && i + 1 < words.size() && words[i + 1].text == u"x") {
            const double baseline = 2 * words[i + 1].bottom - w.bottom;
            page.descent = baseline - w.bottom;
            page.baselines.append(baseline);
            ++i;
        } else if (heads.contains(w.text)) {
            page.head = w;
        } else if (w.text == QString::number(pageNumber)) {
            page.number = w;
        }
    }
    return page;
}

QString gridBody(const QString &format, qint64 lines)
{
    QStringList body;
    for (qint64 i = 1; i <= lines; ++i) {
        const QString line = u"Zeile%1 "_s.arg(i);
        if (format == u"typst")
            body.append(line + u"#text(size: 0.5em)[x]"_s);
        else if (format == u"css")
            body.append(line + u"<span style=\"font-size: 50%; line-height: 0\">x</span>"_s);
        else
            body.append(line + u"\\scalebox{0.5}{x}"_s);
    }
    return body.join(format == u"css" ? u"<br>\n"_s : u"\n\n"_s);
}

// The PDF of a set-up with the body text and the page style given (for LaTeX), in the program
// that reads the format; empty where it fails.
QString typeset(const QString &directory, const QString &format, const QString &documentClass,
                const QString &setUp, const QString &body, const QString &pageStyle)
{
    const QString file = u"page."_s + (format == u"typst" ? u"typ"_s
                                       : format == u"css" ? u"html"_s
                                                          : u"tex"_s);
    QString source, program;
    QStringList arguments;
    if (format == u"typst") {
        source = setUp + body + u'\n';
        program = QStringLiteral(PAGINOR_TYPST);
        arguments = {u"compile"_s, file, u"page.pdf"_s};
    } else if (format == u"css") {
        source = u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"_s + setUp +
                 u"body { widows: 1; orphans: 1; }\n</style></head><body>"_s + body +
                 u"</body></html>\n"_s;
        program = u"weasyprint"_s;
        arguments = {file, u"page.pdf"_s};
    } else {
        // The class's option too: article defines a left-hand page's head only when twoside.
        source = u"\\documentclass[twoside]{%1}\n"_s.arg(documentClass) + setUp +
                 u"\\usepackage{graphicx}\n\\pagestyle{%1}\n\\begin{document}\n"
                 u"\\markboth{\\upshape Kopf}{\\upshape Kopf}\n"_s.arg(pageStyle) +
                 body + u"\n\\end{document}\n"_s;
        program = u"pdflatex"_s;
        arguments = {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, file};
    }
    if (!write(directory + u'/' + file, source))
        return {};
    const ProgramRun run = Testing::runTool(program, arguments, directory);
    if (run.exitCode != 0) {
        qWarning().noquote() << run.standardOutput.right(2000) << run.standardError;
        return {};
    }
    return u"page.pdf"_s;
}

} // namespace

class TestTypesetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void latexSetsThePagesWithTheMargins();
    void cssSetsThePagesWithTheMargins();
    void cssBleedGrowsTheSheet_data();
    void cssBleedGrowsTheSheet();
    void typstSetsThePagesWithTheMargins();
    void gridRows();
    void latexHoldsTheLines_data() { gridRows(); }
    void latexHoldsTheLines();
    void cssHoldsTheLines_data() { gridRows(); }
    void cssHoldsTheLines();
    void typstHoldsTheLines_data() { gridRows(); }
    void typstHoldsTheLines();
    void runningLinesLandOnTheGrid_data();
    void runningLinesLandOnTheGrid();
    void komaIsTypearea_data();
    void komaIsTypearea();
};

// The tests with a table of pages of their own run with this global row only.
QStringList firstGlobalRow()
{
    return {u"--page"_s, u"A4"_s};
}

void TestTypesetting::initTestCase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("A4, nine-part") << firstGlobalRow();
    QTest::addRow("golden section with binding")
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s, u"8"_s};
    QTest::addRow("B, decimal sides") << QStringList{
        u"--width"_s, u"148,5"_s, u"--height"_s, u"210"_s, u"--construction"_s, u"b"_s};
}

void TestTypesetting::latexSetsThePagesWithTheMargins()
{
    QFETCH_GLOBAL(QStringList, arguments);
    const Page expected = fromJson(output(arguments, u"json"_s));
    const QString line = output(arguments, u"latex"_s);
    QVERIFY(!line.isEmpty());

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"page.tex"_s),
                  u"\\documentclass{article}\n"_s + line +
                      u"\\begin{document}\n\\noindent Rechts\\newpage\\noindent Links\n"
                      u"\\end{document}\n"_s));
    const ProgramRun latex = Testing::runTool(
        u"pdflatex"_s, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"page.tex"_s},
        dir.path());
    QVERIFY2(latex.exitCode == 0, qPrintable(latex.standardOutput.right(2000)));
    QFile log(dir.filePath(u"page.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY2(!logText.contains(u"geometry Warning"_s), qPrintable(logText.right(2000)));

    // A glyph's side bearing stands between the margin and the ink.
    checkRightThenLeftPage(measure(u"page.pdf"_s, dir.path()), expected, 0.1);
}

void TestTypesetting::cssSetsThePagesWithTheMargins()
{
    QFETCH_GLOBAL(QStringList, arguments);
    const Page expected = fromJson(output(arguments, u"json"_s));
    const QString block = output(arguments, u"css"_s);
    QVERIFY(!block.isEmpty());

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"page.html"_s),
                  u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"_s + block +
                      u"body { margin: 0; font: 10pt \"Liberation Sans\"; }\np { margin: 0; }\n"
                      u"</style></head><body><p>Rechts</p>"
                      u"<p style=\"break-before: page\">Links</p></body></html>\n"_s));
    const ProgramRun weasyprint =
        Testing::runTool(u"weasyprint"_s, {u"page.html"_s, u"page.pdf"_s}, dir.path());
    QVERIFY2(weasyprint.exitCode == 0, qPrintable(weasyprint.standardError));
    QCOMPARE(weasyprint.standardError, QString());

    const QList<PdfPage> pages = measure(u"page.pdf"_s, dir.path());
    checkRightThenLeftPage(pages, expected, 0.05);
    if (QTest::currentTestFailed())
        return;
    for (const PdfPage &p : pages)
        QVERIFY2(qAbs(p.wordTop - expected.top) < 0.05, qPrintable(QString::number(p.wordTop)));
}

void TestTypesetting::cssBleedGrowsTheSheet_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("bleed"); // millimetres

    QTest::addRow("no bleed") << QStringList{} << 0.0;
    QTest::addRow("bleed 3") << QStringList{u"--bleed"_s, u"3"_s} << 3.0;
    QTest::addRow("bleed 3, marks") << QStringList{u"--bleed"_s, u"3"_s, u"--marks"_s} << 3.0;
    // Marks without a bleed get WeasyPrint's own, 6 pt, to be drawn in.
    QTest::addRow("marks") << QStringList{u"--marks"_s} << 6 / kPointsPerMillimetre;
}

// WeasyPrint's trim box is the page, its media and bleed boxes the page and the bleed around
// it, each to the hundredth of a point pdfinfo writes.
void TestTypesetting::cssBleedGrowsTheSheet()
{
    QFETCH_GLOBAL(QStringList, arguments);
    QFETCH(QStringList, options);
    QFETCH(double, bleed);

    const Page page = fromJson(output(arguments, u"json"_s));
    const QString block = output(arguments + options, u"css"_s);
    QVERIFY(!block.isEmpty());
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"page.html"_s),
                  u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"_s + block +
                      u"</style></head><body><p>Rechts</p></body></html>\n"_s));
    const ProgramRun weasyprint =
        Testing::runTool(u"weasyprint"_s, {u"page.html"_s, u"page.pdf"_s}, dir.path());
    QVERIFY2(weasyprint.exitCode == 0, qPrintable(weasyprint.standardError));
    QCOMPARE(weasyprint.standardError, QString());
    const ProgramRun info = Testing::runTool(u"pdfinfo"_s, {u"-box"_s, u"page.pdf"_s}, dir.path());
    QCOMPARE(info.exitCode, 0);

    // WeasyPrint puts the trim box at 0 0 and the rest around it.
    const QSizeF points = QSizeF(page.width, page.height) * kPointsPerMillimetre;
    const double out = bleed * kPointsPerMillimetre;
    const std::pair<QString, QList<double>> boxes[] = {
        {u"MediaBox"_s, {-out, -out, points.width() + out, points.height() + out}},
        {u"BleedBox"_s, {-out, -out, points.width() + out, points.height() + out}},
        {u"TrimBox"_s, {0, 0, points.width(), points.height()}},
    };
    for (const auto &[name, expected] : boxes) {
        const QRegularExpression line(
            name + uR"(:\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))"_s);
        const QRegularExpressionMatch m = line.match(info.standardOutput);
        QVERIFY2(m.hasMatch(), qPrintable(name + u'\n' + info.standardOutput));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(m.captured(i + 1).toDouble() - expected[i]) <= 0.005 + 1e-9,
                     qPrintable(name + u'\n' + info.standardOutput));
    }
}

void TestTypesetting::typstSetsThePagesWithTheMargins()
{
    QFETCH_GLOBAL(QStringList, arguments);
    const QString typst = QStringLiteral(PAGINOR_TYPST);
    if (typst.isEmpty())
        QSKIP("Typst is missing: ./dev test installs it into build/tools");
    const Page expected = fromJson(output(arguments, u"json"_s));
    const QString rule = output(arguments, u"typst"_s);
    QVERIFY(!rule.isEmpty());

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"page.typ"_s), rule + u"Rechts\n#pagebreak()\nLinks\n"_s));
    const ProgramRun compile =
        Testing::runTool(typst, {u"compile"_s, u"page.typ"_s, u"page.pdf"_s}, dir.path());
    QVERIFY2(compile.exitCode == 0, qPrintable(compile.standardError));
    QCOMPARE(compile.standardError, QString());

    checkRightThenLeftPage(measure(u"page.pdf"_s, dir.path()), expected, 0.1);
}

// Each page with a grid in DTP points, one in TeX points with a font size of its own, and one
// whose font is larger than its leading.
void TestTypesetting::gridRows()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<double>("leadingPoints");
    QTest::addRow("12 pt") << QStringList{u"--leading"_s, u"12pt"_s} << 12.0;
    QTest::addRow("13.6 TeX points on 11")
        << QStringList{u"--leading"_s, u"13.6texpt"_s, u"--font-size"_s, u"11texpt"_s}
        << 13.6 * 72 / 72.27;
    // Typst then gets a negative leading between the lines' frames, which it sets as given.
    QTest::addRow("12 pt font on a 10 pt leading")
        << QStringList{u"--leading"_s, u"10pt"_s, u"--font-size"_s, u"12pt"_s} << 10.0;
}

// The set-up alone sets the body text on the grid: the preamble has nothing else.
void TestTypesetting::latexHoldsTheLines()
{
    QFETCH_GLOBAL(QStringList, arguments);
    QFETCH(QStringList, grid);
    QFETCH(double, leadingPoints);
    const qint64 lines = linesOf(output(arguments + grid, u"json"_s));
    const QString setUp = output(arguments + grid, u"latex"_s);
    QVERIFY(!setUp.isEmpty());

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"grid.tex"_s), u"\\documentclass{article}\n"_s + setUp +
                                                   u"\\pagestyle{empty}\n\\begin{document}\n"_s +
                                                   gridText(lines).join(u"\n\n"_s) +
                                                   u"\n\\end{document}\n"_s));
    const ProgramRun latex = Testing::runTool(
        u"pdflatex"_s, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"grid.tex"_s},
        dir.path());
    QVERIFY2(latex.exitCode == 0, qPrintable(latex.standardOutput.right(2000)));
    checkGrid(wordsByPage(u"grid.pdf"_s, dir.path()), lines, leadingPoints);
}

void TestTypesetting::cssHoldsTheLines()
{
    QFETCH_GLOBAL(QStringList, arguments);
    QFETCH(QStringList, grid);
    QFETCH(double, leadingPoints);
    const qint64 lines = linesOf(output(arguments + grid, u"json"_s));
    const QString style = output(arguments + grid, u"css"_s);
    QVERIFY(!style.isEmpty());

    // Widows and orphans of one line, so that no rule but the grid moves a line over.
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"grid.html"_s),
                  u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"_s + style +
                      u"body { font-family: \"Liberation Sans\"; widows: 1; orphans: 1; }\n"
                      u"</style></head><body>"_s +
                      gridText(lines).join(u"<br>"_s) + u"</body></html>\n"_s));
    const ProgramRun weasyprint =
        Testing::runTool(u"weasyprint"_s, {u"grid.html"_s, u"grid.pdf"_s}, dir.path());
    QVERIFY2(weasyprint.exitCode == 0, qPrintable(weasyprint.standardError));
    QCOMPARE(weasyprint.standardError, QString());
    checkGrid(wordsByPage(u"grid.pdf"_s, dir.path()), lines, leadingPoints);
}

void TestTypesetting::typstHoldsTheLines()
{
    QFETCH_GLOBAL(QStringList, arguments);
    QFETCH(QStringList, grid);
    QFETCH(double, leadingPoints);
    const QString typst = QStringLiteral(PAGINOR_TYPST);
    if (typst.isEmpty())
        QSKIP("Typst is missing: ./dev test installs it into build/tools");
    const qint64 lines = linesOf(output(arguments + grid, u"json"_s));
    const QString rules = output(arguments + grid, u"typst"_s);
    QVERIFY(!rules.isEmpty());

    // A paragraph a line: the grid holds across paragraph breaks too.
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"grid.typ"_s), rules + u"#set text(font: \"Liberation Sans\")\n"_s +
                                                   gridText(lines).join(u"\n\n"_s) + u'\n'));
    const ProgramRun compile =
        Testing::runTool(typst, {u"compile"_s, u"grid.typ"_s, u"grid.pdf"_s}, dir.path());
    QVERIFY2(compile.exitCode == 0, qPrintable(compile.standardError));
    QCOMPARE(compile.standardError, QString());
    checkGrid(wordsByPage(u"grid.pdf"_s, dir.path()), lines, leadingPoints);
}

// Each output in a document of body text and a page number (LaTeX: the plain page style; the
// running head: the headings style with a mark), compiled: two full pages of n lines, the
// first baseline where the JSON puts it, the page number's baseline centred under the type
// area, --foot below the last baseline, and the running head's --head above the first. CSS
// hangs its lines by the font's ascent and descent: it is set in fonts whose extents differ.
void TestTypesetting::runningLinesLandOnTheGrid_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("documentClass");
    QTest::addColumn<QStringList>("pageArguments");
    QTest::addColumn<double>("leadingPoints");
    QTest::addColumn<double>("headPoints"); // 0: no running head
    QTest::addColumn<double>("footPoints");
    QTest::addColumn<QString>("family"); // the font the other tests' documents name themselves
    const struct
    {
        const char *name;
        QStringList arguments;
        double leading, head, foot;
    } pages[]{
        {"120x190, 13 pt, two leadings each",
         {u"--width"_s, u"120"_s, u"--height"_s, u"190"_s, u"--leading"_s, u"13pt"_s, u"--foot"_s,
          u"2"_s, u"--head"_s, u"2"_s},
         13,
         26,
         26},
        {"A5 with binding, 12 pt, foot 8 mm",
         {u"--page"_s, u"A5"_s, u"--binding"_s, u"8"_s, u"--leading"_s, u"12pt"_s, u"--foot"_s,
          u"8mm"_s},
         12,
         0,
         8 * kPointsPerMillimetre},
        {"170x240 DIV 9, 4.2 mm, one leading below, two above",
         {u"--width"_s, u"170"_s, u"--height"_s, u"240"_s, u"--leading"_s, u"4.2mm"_s, u"--div"_s,
          u"9"_s, u"--foot"_s, u"1"_s, u"--head"_s, u"2"_s},
         4.2 * kPointsPerMillimetre,
         8.4 * kPointsPerMillimetre,
         4.2 * kPointsPerMillimetre},
    };
    const std::pair<QString, QString> formats[]{{u"latex"_s, u"article"_s},
                                                {u"latex"_s, u"book"_s},
                                                {u"koma"_s, u"scrbook"_s},
                                                {u"typst"_s, QString()},
                                                {u"css"_s, QString()}};
    for (const auto &page : pages)
        for (const auto &[format, documentClass] : formats) {
            QTest::addRow("%s, %s %s", page.name, qPrintable(format), qPrintable(documentClass))
                << format << documentClass << page.arguments << page.leading << page.head
                << page.foot << u"Liberation Sans"_s;
        }
    for (const QString &family :
         {u"TeX Gyre Pagella"_s, u"Latin Modern Roman"_s, u"TeX Gyre Heros"_s}) {
        const auto &page = pages[0];
        QTest::addRow("%s, css in %s", page.name, qPrintable(family))
            << u"css"_s << QString() << page.arguments << page.leading << page.head << page.foot
            << family;
    }
}

void TestTypesetting::runningLinesLandOnTheGrid()
{
    QFETCH_GLOBAL(QStringList, arguments);
    if (arguments != firstGlobalRow())
        QSKIP("a table of pages of its own, run once");
    QFETCH(QString, format);
    QFETCH(QString, documentClass);
    QFETCH(QStringList, pageArguments);
    QFETCH(double, leadingPoints);
    QFETCH(double, headPoints);
    QFETCH(double, footPoints);
    QFETCH(QString, family);
    if (format == u"typst" && QStringLiteral(PAGINOR_TYPST).isEmpty())
        QSKIP("Typst is missing: ./dev test installs it into build/tools");
    const QString json = output(pageArguments, u"json"_s);
    const Page page = fromJson(json);
    const double width =
        QJsonDocument::fromJson(json.toUtf8())[u"result"_s][u"typeArea"_s][u"width"_s].toDouble();
    const double firstBaseline =
        QJsonDocument::fromJson(json.toUtf8())[u"result"_s][u"firstBaseline"_s].toDouble();
    const qint64 lines = linesOf(json);
    const bool tex = format == u"latex" || format == u"koma";
    const QString setUp =
        output(tex ? pageArguments : pageArguments + QStringList{u"--font"_s, family}, format);
    QVERIFY(!setUp.isEmpty());
    const double leading = leadingPoints / kPointsPerMillimetre,
                 head = headPoints / kPointsPerMillimetre, foot = footPoints / kPointsPerMillimetre;
    const QString body = gridBody(format, 2 * lines + 1);

    QTemporaryDir dir;
    const QString pdf = typeset(dir.path(), format, documentClass, setUp, body, u"plain"_s);
    QVERIFY(!pdf.isEmpty());
    const QList<QList<Placed>> pages = placedWords(pdf, dir.path());
    QCOMPARE(pages.size(), 3);
    // LaTeX's headings style sets the head; its plain style the page number.
    QList<QList<Placed>> headed = pages;
    if (tex && head > 0) {
        QTemporaryDir headDir;
        const QString headPdf =
            typeset(headDir.path(), format, documentClass, setUp, body, u"headings"_s);
        QVERIFY(!headPdf.isEmpty());
        headed = placedWords(headPdf, headDir.path());
    }

    for (int p = 0; p < 2; ++p) {
        const MeasuredPage m = measureLines(pages[p], p + 1);
        QCOMPARE(m.baselines.size(), lines);
        const auto near = [](double actual, double expected) {
            return qPrintable(u"%1 mm, not %2 mm"_s.arg(actual).arg(expected));
        };
        QVERIFY2(qAbs(m.baselines.first() - firstBaseline) < 0.05,
                 near(m.baselines.first(), firstBaseline));
        const double last = m.baselines.first() + (lines - 1) * leading;
        QVERIFY2(qAbs(m.baselines.last() - last) < 0.05, near(m.baselines.last(), last));

        const double centre = (p == 0 ? page.inner : page.outer) + width / 2;
        if (foot > 0) {
            QVERIFY(m.number);
            const double baseline = m.number->bottom + m.descent;
            QVERIFY2(qAbs(baseline - (m.baselines.last() + foot)) < 0.05,
                     near(baseline, m.baselines.last() + foot));
            // LaTeX's footer spans the type area; the class's page style places the number.
            if (!tex) {
                const double middle = (m.number->left + m.number->right) / 2;
                QVERIFY2(qAbs(middle - centre) < 0.05, near(middle, centre));
            }
        }
        if (head > 0) {
            const MeasuredPage h = measureLines(headed[p], p + 1);
            QVERIFY(h.head);
            const double baseline = h.head->bottom + h.descent;
            QVERIFY2(qAbs(baseline - (h.baselines.first() - head)) < 0.05,
                     near(baseline, h.baselines.first() - head));
            if (!tex) {
                const double middle = (h.head->left + h.head->right) / 2;
                QVERIFY2(qAbs(middle - centre) < 0.05, near(middle, centre));
            }
        }
    }
}

// The koma output read by typearea itself: its text block and margins are the JSON's. With
// --div and no grid, typearea fits the height to whole lines of the class's own font, as it
// always does: the height is then at most one line more.
void TestTypesetting::komaIsTypearea_data()
{
    QTest::addColumn<QString>("documentClass");
    QTest::addColumn<QStringList>("pageArguments");
    const struct
    {
        const char *name;
        QStringList arguments;
    } pages[]{
        {"A4 DIV 12 BCOR 8mm", {u"--page"_s, u"A4"_s, u"--div"_s, u"12"_s, u"--binding"_s, u"8"_s}},
        {"A5 DIV 9", {u"--page"_s, u"A5"_s, u"--div"_s, u"9"_s}},
        {"170x240 DIV 10 on 13.6 TeX points",
         {u"--width"_s, u"170"_s, u"--height"_s, u"240"_s, u"--div"_s, u"10"_s, u"--leading"_s,
          u"13.6texpt"_s, u"--font-size"_s, u"11texpt"_s}},
        {"A5 construction A with binding and head",
         {u"--page"_s, u"A5"_s, u"--construction"_s, u"a"_s, u"--binding"_s, u"5"_s, u"--head"_s,
          u"12mm"_s}},
        {"golden section on a 12 pt grid",
         {u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--leading"_s, u"12pt"_s}},
    };
    for (const auto &page : pages)
        for (const QString &documentClass : {u"scrbook"_s, u"scrartcl"_s})
            QTest::addRow("%s, %s", page.name, qPrintable(documentClass))
                << documentClass << page.arguments;
}

void TestTypesetting::komaIsTypearea()
{
    QFETCH_GLOBAL(QStringList, arguments);
    if (arguments != firstGlobalRow())
        QSKIP("a table of pages of its own, run once");
    QFETCH(QString, documentClass);
    QFETCH(QStringList, pageArguments);
    const QString json = output(pageArguments, u"json"_s);
    const Page page = fromJson(json);
    const QJsonObject area =
        QJsonDocument::fromJson(json.toUtf8())[u"result"_s][u"typeArea"_s].toObject();
    const QString setUp = output(pageArguments, u"koma"_s);
    QVERIFY(!setUp.isEmpty());

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"page.tex"_s),
                  u"\\documentclass{%1}\n"_s.arg(documentClass) + setUp + uR"(\begin{document}
\typeout{MEASURED width=\the\textwidth}
\typeout{MEASURED height=\the\textheight}
\typeout{MEASURED top=\the\dimexpr\topmargin+1in+\headheight+\headsep\relax}
\typeout{MEASURED inner=\the\dimexpr\oddsidemargin+1in\relax}
\typeout{MEASURED outer=\the\dimexpr\evensidemargin+1in\relax}
\typeout{MEASURED line=\the\baselineskip}
\typeout{MEASURED paper=\the\paperwidth}
x
\end{document}
)"_s));
    const ProgramRun latex = Testing::runTool(
        u"pdflatex"_s, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"page.tex"_s},
        dir.path());
    QVERIFY2(latex.exitCode == 0, qPrintable(latex.standardOutput.right(2000)));
    QHash<QString, double> measured;
    static const QRegularExpression length(u"MEASURED (\\w+)=([\\d.]+)pt"_s);
    for (const QRegularExpressionMatch &m : length.globalMatch(latex.standardOutput))
        measured.insert(m.captured(1), m.captured(2).toDouble() * 25.4 / 72.27);
    QCOMPARE(measured.size(), 7);

    const auto check = [&](const char *name, double expected) {
        const double actual = measured.value(QLatin1String(name));
        QVERIFY2(qAbs(actual - expected) < 0.01,
                 qPrintable(
                     u"%1: %2 mm, not %3 mm"_s.arg(QLatin1String(name)).arg(actual).arg(expected)));
    };
    check("paper", page.width);
    check("width", area[u"width"_s].toDouble());
    check("top", page.top);
    check("inner", page.inner);
    check("outer", page.outer);
    const double height = area[u"height"_s].toDouble();
    if (pageArguments.contains(u"--div"_s) && !pageArguments.contains(u"--leading"_s)) {
        QVERIFY(measured[u"height"_s] > height - 0.01);
        QVERIFY(measured[u"height"_s] < height + measured[u"line"_s]);
    } else {
        check("height", height);
    }
}

PAGINOR_TEST_MAIN_CORE(TestTypesetting)
#include "tst_typesetting.moc"
