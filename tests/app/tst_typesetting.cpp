// The page set-ups the command line writes, taken where they end up: the LaTeX line
// compiled by pdflatex, the CSS block rendered by WeasyPrint (a real paged-media engine),
// and both PDFs measured with pdftotext: page size, and where the text lands on a right-hand
// page (inner margin on the left) and a left-hand page (outer margin on the left). Debian 12
// has no Typst; its line is read against Typst's grammar for set rules and the documented
// parameters of page. Every format must carry the numbers of the JSON output.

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
    return {in[u"width"_s].toDouble(), in[u"height"_s].toDouble(), out[u"top"_s].toDouble(),
            out[u"bottom"_s].toDouble(), out[u"inner"_s].toDouble(), out[u"outer"_s].toDouble()};
}

QString output(const QStringList &arguments, const QString &format)
{
    const ProgramRun r =
        Testing::paginor(arguments + QStringList{u"--format"_s, format}, u"C.UTF-8"_s);
    return r.exitCode == 0 ? r.standardOutput : QString();
}

ProgramRun tool(const QString &program, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    ProgramRun r;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        r.exitCode = process.exitCode();
    r.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    r.standardError = QString::fromUtf8(process.readAllStandardError());
    return r;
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
    const ProgramRun r = tool(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}, directory);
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

// ---------------------------------------------------------------------------------------
// Typst: a set rule is `#set` and a function call; arguments are named (`name: value`) or
// positional; a dictionary is `(key: value, …)`; a length is a number with a unit.

class TypstReader
{
public:
    explicit TypstReader(const QString &text) : m_text(text) {}

    struct Value
    {
        double millimetres = -1; // a length
        QList<std::pair<QString, Value>> entries; // a dictionary
        bool isDictionary = false;
    };

    // The named arguments of `#set <function>(…)`, or an error saying where it broke.
    std::optional<QList<std::pair<QString, Value>>> setRule(QString *function)
    {
        if (!take(u"#set "_s))
            return fail(u"#set");
        *function = identifier();
        if (function->isEmpty() || !take(u"("_s))
            return fail(u"function call");
        auto arguments = pairs(u')');
        if (!arguments || !take(u")"_s))
            return std::nullopt;
        take(u"\n"_s);
        if (m_at != m_text.size())
            return fail(u"end of line");
        return arguments;
    }

    QString error;

private:
    std::nullopt_t fail(QStringView expected)
    {
        if (error.isEmpty())
            error = u"expected %1 at %2: %3"_s.arg(expected).arg(m_at).arg(m_text.mid(m_at, 20));
        return std::nullopt;
    }
    bool take(const QString &s)
    {
        if (!m_text.mid(m_at).startsWith(s))
            return false;
        m_at += s.size();
        return true;
    }
    void blanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == u' ')
            ++m_at;
    }
    QString identifier()
    {
        static const QRegularExpression id(u"\\G[A-Za-z_][A-Za-z0-9_-]*"_s);
        const QRegularExpressionMatch m = id.match(m_text, m_at);
        m_at += m.capturedLength();
        return m.captured();
    }
    std::optional<QList<std::pair<QString, Value>>> pairs(QChar close)
    {
        QList<std::pair<QString, Value>> result;
        while (true) {
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == close)
                return result;
            const QString key = identifier();
            if (key.isEmpty() || !take(u":"_s))
                return fail(u"name: value");
            blanks();
            const auto v = value();
            if (!v)
                return std::nullopt;
            result.append({key, *v});
            blanks();
            if (!take(u","_s)) {
                if (m_at < m_text.size() && m_text[m_at] == close)
                    return result;
                return fail(u"comma");
            }
        }
    }
    std::optional<Value> value()
    {
        if (take(u"("_s)) {
            auto entries = pairs(u')');
            if (!entries || !take(u")"_s))
                return fail(u"dictionary");
            return Value{-1, *entries, true};
        }
        static const QRegularExpression length(u"\\G(\\d+(?:\\.\\d+)?)(pt|mm|cm|in)\\b"_s);
        const QRegularExpressionMatch m = length.match(m_text, m_at);
        if (!m.hasMatch())
            return fail(u"length");
        m_at += m.capturedLength();
        const double factor = m.captured(2) == u"mm"_s   ? 1.0
                              : m.captured(2) == u"cm"_s ? 10.0
                              : m.captured(2) == u"in"_s ? 25.4
                                                         : 1 / kPointsPerMillimetre;
        return Value{m.captured(1).toDouble() * factor, {}, false};
    }

    QString m_text;
    qsizetype m_at = 0;
};

} // namespace

class TestTypesetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void latexSetsThePagesWithTheMargins();
    void cssSetsThePagesWithTheMargins();
    void typstLineIsAPageSetRule();
};

void TestTypesetting::initTestCase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("A4, nine-part") << QStringList{u"--page"_s, u"A4"_s};
    QTest::addRow("golden section with binding")
        << QStringList{u"--width"_s, u"170"_s, u"--ratio"_s, u"golden"_s, u"--binding"_s, u"8"_s};
    QTest::addRow("B, decimal sides")
        << QStringList{u"--width"_s, u"148,5"_s, u"--height"_s, u"210"_s, u"--construction"_s,
                       u"b"_s};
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
    const ProgramRun latex = tool(u"pdflatex"_s,
                                  {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s,
                                   u"page.tex"_s},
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
        tool(u"weasyprint"_s, {u"page.html"_s, u"page.pdf"_s}, dir.path());
    QVERIFY2(weasyprint.exitCode == 0, qPrintable(weasyprint.standardError));
    QCOMPARE(weasyprint.standardError, QString());

    const QList<PdfPage> pages = measure(u"page.pdf"_s, dir.path());
    checkRightThenLeftPage(pages, expected, 0.05);
    if (QTest::currentTestFailed())
        return;
    for (const PdfPage &p : pages)
        QVERIFY2(qAbs(p.wordTop - expected.top) < 0.05, qPrintable(QString::number(p.wordTop)));
}

void TestTypesetting::typstLineIsAPageSetRule()
{
    QFETCH_GLOBAL(QStringList, arguments);
    const Page expected = fromJson(output(arguments, u"json"_s));
    TypstReader reader(output(arguments, u"typst"_s));
    QString function;
    const auto named = reader.setRule(&function);
    QVERIFY2(named, qPrintable(reader.error));
    QCOMPARE(function, u"page"_s);

    // The parameters of page, and the keys its margin dictionary takes.
    const QStringList parameters = {u"paper"_s, u"width"_s, u"height"_s, u"flipped"_s,
                                    u"margin"_s, u"binding"_s, u"columns"_s, u"fill"_s};
    const QStringList marginKeys = {u"top"_s,    u"right"_s,  u"bottom"_s, u"left"_s, u"inside"_s,
                                    u"outside"_s, u"x"_s,     u"y"_s,      u"rest"_s};
    QMap<QString, double> lengths;
    for (const auto &[name, value] : *named) {
        QVERIFY2(parameters.contains(name), qPrintable(name));
        if (!value.isDictionary) {
            lengths[name] = value.millimetres;
            continue;
        }
        QCOMPARE(name, u"margin"_s);
        for (const auto &[key, length] : value.entries) {
            QVERIFY2(marginKeys.contains(key), qPrintable(key));
            QVERIFY(!length.isDictionary);
            lengths[key] = length.millimetres;
        }
    }
    // Typst takes inside and outside or left and right, never both.
    QVERIFY(!(lengths.contains(u"left"_s) || lengths.contains(u"right"_s)));
    const QMap<QString, double> wanted = {
        {u"width"_s, expected.width}, {u"height"_s, expected.height}, {u"top"_s, expected.top},
        {u"bottom"_s, expected.bottom}, {u"inside"_s, expected.inner},
        {u"outside"_s, expected.outer}};
    QCOMPARE(lengths, wanted);
}

PAGINOR_TEST_MAIN_CORE(TestTypesetting)
#include "tst_typesetting.moc"
