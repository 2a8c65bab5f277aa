// Where the command line's answer goes: standard output or a file, and what a run says when
// the answer cannot reach its reader completely.

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include "FileTargets.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

// Runs the built program as a child process and checks its exit code, its messages and what
// arrives at the target. Two helpers prepare the child between fork and exec: runFor replaces its
// standard output by one of these four states, runAs can change its user. The first step of the
// class keeps the LaTeX page as plain standard output delivers it, and later tests measure files
// and named outputs against it. The interruption test works by timing instead: it measures whole
// runs, then sends signals part of the way through new ones.
enum class Reader { DevFull, Closed, GoneAway, Terminal };

// A terminal for the program's standard output: what it shows is what the program wrote.
class Terminal
{
public:
    // Without O_NONBLOCK the loop in shown() could wait for ever once the terminal has nothing
    // more to give. O_NOCTTY keeps the terminal from becoming the controlling terminal of the test
    // itself.
    Terminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        // The other side can be opened only after grantpt and unlockpt. If any step fails the name
        // stays empty, which the test checks before it starts the program. ptsname returns a
        // static buffer, so the name is copied.
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_name = ptsname(m_master);
    }
    ~Terminal()
    {
        if (m_master >= 0)
            close(m_master);
    }
    const QByteArray &name() const { return m_name; }
    QByteArray shown() const
    {
        QByteArray bytes;
        char buffer[4096];
        // Ends at the first read that gives no bytes, whether it returns 0 or an error such as
        // EAGAIN. Reading consumes: a second call would return only what has arrived since,
        // although the method is const.
        for (ssize_t n; (n = read(m_master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

private:
    int m_master;
    QByteArray m_name;
};

// The program with its standard output in the state the reader leaves it.
ProgramRun runFor(Reader reader, const QStringList &arguments, const QByteArray &terminal = {})
{
    QProcess process;
    process.setProcessEnvironment(Testing::withoutDisplay());
    // Runs in the child after QProcess has set up its channels and before the program starts, so
    // what is done to descriptor 1 here replaces the pipe to the test. The captures are copies and
    // need nothing of the caller's.
    process.setChildProcessModifier([reader, terminal] {
        switch (reader) {
        case Reader::Terminal:
            dup2(open(terminal.constData(), O_RDWR | O_NOCTTY), STDOUT_FILENO);
            break;
        case Reader::DevFull:
            // Every write to /dev/full fails with ENOSPC, which gives a full disk without filling
            // one.
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
        case Reader::Closed:
            // The program starts with no descriptor 1 at all, so a write to it fails with EBADF.
            close(STDOUT_FILENO);
            break;
        case Reader::GoneAway: {
            int ends[2];
            // The pipe is made in the child, so no other process holds its reading end. Once that
            // end is closed here, a write meets a pipe without a reader: SIGPIPE, or EPIPE where
            // the signal is ignored.
            if (pipe(ends) == 0) {
                close(ends[0]);
                dup2(ends[1], STDOUT_FILENO);
            }
            break;
        }
        }
    });
    process.start(QStringLiteral(PAGINOR_EXECUTABLE), arguments);
    ProgramRun r;
    // The exit code is taken only from a program that ended by itself. After a crash or a timeout
    // r keeps its initial value, so a death by SIGPIPE does not pass for an ordinary failure.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        r.exitCode = process.exitCode();
    r.standardError = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// The program as another user, where one is given; `unreachable` where that user cannot start
// it, as when a folder above the build is private (a clone in `mktemp -d`).
ProgramRun runAs(std::optional<Testing::User> user, const QStringList &arguments, bool &unreachable)
{
    QProcess process;
    process.setProcessEnvironment(Testing::withoutDisplay());
    process.setChildProcessModifier([user] {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. If a step fails the child leaves with 127, a code that no outcome expects,
        // rather than run the program as the wrong user.
        if (user &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
            _exit(127);
    });
    process.start(QStringLiteral(PAGINOR_EXECUTABLE), arguments);
    ProgramRun r;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        r.exitCode = process.exitCode();
    // The program is executed after the change of user, so its path is searched with that user's
    // rights, and a private folder shows up here as a failed start.
    unreachable = process.error() == QProcess::FailedToStart;
    r.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    r.standardError = QString::fromUtf8(process.readAllStandardError());
    return r;
}

const QStringList kLatexPage{u"--page"_s, u"A4"_s, u"--format"_s, u"latex"_s};
const QStringList kPdfPage{u"--page"_s, u"A4"_s, u"--format"_s, u"pdf"_s};
const QStringList kProofPage{u"--page"_s, u"A4"_s, u"--format"_s, u"proof"_s};
// Some 7 MB, written and synced in a tenth of the run.
const QStringList kLargeOutput{u"--page"_s,  u"A4"_s,      u"--format"_s,
                               u"scribus"_s, u"--pages"_s, u"9999"_s};
const QStringList kToStandardOutput{u"--output"_s, u"/dev/stdout"_s};

} // namespace

class TestOutputDelivery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failedWriteIsAFailure_data();
    void failedWriteIsAFailure();
    void outputFileTargets_data();
    void outputFileTargets();
    void interruptionLeavesOldOrNewFile_data();
    void interruptionLeavesOldOrNewFile();
    void outputNamedStandardOutput();
    void binaryOutputIsKeptFromATerminal_data();
    void binaryOutputIsKeptFromATerminal();

private:
    QByteArray m_latex; // the page as standard output has it
};

void TestOutputDelivery::initTestCase()
{
    // If this run fails, Qt Test skips the other tests, which would have nothing valid to compare
    // with.
    const ProgramRun r = Testing::paginor(kLatexPage);
    QCOMPARE(r.exitCode, 0);
    m_latex = r.standardOutput.toUtf8();
}

void TestOutputDelivery::failedWriteIsAFailure_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedError");

    const QString full =
        u"paginor: Die Ausgabe lässt sich nicht vollständig schreiben: kein Platz mehr auf dem "
        u"Gerät.\n"_s;
    QTest::addRow("calculation to a full device") << Reader::DevFull << kLatexPage << full;
    QTest::addRow("help to a full device") << Reader::DevFull << QStringList{u"--help"_s} << full;
    QTest::addRow("calculation with output closed")
        << Reader::Closed << kLatexPage
        << u"paginor: Die Ausgabe lässt sich nicht vollständig schreiben: die Ausgabe ist "
           u"geschlossen.\n"_s;
    // The reader has gone, on standard output or on a pipe --output names: nobody is left to
    // read a complaint, and the signal ends nothing.
    QTest::addRow("reader closed the pipe") << Reader::GoneAway << kLatexPage << QString();
    QTest::addRow("output file on a pipe whose reader went away")
        << Reader::GoneAway << kLatexPage + kToStandardOutput << QString();
}

void TestOutputDelivery::failedWriteIsAFailure()
{
    QFETCH(Reader, reader);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedError);

    const ProgramRun r = runFor(reader, arguments);
    // The exit code is 1 even where nothing is said: a script can still tell that the answer did
    // not arrive in full.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardError, expectedError);
}

void TestOutputDelivery::outputFileTargets_data()
{
    // The shared helper must add the columns the test fetches: target, outcome and errorNumber.
    Testing::addCommandLineFileTargetRows();
}

void TestOutputDelivery::outputFileTargets()
{
    QFETCH(Testing::Target, target);
    QFETCH(Testing::Outcome, outcome);
    QFETCH(int, errorNumber);
    Testing::FileTarget file(target);
    // A check that fails inside the constructor can leave only the constructor, so the test has to
    // ask here and stop by itself.
    if (QTest::currentTestFailed())
        return;
    if (!file.unavailable().isEmpty())
        QSKIP(qPrintable(file.unavailable()));

    // A target with a text name is run as a proof that reads that text, which makes input and
    // output the same file possible; the others write the LaTeX page.
    const QStringList arguments =
        (file.textName().isEmpty() ? kLatexPage
                                   : kProofPage + QStringList{u"--text"_s, file.textName()}) +
        QStringList{u"--output"_s, file.name()};
    ProgramRun r;
    bool unreachable = false;
    // The lambda fills r and unreachable by reference, so both are read only after run returns.
    // InTheChild matches runAs, which changes the user in the child and leaves the test's own user
    // alone.
    file.run([&] { r = runAs(file.otherUser(), arguments, unreachable); },
             Testing::FileTarget::UserSwitch::InTheChild);
    // Skipped only where another user was wanted. A program that the test's own user cannot start
    // goes on to the comparisons below and fails there.
    if (unreachable && file.otherUser())
        QSKIP("the other user cannot reach the program: a folder above the build is private");
    // Only the WriteFails rows use this; any error number but ENOSPC counts as a file grown too
    // large.
    const QString cause =
        errorNumber == ENOSPC ? u"kein Platz mehr auf dem Gerät"_s : u"die Datei wäre zu groß"_s;
    // A message quotes no more than 40 characters of a value.
    const auto quoted = [](const QString &name) {
        // A name of 40 characters is quoted whole; one of 41 becomes its first 40 and an ellipsis.
        return name.size() > 40 ? name.left(40) + u'…' : name;
    };
    switch (outcome) {
    case Testing::Outcome::Written:
        QCOMPARE(r.standardError, QString());
        QCOMPARE(r.exitCode, 0);
        break;
    case Testing::Outcome::CannotCreate:
    case Testing::Outcome::AttributesLost:
        // The wording comes from the helper that gives the window's message, so both must say the
        // same. It returns an optional, which has to hold a text for these two outcomes.
        QCOMPARE(r.standardError,
                 u"paginor: %1.\n"_s.arg(*Testing::windowFailure(outcome, quoted(file.name()))));
        QCOMPARE(r.exitCode, 1);
        break;
    case Testing::Outcome::Refused:
        // Both names go into one call of arg, which fills the places in a single pass; with two
        // calls, a %2 within the first name would be replaced too.
        QCOMPARE(r.standardError,
                 u"paginor: --text %1 und --output %2 sind dieselbe Datei.\n"_s.arg(
                     quoted(file.textName()), quoted(file.name())));
        QCOMPARE(r.exitCode, 2);
        break;
    case Testing::Outcome::WriteFails:
        QCOMPARE(
            r.standardError,
            u"paginor: Die Ausgabe lässt sich nicht vollständig schreiben: %1.\n"_s.arg(cause));
        QCOMPARE(r.exitCode, 1);
        break;
    }
    // Holds for every outcome: with --output naming a file, nothing may stray to standard output,
    // not even when the file cannot be written.
    QCOMPARE(r.standardOutput, QString());
    file.verify(outcome, m_latex);
}

void TestOutputDelivery::interruptionLeavesOldOrNewFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("unnamedFiles"); // the file system has them
    QTest::addRow("Ctrl-C") << SIGINT << true;
    QTest::addRow("SIGTERM") << SIGTERM << true;
    QTest::addRow("SIGKILL") << SIGKILL << true;
    // Nothing can remove a named file after SIGKILL.
    QTest::addRow("Ctrl-C, no unnamed files") << SIGINT << false;
    QTest::addRow("SIGTERM, no unnamed files") << SIGTERM << false;
    QTest::addRow("SIGHUP, no unnamed files") << SIGHUP << false;
}

// Ended by a signal at a random moment, the program leaves the old file or all of the new
// one, and nothing beside it.
void TestOutputDelivery::interruptionLeavesOldOrNewFile()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, unnamedFiles);
    QProcessEnvironment environment = Testing::withoutDisplay();
    if (!unnamedFiles) {
#ifdef NO_UNNAMED_FILES
        // The library to preload is named by the build. Where the build defines none, these rows
        // are skipped, because without it they would only repeat the rows above.
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(NO_UNNAMED_FILES));
#else
        QSKIP("the sanitizers' build preloads nothing into the program");
#endif
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The only file the folder may hold; the check after each signal compares the whole listing
    // with this one name.
    const QString target = folder.filePath(u"seite"_s);
    const QStringList arguments = kLargeOutput + QStringList{u"--output"_s, target};
    // The shorter of two runs: the first may read the program from a cold disk.
    qint64 whole = 0;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Testing::runProgram(QStringLiteral(PAGINOR_EXECUTABLE), arguments, environment)
                     .exitCode,
                 0);
        const qint64 taken = clock.nsecsElapsed() / 1000;
        // In microseconds. Runs of 900000 and 400000 give 400000; a value that is too long would
        // put many signals after the end of the program.
        whole = run == 0 ? taken : std::min(whole, taken);
    }
    // Stands for the whole new file in every attempt, which requires that equal arguments give
    // equal bytes in each run.
    const QByteArray complete = Testing::fileContent(target);

    int interrupted = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Written anew each time, since an earlier attempt may have left the complete new file
        // behind.
        QVERIFY(Testing::writeFile(target, "alt"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PAGINOR_EXECUTABLE), arguments);
        // The process number is valid only once the program has started, and the wait below should
        // count from then.
        QVERIFY(process.waitForStarted());
        // Mostly in the later half of the run, where the file is written.
        const qint64 moment = QRandomGenerator::global()->bounded(whole / 2, whole);
        std::this_thread::sleep_for(std::chrono::microseconds(moment));
        kill(pid_t(process.processId()), signalNumber);
        QVERIFY(process.waitForFinished(60000));
        // Counts the runs that a signal really ended. One that finished before its signal came
        // exits normally and adds 0, but its file is checked all the same.
        interrupted += process.exitStatus() == QProcess::CrashExit;
        const QString when = u"after %1 of %2 µs"_s.arg(moment).arg(whole);
        // Any second entry, such as a temporary file left behind, makes the listing differ.
        QVERIFY2(Testing::entries(folder.path()) == QStringList{u"seite"_s}, qPrintable(when));
        const QByteArray left = Testing::fileContent(target);
        QVERIFY2(left == "alt" || left == complete, qPrintable(when));
    }
    // If all eight runs had finished first, the checks above would have seen only complete files
    // and shown nothing about interruption.
    QVERIFY(interrupted > 0);
}

// As `> /dev/stdout` in a shell: the pipe the program was given, not a file in its place.
void TestOutputDelivery::outputNamedStandardOutput()
{
    const ProgramRun r = Testing::paginor(kLatexPage + kToStandardOutput);
    QCOMPARE(r.standardError, QString());
    QCOMPARE(r.exitCode, 0);
    // The same bytes as without --output, so naming standard output changes nothing for the reader
    // of the pipe.
    QCOMPARE(r.standardOutput.toUtf8(), m_latex);
}

void TestOutputDelivery::binaryOutputIsKeptFromATerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("shown"); // something reached the terminal

    QTest::addRow("PDF refused") << kPdfPage << 2
                                 << u"paginor: PDF ist kein Text für das Terminal: --output DATEI "
                                    u"schreibt es in eine Datei.\n"_s
                                 << false;
    QTest::addRow("text shown") << kLatexPage << 0 << QString() << true;
}

void TestOutputDelivery::binaryOutputIsKeptFromATerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(bool, shown);

    // Has to outlive the run, since its destructor closes the side from which shown() reads.
    const Terminal terminal;
    QVERIFY(!terminal.name().isEmpty());
    const ProgramRun r = runFor(Reader::Terminal, arguments, terminal.name());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.standardError, error);
    // Read after the program has ended, so nothing is still on its way. Only whether something
    // arrived is compared: a terminal may turn each line feed into a carriage return and a line
    // feed, so the bytes need not equal the page.
    QCOMPARE(!terminal.shown().isEmpty(), shown);
}

PAGINOR_TEST_MAIN_CORE(TestOutputDelivery)
#include "tst_outputdelivery.moc"
