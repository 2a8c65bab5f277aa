// The proof as a whole process against pdflatex setting the same two pages: the proof of a
// 120 × 190 mm spread at 10 on 12 pt, and pdflatex on a document of Paginor's LaTeX page set-up
// for the same page holding the reference text's first paragraphs, about two pages of them.
// Both are started alternately; the medians are compared. Without pdflatex there is no floor.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "PageCalculation.h"
#include "ProcessTiming.h"
#include "ReferenceText.h"
#include "TextSetter.h"
#include "Units.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRuns = 20, kWarmUp = 2;

const QStringList kPage{u"--width"_s,   u"120"_s,  u"--height"_s,    u"190"_s,
                        u"--leading"_s, u"12pt"_s, u"--font-size"_s, u"10pt"_s};

// The reference text's paragraphs, as many as fill the proof's two pages.
QString twoPagesOfText()
{
    Geometry::PageRequest request;
    request.width = u"120"_s;
    request.height = u"190"_s;
    request.grid = Geometry::LineGrid{Geometry::millimetresFromPoints(12),
                                      Geometry::millimetresFromPoints(10)};
    const Geometry::PageCalculation c = Geometry::calculatePage(request);
    const long double perLine = Drawing::charactersPerLine(
        u"Liberation Serif"_s, request.grid->fontSize, c.shown.satzspiegelbreite);
    const long double wanted = 2 * *c.lines * perLine;
    QStringList taken;
    long double characters = 0;
    for (const QString &paragraph : Drawing::paragraphsOf(Drawing::referenceText())) {
        if (characters >= wanted)
            break;
        taken.append(paragraph);
        characters += paragraph.size();
    }
    return taken.join(u"\n\n"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string pdflatex = PDFLATEX;
    if (pdflatex.empty()) {
        std::printf("pdflatex not found (Debian package texlive-latex-base): no floor\n");
        return 0;
    }
    QTemporaryDir folder;
    QProcess latex;
    latex.start(QStringLiteral(PAGINOR_EXECUTABLE), kPage + QStringList{u"--format"_s, u"latex"_s});
    if (!folder.isValid() || !latex.waitForFinished() || latex.exitCode() != 0)
        return 1;
    QFile document(folder.filePath(u"seiten.tex"_s));
    if (!document.open(QIODevice::WriteOnly))
        return 1;
    document.write("\\documentclass[10pt,twoside]{article}\n" + latex.readAllStandardOutput() +
                   "\\begin{document}\n" + twoPagesOfText().toUtf8() + "\n\\end{document}\n");
    document.close();

    std::vector<std::string> proof = {PAGINOR_EXECUTABLE};
    for (const QString &word : kPage + QStringList{u"--format"_s, u"proof"_s, u"--output"_s,
                                                   folder.filePath(u"probe.pdf"_s)})
        proof.push_back(word.toStdString());
    const std::vector<std::string> typeset = {pdflatex, "-interaction=batchmode", "-halt-on-error",
                                              "-output-directory=" + folder.path().toStdString(),
                                              document.fileName().toStdString()};
    const auto [ours, floor] = Bench::alternatingMedians(proof, typeset, kRuns, kWarmUp);
    std::printf("%d runs each, alternating; medians\n", kRuns);
    std::printf("  %-40s %7.2f ms   [floor] %7.2f ms\n", "proof, 120 x 190 mm", ours * 1e3,
                floor * 1e3);
    std::printf("\nratio to floor (same run):\n");
    std::printf("  %-40s %6.2f x\n", "proof, 120 x 190 mm", ours / floor);
    return 0;
}
