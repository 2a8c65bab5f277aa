// The DIV that typearea's DIV=calc chooses, held against typearea itself. The table was
// recorded from pdflatex with KOMA-Script: four fonts at 10, 11 and 12 pt on four papers, with
// and without binding allowance. It always runs against the recorded alphabet widths; the live
// test runs typearea again for every row and feeds the rule the alphabet measured in that run.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "DivCalculation.h"
#include "DivConstruction.h"
#include "LatexProbe.h"
#include "Length.h"
#include "PageCalculation.h"
#include "TestSupport.h"
#include "Units.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace {

struct Recorded
{
    const char *font;
    int fontSize;               // the class option in TeX points
    int width, height, binding; // millimetres
    long double alphabet;       // "abcdefghijklmnopqrstuvwxyz" in TeX points, as \settowidth has it
    int div;
    // typearea settles one DIV off the rule: where the height's limit lies just above the
    // line's it takes the height's (lmodern 12 pt on B5, tgtermes 12 pt on 170 x 240), and
    // where the line comes within a few hundredths of a character of the limit it takes one
    // less (tgpagella 11 pt on B5).
    bool knownMiss;
};

// clang-format off
const Recorded kRecorded[] = {
        {"lmodern", 10, 210, 297, 0, 127.58365L, 7, false},
        {"lmodern", 10, 210, 297, 8, 127.58365L, 7, false},
        {"lmodern", 10, 148, 210, 0, 127.58365L, 15, false},
        {"lmodern", 10, 148, 210, 8, 127.58365L, 15, false},
        {"lmodern", 10, 176, 250, 0, 127.58365L, 9, false},
        {"lmodern", 10, 176, 250, 8, 127.58365L, 9, false},
        {"lmodern", 10, 170, 240, 0, 127.58365L, 10, false},
        {"lmodern", 10, 170, 240, 8, 127.58365L, 10, false},
        {"lmodern", 11, 210, 297, 0, 139.70395L, 8, false},
        {"lmodern", 11, 210, 297, 8, 139.70395L, 8, false},
        {"lmodern", 11, 148, 210, 0, 139.70395L, 14, false},
        {"lmodern", 11, 148, 210, 8, 139.70395L, 14, false},
        {"lmodern", 11, 176, 250, 0, 139.70395L, 12, false},
        {"lmodern", 11, 176, 250, 8, 139.70395L, 12, false},
        {"lmodern", 11, 170, 240, 0, 139.70395L, 13, false},
        {"lmodern", 11, 170, 240, 8, 139.70395L, 13, false},
        {"lmodern", 12, 210, 297, 0, 149.87892L, 9, false},
        {"lmodern", 12, 210, 297, 8, 149.87892L, 9, false},
        {"lmodern", 12, 148, 210, 0, 149.87892L, 13, false},
        {"lmodern", 12, 148, 210, 8, 149.87892L, 13, false},
        {"lmodern", 12, 176, 250, 0, 149.87892L, 16, true},
        {"lmodern", 12, 176, 250, 8, 149.87892L, 16, true},
        {"lmodern", 12, 170, 240, 0, 149.87892L, 15, false},
        {"lmodern", 12, 170, 240, 8, 149.87892L, 15, false},
        {"tgpagella", 10, 210, 297, 0, 132.86989L, 7, false},
        {"tgpagella", 10, 210, 297, 8, 132.86989L, 7, false},
        {"tgpagella", 10, 148, 210, 0, 132.86989L, 15, false},
        {"tgpagella", 10, 148, 210, 8, 132.86989L, 15, false},
        {"tgpagella", 10, 176, 250, 0, 132.86989L, 10, false},
        {"tgpagella", 10, 176, 250, 8, 132.86989L, 10, false},
        {"tgpagella", 10, 170, 240, 0, 132.86989L, 11, false},
        {"tgpagella", 10, 170, 240, 8, 132.86989L, 11, false},
        {"tgpagella", 11, 210, 297, 0, 145.49237L, 8, false},
        {"tgpagella", 11, 210, 297, 8, 145.49237L, 8, false},
        {"tgpagella", 11, 148, 210, 0, 145.49237L, 14, false},
        {"tgpagella", 11, 148, 210, 8, 145.49237L, 14, false},
        {"tgpagella", 11, 176, 250, 0, 145.49237L, 13, true},
        {"tgpagella", 11, 176, 250, 8, 145.49237L, 13, true},
        {"tgpagella", 11, 170, 240, 0, 145.49237L, 16, false},
        {"tgpagella", 11, 170, 240, 8, 145.49237L, 16, false},
        {"tgpagella", 12, 210, 297, 0, 159.44391L, 10, false},
        {"tgpagella", 12, 210, 297, 8, 159.44391L, 10, false},
        {"tgpagella", 12, 148, 210, 0, 159.44391L, 13, false},
        {"tgpagella", 12, 148, 210, 8, 159.44391L, 13, false},
        {"tgpagella", 12, 176, 250, 0, 159.44391L, 16, false},
        {"tgpagella", 12, 176, 250, 8, 159.44391L, 16, false},
        {"tgpagella", 12, 170, 240, 0, 159.44391L, 15, false},
        {"tgpagella", 12, 170, 240, 8, 159.44391L, 15, false},
        {"tgtermes", 10, 210, 297, 0, 118.93L, 6, false},
        {"tgtermes", 10, 210, 297, 8, 118.93L, 6, false},
        {"tgtermes", 10, 148, 210, 0, 118.93L, 12, false},
        {"tgtermes", 10, 148, 210, 8, 118.93L, 12, false},
        {"tgtermes", 10, 176, 250, 0, 118.93L, 8, false},
        {"tgtermes", 10, 176, 250, 8, 118.93L, 8, false},
        {"tgtermes", 10, 170, 240, 0, 118.93L, 8, false},
        {"tgtermes", 10, 170, 240, 8, 118.93L, 8, false},
        {"tgtermes", 11, 210, 297, 0, 130.22812L, 7, false},
        {"tgtermes", 11, 210, 297, 8, 130.22812L, 7, false},
        {"tgtermes", 11, 148, 210, 0, 130.22812L, 14, false},
        {"tgtermes", 11, 148, 210, 8, 130.22812L, 14, false},
        {"tgtermes", 11, 176, 250, 0, 130.22812L, 10, false},
        {"tgtermes", 11, 176, 250, 8, 130.22812L, 10, false},
        {"tgtermes", 11, 170, 240, 0, 130.22812L, 11, false},
        {"tgtermes", 11, 170, 240, 8, 130.22812L, 11, false},
        {"tgtermes", 12, 210, 297, 0, 142.716L, 8, false},
        {"tgtermes", 12, 210, 297, 8, 142.716L, 8, false},
        {"tgtermes", 12, 148, 210, 0, 142.716L, 13, false},
        {"tgtermes", 12, 148, 210, 8, 142.716L, 13, false},
        {"tgtermes", 12, 176, 250, 0, 142.716L, 13, false},
        {"tgtermes", 12, 176, 250, 8, 142.716L, 13, false},
        {"tgtermes", 12, 170, 240, 0, 142.716L, 15, true},
        {"tgtermes", 12, 170, 240, 8, 142.716L, 15, true},
        {"tgheros", 10, 210, 297, 0, 127.25996L, 7, false},
        {"tgheros", 10, 210, 297, 8, 127.25996L, 7, false},
        {"tgheros", 10, 148, 210, 0, 127.25996L, 15, false},
        {"tgheros", 10, 148, 210, 8, 127.25996L, 15, false},
        {"tgheros", 10, 176, 250, 0, 127.25996L, 9, false},
        {"tgheros", 10, 176, 250, 8, 127.25996L, 9, false},
        {"tgheros", 10, 170, 240, 0, 127.25996L, 10, false},
        {"tgheros", 10, 170, 240, 8, 127.25996L, 10, false},
        {"tgheros", 11, 210, 297, 0, 139.34933L, 8, false},
        {"tgheros", 11, 210, 297, 8, 139.34933L, 8, false},
        {"tgheros", 11, 148, 210, 0, 139.34933L, 14, false},
        {"tgheros", 11, 148, 210, 8, 139.34933L, 14, false},
        {"tgheros", 11, 176, 250, 0, 139.34933L, 12, false},
        {"tgheros", 11, 176, 250, 8, 139.34933L, 12, false},
        {"tgheros", 11, 170, 240, 0, 139.34933L, 13, false},
        {"tgheros", 11, 170, 240, 8, 139.34933L, 13, false},
        {"tgheros", 12, 210, 297, 0, 152.71196L, 9, false},
        {"tgheros", 12, 210, 297, 8, 152.71196L, 9, false},
        {"tgheros", 12, 148, 210, 0, 152.71196L, 13, false},
        {"tgheros", 12, 148, 210, 8, 152.71196L, 13, false},
        {"tgheros", 12, 176, 250, 0, 152.71196L, 16, false},
        {"tgheros", 12, 176, 250, 8, 152.71196L, 16, false},
        {"tgheros", 12, 170, 240, 0, 152.71196L, 15, false},
        {"tgheros", 12, 170, 240, 8, 152.71196L, 15, false},
};
// clang-format on

// KOMA-Script's leading for its standard body sizes.
long double leadingTexPoints(int fontSize)
{
    switch (fontSize) {
    case 10:
        return 12.0L;
    case 11:
        return 13.6L;
    default:
        return 14.5L;
    }
}

QString fontSetup(const QString &font)
{
    if (font == u"tgheros"_s)
        return u"\\usepackage{tgheros}\\renewcommand*\\familydefault{\\sfdefault}"_s;
    return u"\\usepackage{%1}"_s.arg(font);
}

QString probeDocument(const Recorded &r)
{
    return uR"(\documentclass[fontsize=%1pt,paper=%2mm:%3mm,BCOR=%4mm]{scrartcl}
\usepackage[T1]{fontenc}
%5
\KOMAoptions{DIV=calc}
\newlength\probealphabet
\begin{document}
\settowidth\probealphabet{\normalfont\normalsize abcdefghijklmnopqrstuvwxyz}
\typeout{probe alphabet=\the\probealphabet}
\typeout{probe leading=\the\baselineskip}
\typeout{probe textwidth=\number\textwidth}
\end{document}
)"_s.arg(r.fontSize)
        .arg(r.width)
        .arg(r.height)
        .arg(r.binding)
        .arg(fontSetup(QString::fromLatin1(r.font)));
}

QMap<QString, QString> runProbe(const QString &document, QString *failure)
{
    const QString log = Testing::latexProbeLog(document, failure);
    QMap<QString, QString> values = Testing::probeValues(log);
    // typearea reports every DIV it settles on; the last is the one after the font was loaded.
    static const QRegularExpression reported(u"^\\(typearea\\)\\s+DIV\\s+= (\\d+)$"_s,
                                             QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : reported.globalMatch(log))
        values.insert(u"div"_s, m.captured(1));
    return values;
}

// "139.70395pt" in TeX points.
long double texPoints(const QString &the)
{
    return QString(the).remove(u"pt"_s).toDouble();
}

int ruleFor(const Recorded &r, long double alphabetTexPoints, long double leadingTex)
{
    return calculateDiv({.paperWidth = static_cast<long double>(r.width),
                         .paperHeight = static_cast<long double>(r.height),
                         .alphabetWidth = millimetresFromTexPoints(alphabetTexPoints),
                         .leading = millimetresFromTexPoints(leadingTex)});
}

void addRecordedRows()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kRecorded)); ++i) {
        const Recorded &r = kRecorded[i];
        QTest::addRow("%s %dpt %dx%d BCOR %d", r.font, r.fontSize, r.width, r.height, r.binding)
            << i;
    }
}

} // namespace

class TestDivCalculation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ruleLimits_data();
    void ruleLimits();
    void recordedTypearea_data();
    void recordedTypearea();
    void liveTypearea_data();
    void liveTypearea();
};

void TestDivCalculation::ruleLimits_data()
{
    QTest::addColumn<long double>("width");
    QTest::addColumn<long double>("height");
    QTest::addColumn<long double>("alphabet"); // TeX points
    QTest::addColumn<long double>("leading");  // TeX points
    QTest::addColumn<int>("div");

    // Recorded from typearea like the table below.
    QTest::addRow("the head and foot hold a short page back")
        << 140.0L << 150.0L << 118.93L << 12.0L << 10;
    QTest::addRow("double leading holds it back further")
        << 140.0L << 150.0L << 118.93L << 24.0L << 6;
    QTest::addRow("a wide page stops at DIV 4") << 400.0L << 500.0L << 118.93L << 12.0L << 4;
    QTest::addRow("a tiny font does too") << 210.0L << 297.0L << 47.572L << 4.8L << 4;
    // Paginor constructs no more stripes than its largest DIV.
    QTest::addRow("a tall page stops at the largest DIV")
        << 200.0L << 2000.0L << 200.0L << 12.0L << kLargestDiv;
}

void TestDivCalculation::ruleLimits()
{
    QFETCH(long double, width);
    QFETCH(long double, height);
    QFETCH(long double, alphabet);
    QFETCH(long double, leading);
    QFETCH(int, div);
    QCOMPARE(calculateDiv({width, height, millimetresFromTexPoints(alphabet),
                           millimetresFromTexPoints(leading)}),
             div);
}

void TestDivCalculation::recordedTypearea_data()
{
    addRecordedRows();
}

void TestDivCalculation::recordedTypearea()
{
    QFETCH(int, row);
    const Recorded &r = kRecorded[row];
    if (r.knownMiss)
        QEXPECT_FAIL("", "typearea settles one DIV off the rule here", Continue);
    QCOMPARE(ruleFor(r, r.alphabet, leadingTexPoints(r.fontSize)), r.div);
}

void TestDivCalculation::liveTypearea_data()
{
    addRecordedRows();
}

void TestDivCalculation::liveTypearea()
{
    if (QStandardPaths::findExecutable(u"pdflatex"_s).isEmpty())
        QSKIP("pdflatex is missing: ./dev installs texlive-latex-recommended with typearea");
    QFETCH(int, row);
    const Recorded &r = kRecorded[row];

    QString failure;
    const QMap<QString, QString> tex = runProbe(probeDocument(r), &failure);
    if (!failure.isEmpty() && failure.contains(u".sty' not found"_s))
        QSKIP(qPrintable(u"a font package is missing: "_s + failure.right(200)));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const int div = tex.value(u"div"_s).toInt();
    const long double alphabet = texPoints(tex.value(u"alphabet"_s));

    // The recorded row still tells what typearea does.
    QCOMPARE(div, r.div);
    QCOMPARE(double(alphabet), double(r.alphabet));

    // Paginor's type area for that DIV is typearea's, binding taken off first.
    PageRequest request{QString::number(r.width), QString::number(r.height)};
    request.binding = r.binding;
    request.div = div;
    const long double paginorWidth = calculatePage(request).constructed.satzspiegelbreite;
    const long double typeareaWidth =
        millimetresFromTexPoints(tex.value(u"textwidth"_s).toLongLong() / 65536.0L);
    QVERIFY2(std::fabs(paginorWidth - typeareaWidth) < 0.01L,
             qPrintable(u"Paginor %1 mm, typearea %2 mm"_s.arg(double(paginorWidth), 0, 'f', 4)
                            .arg(double(typeareaWidth), 0, 'f', 4)));

    if (r.knownMiss)
        QEXPECT_FAIL("", "typearea settles one DIV off the rule here", Continue);
    QCOMPARE(ruleFor(r, alphabet, texPoints(tex.value(u"leading"_s))), div);
}

PAGINOR_TEST_MAIN_CORE(TestDivCalculation)
#include "tst_divcalculation.moc"
