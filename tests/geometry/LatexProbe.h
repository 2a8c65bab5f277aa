#pragma once

// A LaTeX document run through pdflatex in a scratch folder; what the test wants of it comes
// back through the log, as lines "probe key=value".

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

namespace Testing {

// The whole log, or an empty text with the failure said.
inline QString latexProbeLog(const QString &document, QString *failure)
{
    using namespace Qt::StringLiterals;
    QTemporaryDir dir;
    QFile tex(dir.filePath(u"probe.tex"_s));
    if (!tex.open(QIODevice::WriteOnly) || tex.write(document.toUtf8()) < 0) {
        *failure = u"cannot write the probe"_s;
        return {};
    }
    tex.close();
    QProcess latex;
    latex.setWorkingDirectory(dir.path());
    latex.start(u"pdflatex"_s,
                {u"-interaction=nonstopmode"_s, u"-halt-on-error"_s, u"probe.tex"_s});
    if (!latex.waitForFinished(120000) || latex.exitStatus() != QProcess::NormalExit ||
        latex.exitCode() != 0) {
        *failure = QString::fromUtf8(latex.readAllStandardOutput().right(2000));
        return {};
    }
    QFile log(dir.filePath(u"probe.log"_s));
    if (!log.open(QIODevice::ReadOnly)) {
        *failure = u"no log"_s;
        return {};
    }
    return QString::fromUtf8(log.readAll());
}

// The log's lines "probe key=value".
inline QMap<QString, QString> probeValues(const QString &log)
{
    using namespace Qt::StringLiterals;
    static const QRegularExpression line(u"^probe (\\w+)=(\\S+)$"_s,
                                         QRegularExpression::MultilineOption);
    QMap<QString, QString> values;
    for (const QRegularExpressionMatch &m : line.globalMatch(log))
        values.insert(m.captured(1), m.captured(2));
    return values;
}

} // namespace Testing
