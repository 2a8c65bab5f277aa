#pragma once

// What the tests of the typesetting and of the Scribus and Writer documents share: the JSON
// numbers every format must carry, a run of another program, and a PDF measured by poppler's
// tools, in millimetres with the origin at the top left of the page.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "ProgramRun.h"

#include <algorithm>

namespace Testing {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The JSON output of the same command line; without a line grid, lines is 0.
struct JsonPage
{
    double width, height, top, bottom, inner, outer, typeAreaWidth, typeAreaHeight;
    double leading, fontSize;
    int lines;
};

inline JsonPage jsonPage(const QStringList &arguments)
{
    const ProgramRun r =
        paginor(arguments + QStringList{QStringLiteral("--format"), QStringLiteral("json")},
                QStringLiteral("C.UTF-8"));
    const QJsonObject o = QJsonDocument::fromJson(r.standardOutput.toUtf8()).object();
    const QJsonObject in = o[u"input"].toObject(), out = o[u"result"].toObject();
    const QJsonObject area = out[u"typeArea"].toObject();
    return {in[u"width"].toDouble(),    in[u"height"].toDouble(),   out[u"top"].toDouble(),
            out[u"bottom"].toDouble(),  out[u"inner"].toDouble(),   out[u"outer"].toDouble(),
            area[u"width"].toDouble(),  area[u"height"].toDouble(), in[u"leading"].toDouble(),
            in[u"fontSize"].toDouble(), out[u"lines"].toInt()};
}

// Another program, in a directory, with time enough for a first start.
inline ProgramRun
runIn(const QString &directory, const QString &program, const QStringList &arguments,
      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun r;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        r.exitCode = process.exitCode();
    }
    r.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    r.standardError = QString::fromUtf8(process.readAllStandardError());
    return r;
}

struct PdfWord
{
    double left, top, right, bottom;
    QString text;
};

struct PdfLine
{
    double left, top, right, bottom;
    QList<PdfWord> words;
};

struct PdfPage
{
    double width, height;
    QList<PdfLine> lines; // top to bottom
};

// A length pdftotext gives in points, from the match's capture i, in millimetres.
inline double millimetresAt(const QRegularExpressionMatch &m, int i)
{
    return m.captured(i).toDouble() / kPointsPerMillimetre;
}

// Each page's words as `pdftotext -bbox` reads them, in its order, without lines.
struct PdfWords
{
    double width, height;
    QList<PdfWord> words;
};

inline QList<PdfWords> pdfWords(const QString &pdf, const QString &directory)
{
    const ProgramRun r = runIn(directory, QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWords> pages;
    for (const QString &chunk : r.standardOutput.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch p = page.match(chunk);
        if (!p.hasMatch())
            continue;
        PdfWords found{millimetresAt(p, 1), millimetresAt(p, 2), {}};
        for (const QRegularExpressionMatch &w : word.globalMatch(chunk))
            found.words.append({millimetresAt(w, 1), millimetresAt(w, 2), millimetresAt(w, 3),
                                millimetresAt(w, 4), w.captured(5)});
        pages.append(found);
    }
    return pages;
}

// The lines "Zeile <n> gypsum" of a page.
inline QList<PdfLine> numberedLines(const PdfPage &page)
{
    QList<PdfLine> lines;
    for (const PdfLine &line : page.lines)
        if (line.words.size() == 3 && line.words[0].text == u"Zeile")
            lines.append(line);
    return lines;
}

// Every page, line and word as pdftotext finds them.
inline QList<PdfPage> pdfPages(const QString &pdf)
{
    const ProgramRun r = runIn(QDir::currentPath(), QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression box(
        QStringLiteral("<(line|word) xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    const auto mm = millimetresAt;
    QList<PdfPage> pages;
    for (const QString &chunk : r.standardOutput.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch p = page.match(chunk);
        if (!p.hasMatch())
            continue;
        PdfPage found{mm(p, 1), mm(p, 2), {}};
        for (const QRegularExpressionMatch &b : box.globalMatch(chunk)) {
            if (b.captured(1) == u"line")
                found.lines.append({mm(b, 2), mm(b, 3), mm(b, 4), mm(b, 5), {}});
            else if (!found.lines.isEmpty())
                found.lines.last().words.append(
                    {mm(b, 2), mm(b, 3), mm(b, 4), mm(b, 5), b.captured(6)});
        }
        // pdftotext reads text aligned alike as a block of its own.
        std::stable_sort(found.lines.begin(), found.lines.end(),
                         [](const PdfLine &a, const PdfLine &b) { return a.top < b.top; });
        pages.append(found);
    }
    return pages;
}

// Scribus running a Python script without a window: `body`, at the script's top level, reads
// its own arguments from sys.argv[1:] and fills the dict `found`; then Scribus exports the
// document to `pdf`, and `found` goes to `report` as JSON, with the error that stopped the
// script, if one did. Scribus keeps its settings under the home directory, so each run gets
// `directory` as a fresh one.
inline ProgramRun runScribusScript(const QString &scribus, const QString &directory,
                                   const QString &body, const QStringList &arguments,
                                   const QString &pdf, const QString &report)
{
    QString indented;
    for (const QString &line : body.split(QLatin1Char('\n')))
        indented +=
            (line.isEmpty() ? QString() : QStringLiteral("    ") + line) + QLatin1Char('\n');
    const QString script = QStringLiteral(R"(import json, sys
import scribus

pdf, report = sys.argv[-2:]
found = {}
try:
%1    export = scribus.PDFfile()
    export.file = pdf
    export.save()
except Exception as e:
    found['error'] = repr(e)
with open(report, 'w') as f:
    json.dump(found, f)
)")
                               .arg(indented);
    const QString path = QDir(directory).filePath(QStringLiteral("skript.py"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0)
        return {};
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), directory);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QDir(directory).filePath(QStringLiteral("config")));
    return runIn(
        directory, scribus,
        QStringList{QStringLiteral("-g"), QStringLiteral("-ns"), QStringLiteral("-py"), path} +
            arguments + QStringList{pdf, report},
        environment);
}

// The baseline of a line whose second word is set at half the size of its first: pdftotext
// boxes a word from its baseline down by the font's descent, which halves with the size.
inline double baseline(const PdfLine &line)
{
    return 2 * line.words.value(1).bottom - line.words.value(0).bottom;
}

} // namespace Testing
