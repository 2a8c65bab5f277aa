// --div calc held against typearea's DIV=calc, run live: the same fonts, sizes and papers
// through pdflatex with KOMA-Script and through the program, which measures the alphabets in the
// installed OpenType face of the family. Both must choose the same DIV and lay out the same
// two-sided page. One pdflatex run per font and size lets typearea lay out every paper in turn.

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "geometry/LatexProbe.h"

#include <cmath>

using namespace Qt::StringLiterals;
using Testing::paginor;

namespace {

struct BodyFont
{
    const char *package;
    const char *family;        // as fontconfig names it
    const char *familyDefault; // the body font's LaTeX family, where it is not the serif one
};

struct Paper
{
    const char *name;  // a word of letters and digits: it names the probe's lines
    int width, height; // millimetres
};

const BodyFont kFonts[] = {
    {"lmodern", "Latin Modern Roman", nullptr},       {"tgpagella", "TeX Gyre Pagella", nullptr},
    {"tgschola", "TeX Gyre Schola", nullptr},         {"tgbonum", "TeX Gyre Bonum", nullptr},
    {"tgadventor", "TeX Gyre Adventor", "sfdefault"}, {"tgcursor", "TeX Gyre Cursor", "ttdefault"}};
// KOMA-Script's fontsize option in TeX points. The program's first baseline lies one font size
// below the type area's top, typearea's \topskip below it; the option 11pt sets the font at
// 10.95 pt but \topskip at 11 pt, the option 10.95pt both at 10.95 pt.
const char *const kClassSizes[] = {"9", "10", "10.95", "12"};
const Paper kPapers[] = {{"A4", 210, 297},
                         {"A5", 148, 210},
                         {"B5", 176, 250},
                         {"120x190", 120, 190},
                         {"170x240", 170, 240}};
const int kBindings[] = {0, 8};

QString caseName(const Paper &paper, int binding)
{
    return u"%1b%2"_s.arg(QLatin1StringView(paper.name)).arg(binding);
}

// Every paper and binding in turn, each laid out two-sided from DIV=calc, in one document.
QString probeDocument(const BodyFont &font, const char *classSize)
{
    // A sans serif or a typewriter face is the body font only once it is the default family.
    const QString familyDefault =
        font.familyDefault
            ? u"\\renewcommand*\\familydefault{\\%1}"_s.arg(QLatin1StringView(font.familyDefault))
            : QString();
    QString cases;
    for (const Paper &paper : kPapers)
        for (const int binding : kBindings)
            cases += u"\\probecase{%1}{%2}{%3}{%4}\n"_s.arg(caseName(paper, binding))
                         .arg(paper.width)
                         .arg(paper.height)
                         .arg(binding);
    return uR"(\documentclass[fontsize=%1pt,twoside]{scrartcl}
\usepackage[T1]{fontenc}
\usepackage{%2}%3
\makeatletter
\newcommand*\probe[2]{\typeout{probe #1=\number\dimexpr #2\relax}}
\newcommand*\probecase[4]{%
  \KOMAoptions{paper=#2mm:#3mm,BCOR=#4mm,DIV=calc}%
  \typeout{probe #1div=\the\ta@div}%
  \probe{#1paperheight}{\paperheight}%
  \probe{#1top}{1in+\topmargin+\headheight+\headsep}%
  \probe{#1inner}{1in+\oddsidemargin}%
  \probe{#1outer}{1in+\evensidemargin}%
  \probe{#1textwidth}{\textwidth}%
  \probe{#1textheight}{\textheight}%
  \probe{#1topskip}{\topskip}%
  \probe{#1baselineskip}{\baselineskip}}
\typeout{probe size=\f@size}
%4\makeatother
\begin{document}
\end{document}
)"_s.arg(QLatin1StringView(classSize), QLatin1StringView(font.package), familyDefault, cases);
}

// A font's and size's probe, run once for all its rows; empty with the failure said.
QMap<QString, QString> probeFor(const BodyFont &font, const char *classSize, QString *failure)
{
    static QHash<QString, QMap<QString, QString>> probes;
    static QHash<QString, QString> failures;
    const QString key =
        u"%1 %2"_s.arg(QLatin1StringView(font.package), QLatin1StringView(classSize));
    if (!probes.contains(key)) {
        QString why;
        probes.insert(key, Testing::probeValues(
                               Testing::latexProbeLog(probeDocument(font, classSize), &why)));
        failures.insert(key, why);
    }
    *failure = failures.value(key);
    return probes.value(key);
}

long double millimetresFromScaledPoints(qint64 sp)
{
    return static_cast<long double>(sp) / 65536.0L * 25.4L / 72.27L;
}

} // namespace

class TestDivFromFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void choosesTypeareasDivAndPage_data();
    void choosesTypeareasDivAndPage();
};

void TestDivFromFont::initTestCase()
{
    if (QStandardPaths::findExecutable(u"pdflatex"_s).isEmpty())
        QSKIP("pdflatex is missing: ./dev installs texlive-latex-recommended with typearea");
}

void TestDivFromFont::choosesTypeareasDivAndPage_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("binding");

    for (int f = 0; f < int(std::size(kFonts)); ++f)
        for (int z = 0; z < int(std::size(kClassSizes)); ++z)
            for (int p = 0; p < int(std::size(kPapers)); ++p)
                for (const int binding : kBindings)
                    QTest::addRow("%s %spt %s BCOR %d", kFonts[f].package, kClassSizes[z],
                                  kPapers[p].name, binding)
                        << f << z << p << binding;
}

// The program is given what typearea sets: the paper, the binding, the family, the leading
// (\baselineskip) and the size the font is set in, which is where the first baseline lies.
void TestDivFromFont::choosesTypeareasDivAndPage()
{
    QFETCH(int, font);
    QFETCH(int, size);
    QFETCH(int, paper);
    QFETCH(int, binding);
    const BodyFont &body = kFonts[font];
    const Paper &page = kPapers[paper];

    QString failure;
    const QMap<QString, QString> tex = probeFor(body, kClassSizes[size], &failure);
    if (failure.contains(u".sty' not found"_s))
        QSKIP("a font package is missing");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString name = caseName(page, binding);
    const auto texValue = [&](const char *key) {
        return tex.value(name + QLatin1StringView(key)).toLongLong();
    };
    const auto mm = [&](const char *key) { return millimetresFromScaledPoints(texValue(key)); };
    QVERIFY2(texValue("paperheight") > 0, qPrintable(QStringList(tex.keys()).join(u' ')));
    const QString fontSize = tex.value(u"size"_s);
    QCOMPARE(texValue("topskip"), qRound64(fontSize.toDouble() * 65536));

    const Testing::ProgramRun r =
        paginor({u"--width"_s, QString::number(page.width), u"--height"_s,
                 QString::number(page.height), u"--binding"_s, QString::number(binding), u"--div"_s,
                 u"calc"_s, u"--font"_s, QString::fromLatin1(body.family), u"--leading"_s,
                 QString::number(texValue("baselineskip") / 65536.0, 'g', 12) + u"texpt"_s,
                 u"--font-size"_s, fontSize + u"texpt"_s, u"--format"_s, u"json"_s});
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    const QJsonObject result =
        QJsonDocument::fromJson(r.standardOutput.toUtf8())[u"result"_s].toObject();
    QCOMPARE(result[u"div"_s].toInt(), int(texValue("div")));

    const struct
    {
        const char *what;
        double paginor;
        long double typearea;
    } lengths[] = {
        {"top", result[u"top"_s].toDouble(), mm("top")},
        {"inner", result[u"inner"_s].toDouble(), mm("inner")},
        {"outer", result[u"outer"_s].toDouble(), mm("outer")},
        {"bottom", result[u"bottom"_s].toDouble(),
         mm("paperheight") - mm("top") - mm("textheight")},
        {"type area width", result[u"typeArea"_s][u"width"_s].toDouble(), mm("textwidth")},
        {"type area height", result[u"typeArea"_s][u"height"_s].toDouble(), mm("textheight")},
    };
    for (const auto &l : lengths)
        QVERIFY2(std::fabs(l.paginor - l.typearea) < 0.01L,
                 qPrintable(u"%1: Paginor %2 mm, typearea %3 mm"_s.arg(QLatin1StringView(l.what))
                                .arg(l.paginor, 0, 'f', 2)
                                .arg(double(l.typearea), 0, 'f', 4)));
}

PAGINOR_TEST_MAIN_CORE(TestDivFromFont)
#include "tst_divfromfont.moc"
