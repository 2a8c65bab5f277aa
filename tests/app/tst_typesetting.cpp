// The page set-ups the command line writes, taken where they end up: the LaTeX line
// compiled by pdflatex, the CSS block rendered by WeasyPrint (a real paged-media engine),
// the Typst rule compiled by Typst, and each PDF measured with pdftotext: page size, and
// where the text lands on a right-hand page (inner margin on the left) and a left-hand page
// (outer margin on the left). With a line grid, a text of one line more than the type area
// holds must leave exactly that line for the second page, its baselines one leading apart.
// Every format must carry the numbers of the JSON output.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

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
    const ProgramRun r = Testing::runTool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}, directory);
    static const QRegularExpression page(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"_s);
    static const QRegularExpression word(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"_s);
    QList<PdfPage> pages;
    for (const QString &chunk : r.standardOutput.split(u"</page>"_s)) {
        const QRegularExpressionMatch p = page.match(chunk), w = word.match(chunk);
        if (p.hasMatch() && w.hasMatch())
            pages.append({p.captured(1).toDouble() / kPointsPerMillimetre,
                          p.captured(2).toDouble() / kPointsPerMillimetre,
                          w.captured(1).toDouble() / kPointsPerMillimetre,
                          w.captured(2).toDouble() / kPointsPerMillimetre, w.captured(3)});
    }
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
    const ProgramRun r = Testing::runTool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}, directory);
    static const QRegularExpression word(
        u"<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"_s);
    QList<QList<Word>> pages;
    const QStringList chunks = r.standardOutput.split(u"</page>"_s);
    for (const QString &chunk : chunks.first(chunks.size() - 1)) {
        QList<Word> words;
        for (const QRegularExpressionMatch &m : word.globalMatch(chunk))
            words.append({m.captured(1).toDouble(), m.captured(2)});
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
};

void TestTypesetting::initTestCase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("A4, nine-part") << QStringList{u"--page"_s, u"A4"_s};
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

void TestTypesetting::latexHoldsTheLines()
{
    QFETCH_GLOBAL(QStringList, arguments);
    QFETCH(QStringList, grid);
    QFETCH(double, leadingPoints);
    const qint64 lines = linesOf(output(arguments + grid, u"json"_s));
    const QString setUp = output(arguments + grid, u"latex"_s);
    static const QRegularExpression comment(
        u"^% (\\d+) Zeilen mit \\\\baselineskip=([\\d.]+pt) und \\\\topskip=([\\d.]+pt)$"_s,
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = comment.match(setUp);
    QVERIFY2(m.hasMatch(), qPrintable(setUp));
    QCOMPARE(m.captured(1).toLongLong(), lines);

    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(u"grid.tex"_s),
                  u"\\documentclass{article}\n"_s + setUp +
                      u"\\setlength{\\topskip}{%1}\n\\setlength{\\parindent}{0pt}\n"
                      u"\\setlength{\\parskip}{0pt}\n\\pagestyle{empty}\n"
                      u"\\begin{document}\n\\fontsize{%1}{%2}\\selectfont\n"_s.arg(m.captured(3),
                                                                                   m.captured(2)) +
                      gridText(lines).join(u"\n\n"_s) + u"\n\\end{document}\n"_s));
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

PAGINOR_TEST_MAIN_CORE(TestTypesetting)
#include "tst_typesetting.moc"
