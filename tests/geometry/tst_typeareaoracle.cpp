// The DIV family and the line grid held against KOMA-Script's typearea itself: for each
// row pdflatex runs a probe that lets typearea lay out a two-sided page and writes the
// margins, \textheight, \topskip and \baselineskip to the log in scaled points. The same
// page, DIV, binding and typearea's own \topskip and \baselineskip go through the page
// calculation every output takes: its exact numbers must agree to a thousandth of a
// millimetre, the two decimals every output writes to less than a hundredth.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "LatexProbe.h"
#include "Length.h"
#include "PageCalculation.h"
#include "TestSupport.h"

using namespace Geometry;
using namespace Qt::StringLiterals;

namespace {

// Ten times finer than the two decimals Paginor writes; TeX's own rounding to scaled points
// stays below a tenth of that.
constexpr long double kTolerance = 0.001L;

long double millimetresFromScaledPoints(qint64 sp)
{
    return (static_cast<long double>(sp) / 65536.0L) * 25.4L / 72.27L;
}

QString probeDocument(const QString &width, const QString &height, int div, const QString &binding,
                      int fontSize)
{
    // Unless told "landscape", typearea stands a wide page upright.
    const bool landscape = width.toDouble() > height.toDouble();
    return uR"(\documentclass[%1pt,twoside]{article}
\usepackage[paper=%2mm:%3mm,paper=%6,DIV=%4,BCOR=%5mm]{typearea}
\newcommand*\probe[2]{\typeout{probe #1=\number\dimexpr #2\relax}}
\begin{document}
\probe{paperwidth}{\paperwidth}
\probe{paperheight}{\paperheight}
\probe{top}{1in+\topmargin+\headheight+\headsep}
\probe{inner}{1in+\oddsidemargin}
\probe{outer}{1in+\evensidemargin}
\probe{textwidth}{\textwidth}
\probe{textheight}{\textheight}
\count255=\textheight \advance\count255 by-\topskip
\divide\count255 by\baselineskip \advance\count255 by1
\typeout{probe lines=\the\count255}
\typeout{probe topskip=\the\topskip}
\typeout{probe baselineskip=\the\baselineskip}
\end{document}
)"_s.arg(fontSize)
        .arg(width, height)
        .arg(div)
        .arg(binding, landscape ? u"landscape"_s : u"portrait"_s);
}

// The probe's log lines "probe key=value".
QMap<QString, QString> runProbe(const QString &document, QString *failure)
{
    return Testing::probeValues(Testing::latexProbeLog(document, failure));
}

// A TeX dimension as \the writes it ("13.6pt") in TeX points.
long double texLength(const QString &the)
{
    QString texPoints = the;
    texPoints.replace(u"pt"_s, u"texpt"_s);
    return parseLength(texPoints);
}

} // namespace

class TestTypeAreaOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void divFamilyAndGridMatchTypearea_data();
    void divFamilyAndGridMatchTypearea();
};

void TestTypeAreaOracle::initTestCase()
{
    if (QStandardPaths::findExecutable(u"pdflatex"_s).isEmpty())
        QSKIP("pdflatex is missing: ./dev installs texlive-latex-recommended with typearea");
    QProcess kpsewhich;
    kpsewhich.start(u"kpsewhich"_s, {u"typearea.sty"_s});
    if (!kpsewhich.waitForFinished(30000) || kpsewhich.readAllStandardOutput().trimmed().isEmpty())
        QSKIP("typearea.sty is missing: ./dev installs texlive-latex-recommended");
}

void TestTypeAreaOracle::divFamilyAndGridMatchTypearea_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("div");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<int>("fontSize"); // the class option in TeX points

    const auto row = [](const char *name, const char *w, const char *h, int div,
                        const char *binding, int fontSize) {
        QTest::addRow("%s", name) << QString::fromLatin1(w) << QString::fromLatin1(h) << div
                                  << QString::fromLatin1(binding) << fontSize;
    };
    row("A4 DIV 9 10pt", "210", "297", 9, "0", 10);
    row("A4 DIV 12 BCOR 8 11pt", "210", "297", 12, "8", 11);
    row("A4 DIV 15 BCOR 12 12pt", "210", "297", 15, "12", 12);
    row("A5 DIV 6 10pt", "148", "210", 6, "0", 10);
    row("A5 DIV 8 BCOR 5 11pt", "148", "210", 8, "5", 11);
    row("A5 DIV 15 BCOR 2.5 12pt", "148", "210", 15, "2.5", 12);
    row("B5 DIV 10 BCOR 6 12pt", "176", "250", 10, "6", 12);
    row("B5 DIV 11 BCOR 10 10pt", "176", "250", 11, "10", 10);
    row("B5 DIV 9 BCOR 7 11pt", "176", "250", 9, "7", 11);
    row("170x240 DIV 7 BCOR 3 11pt", "170", "240", 7, "3", 11);
    row("170x240 DIV 13 BCOR 12 12pt", "170", "240", 13, "12", 12);
    row("170x240 DIV 9 10pt", "170", "240", 9, "0", 10);
    row("A4 landscape DIV 14 10pt", "297", "210", 14, "0", 10);
    row("240x170 landscape DIV 6 BCOR 4 12pt", "240", "170", 6, "4", 12);
}

void TestTypeAreaOracle::divFamilyAndGridMatchTypearea()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, div);
    QFETCH(QString, binding);
    QFETCH(int, fontSize);

    QString failure;
    const QMap<QString, QString> tex =
        runProbe(probeDocument(width, height, div, binding, fontSize), &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const auto mm = [&](const QString &key) {
        return millimetresFromScaledPoints(tex.value(key).toLongLong());
    };
    const qint64 paperHeight = tex.value(u"paperheight"_s).toLongLong();
    const qint64 bottom =
        paperHeight - tex.value(u"top"_s).toLongLong() - tex.value(u"textheight"_s).toLongLong();
    QVERIFY2(paperHeight > 0, qPrintable(QStringList(tex.keys()).join(u' ')));

    // The page as the command line hands it to the one page calculation.
    PageRequest request{width, height};
    request.binding = parseLength(QString(binding + u"mm"_s));
    request.div = div;
    request.grid =
        LineGrid{texLength(tex.value(u"baselineskip"_s)), texLength(tex.value(u"topskip"_s))};
    const PageCalculation paginor = calculatePage(request);
    const TypeArea &exact = paginor.constructed, &written = paginor.shown;

    QCOMPARE(paginor.lines, tex.value(u"lines"_s).toLongLong());
    const struct
    {
        const char *what;
        long double exact, written, typearea;
    } lengths[] = {
        {"paper width", exact.seitenbreite, written.seitenbreite, mm(u"paperwidth"_s)},
        {"paper height", exact.seitenhoehe, written.seitenhoehe, mm(u"paperheight"_s)},
        {"top", exact.oben, written.oben, mm(u"top"_s)},
        {"inner", exact.innen, written.innen, mm(u"inner"_s)},
        {"outer", exact.aussen, written.aussen, mm(u"outer"_s)},
        {"bottom", exact.unten, written.unten, millimetresFromScaledPoints(bottom)},
        {"type area width", exact.satzspiegelbreite, written.satzspiegelbreite, mm(u"textwidth"_s)},
        {"type area height", exact.satzspiegelhoehe, written.satzspiegelhoehe, mm(u"textheight"_s)},
    };
    for (const auto &l : lengths) {
        const QString values =
            u"%1: Paginor %2 mm, written %3 mm, typearea %4 mm"_s.arg(QLatin1String(l.what))
                .arg(double(l.exact), 0, 'f', 6)
                .arg(double(l.written), 0, 'f', 2)
                .arg(double(l.typearea), 0, 'f', 6);
        QVERIFY2(std::fabs(l.exact - l.typearea) < kTolerance, qPrintable(values));
        QVERIFY2(std::fabs(l.written - l.typearea) < 0.01L, qPrintable(values));
    }
    // What the outputs print holds typearea's lines.
    QVERIFY(written.satzspiegelhoehe >= mm(u"textheight"_s) - kTolerance);
}

PAGINOR_TEST_MAIN_CORE(TestTypeAreaOracle)
#include "tst_typeareaoracle.moc"
