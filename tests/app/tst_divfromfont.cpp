// --div calc held against typearea's DIV=calc, run live: the same fonts, sizes and papers
// through pdflatex with KOMA-Script and through the program, which measures the alphabet in the
// installed OpenType face of the family.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Testing::paginor;

namespace {

struct BodyFont
{
    const char *package;
    const char *family; // as fontconfig names it
};

struct Paper
{
    const char *name;
    int width, height; // millimetres
};

// KOMA-Script's body sizes with their \baselineskip, in TeX points.
struct BodySize
{
    int size;
    const char *leading;
};

QString documentFor(const BodyFont &font, int size, const Paper &paper, int binding)
{
    // Heros is a sans serif: the body font only once it is the default family.
    const QString sans = qstrcmp(font.package, "tgheros") == 0
                             ? u"\\renewcommand*\\familydefault{\\sfdefault}"_s
                             : QString();
    return uR"(\documentclass[fontsize=%1pt,paper=%2mm:%3mm,BCOR=%4mm]{scrartcl}
\usepackage[T1]{fontenc}
\usepackage{%5}%6
\KOMAoptions{DIV=calc}
\begin{document}
\makeatletter\typeout{chosen DIV=\the\ta@div}\makeatother
\end{document}
)"_s.arg(size)
        .arg(paper.width)
        .arg(paper.height)
        .arg(binding)
        .arg(QString::fromLatin1(font.package), sans);
}

} // namespace

class TestDivFromFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesTypeareasDiv_data();
    void choosesTypeareasDiv();
};

void TestDivFromFont::choosesTypeareasDiv_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("arguments");

    const BodyFont fonts[] = {{"tgpagella", "TeX Gyre Pagella"},
                              {"tgtermes", "TeX Gyre Termes"},
                              {"tgheros", "TeX Gyre Heros"}};
    const BodySize sizes[] = {{10, "12"}, {11, "13.6"}, {12, "14.5"}};
    const Paper papers[] = {{"A4", 210, 297}, {"A5", 148, 210}};
    for (const BodyFont &font : fonts)
        for (const BodySize &size : sizes)
            for (const Paper &paper : papers)
                for (const int binding : {0, 8})
                    QTest::addRow("%s %dpt %s BCOR %d", font.package, size.size, paper.name,
                                  binding)
                        << documentFor(font, size.size, paper, binding)
                        << QStringList{
                               u"--page"_s,      QString::fromLatin1(paper.name),
                               u"--binding"_s,   QString::number(binding),
                               u"--div"_s,       u"calc"_s,
                               u"--font"_s,      QString::fromLatin1(font.family),
                               u"--leading"_s,   QString::fromLatin1(size.leading) + u"texpt"_s,
                               u"--font-size"_s, QString::number(size.size) + u"texpt"_s,
                               u"--format"_s,    u"json"_s};
}

void TestDivFromFont::choosesTypeareasDiv()
{
    if (QStandardPaths::findExecutable(u"pdflatex"_s).isEmpty())
        QSKIP("pdflatex is missing: ./dev installs texlive-latex-recommended with typearea");
    QFETCH(QString, document);
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QFile tex(dir.filePath(u"probe.tex"_s));
    QVERIFY(tex.open(QIODevice::WriteOnly) && tex.write(document.toUtf8()) > 0);
    tex.close();
    const Testing::ProgramRun latex = Testing::runTool(
        u"pdflatex"_s, {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"probe.tex"_s},
        dir.path());
    if (latex.standardOutput.contains(u".sty' not found"_s))
        QSKIP("a font package is missing");
    QVERIFY2(latex.exitCode == 0, qPrintable(latex.standardOutput.right(2000)));
    static const QRegularExpression chosen(u"^chosen DIV=(\\d+)$"_s,
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch typearea = chosen.match(latex.standardOutput);
    QVERIFY2(typearea.hasMatch(), qPrintable(latex.standardOutput.right(2000)));

    const Testing::ProgramRun r = paginor(arguments);
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.standardOutput.toUtf8()).object();
    QCOMPARE(json[u"input"_s].toObject()[u"div"_s].toString(), u"calc"_s);
    QCOMPARE(json[u"result"_s].toObject()[u"div"_s].toInt(), typearea.captured(1).toInt());
}

PAGINOR_TEST_MAIN_CORE(TestDivFromFont)
#include "tst_divfromfont.moc"
