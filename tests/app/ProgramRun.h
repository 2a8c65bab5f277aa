#pragma once

// Runs the real program as a script or a shell would, in an environment with no display.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace Testing {

struct ProgramRun
{
    int exitCode = -1; // -1 when it did not end normally
    QString standardOutput, standardError;
};

inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM")})
        environment.remove(name);
    return environment;
}

inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    result.standardError = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A tool that reads the program's output (pdflatex, a renderer), run in `directory` with the
// test's own environment; typesetting takes its time, so the wait is long.
inline ProgramRun runTool(const QString &program, const QStringList &arguments,
                          const QString &directory)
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

inline QProcessEnvironment inLocale(const QString &locale)
{
    QProcessEnvironment environment = withoutDisplay();
    if (!locale.isEmpty())
        environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

// The program under test, with the locale a row asks for.
inline ProgramRun paginor(const QStringList &arguments, const QString &locale = {})
{
    return runProgram(QStringLiteral(PAGINOR_EXECUTABLE), arguments, inLocale(locale));
}

// The same, started with standard error closed, as "2>&-" in a shell.
inline ProgramRun paginorWithoutStandardError(const QStringList &arguments,
                                              const QString &locale = {})
{
    return runProgram(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" 2>&-"),
                                  QStringLiteral(PAGINOR_EXECUTABLE)} +
                          arguments,
                      inLocale(locale));
}

} // namespace Testing
