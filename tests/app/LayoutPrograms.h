#pragma once

// What the tests of the Scribus and Writer documents share: the JSON numbers every format
// must carry, a run of another program, and a PDF measured by poppler's tools, in
// millimetres with the origin at the top left of the page.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "ProgramRun.h"

namespace Testing {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The JSON output of the same command line.
struct JsonPage
{
    double width, height, top, bottom, inner, outer, typeAreaWidth, typeAreaHeight;
};

inline JsonPage jsonPage(const QStringList &arguments)
{
    const ProgramRun r =
        paginor(arguments + QStringList{QStringLiteral("--format"), QStringLiteral("json")},
                QStringLiteral("C.UTF-8"));
    const QJsonObject o = QJsonDocument::fromJson(r.standardOutput.toUtf8()).object();
    const QJsonObject in = o[u"input"].toObject(), out = o[u"result"].toObject();
    const QJsonObject area = out[u"typeArea"].toObject();
    return {in[u"width"].toDouble(),   in[u"height"].toDouble(),  out[u"top"].toDouble(),
            out[u"bottom"].toDouble(), out[u"inner"].toDouble(),  out[u"outer"].toDouble(),
            area[u"width"].toDouble(), area[u"height"].toDouble()};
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

struct PdfPage
{
    double width, height;
    QList<PdfWord> words; // in reading order
};

// Every page and word as pdftotext finds them.
inline QList<PdfPage> pdfWords(const QString &pdf)
{
    const ProgramRun r = runIn(QDir::currentPath(), QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const auto mm = [](const QRegularExpressionMatch &m, int i) {
        return m.captured(i).toDouble() / kPointsPerMillimetre;
    };
    QList<PdfPage> pages;
    for (const QString &chunk : r.standardOutput.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch p = page.match(chunk);
        if (!p.hasMatch())
            continue;
        PdfPage found{mm(p, 1), mm(p, 2), {}};
        for (const QRegularExpressionMatch &w : word.globalMatch(chunk))
            found.words.append({mm(w, 1), mm(w, 2), mm(w, 3), mm(w, 4), w.captured(5)});
        pages.append(found);
    }
    return pages;
}

// One line of text: its words, top to bottom of the tallest.
struct PdfLine
{
    double left, top, right, bottom;
    QString text;
};

// The words of a page gathered into lines by their tops.
inline QList<PdfLine> pdfLines(const PdfPage &page)
{
    QList<PdfLine> lines;
    for (const PdfWord &w : page.words) {
        if (!lines.isEmpty() && qAbs(lines.last().top - w.top) < 0.01) {
            PdfLine &l = lines.last();
            l.left = qMin(l.left, w.left);
            l.right = qMax(l.right, w.right);
            l.bottom = qMax(l.bottom, w.bottom);
            l.text += QLatin1Char(' ') + w.text;
        } else {
            lines.append({w.left, w.top, w.right, w.bottom, w.text});
        }
    }
    return lines;
}

} // namespace Testing
