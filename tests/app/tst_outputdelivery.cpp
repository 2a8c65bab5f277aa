// Where the command line's answer goes: standard output or a file, and what a run says when
// the answer cannot reach its reader completely.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "FileFaults.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

enum class Reader { DevFull, Closed, GoneAway, Terminal };

// A terminal for the program's standard output: what it shows is what the program wrote.
class Terminal
{
public:
    Terminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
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
    process.setChildProcessModifier([reader, terminal] {
        switch (reader) {
        case Reader::Terminal:
            dup2(open(terminal.constData(), O_RDWR | O_NOCTTY), STDOUT_FILENO);
            break;
        case Reader::DevFull:
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
        case Reader::Closed:
            close(STDOUT_FILENO);
            break;
        case Reader::GoneAway: {
            int ends[2];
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
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        r.exitCode = process.exitCode();
    r.standardError = QString::fromUtf8(process.readAllStandardError());
    return r;
}

const QStringList kLatexPage{u"--page"_s, u"A4"_s, u"--format"_s, u"latex"_s};
const QStringList kPdfPage{u"--page"_s, u"A4"_s, u"--format"_s, u"pdf"_s};

} // namespace

class TestOutputDelivery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedWriteIsAFailure_data();
    void failedWriteIsAFailure();
    void outputFileHoldsWhatStandardOutputWould();
    void outputFileRefusals_data();
    void outputFileRefusals();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void binaryOutputIsKeptFromATerminal_data();
    void binaryOutputIsKeptFromATerminal();
};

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
    // The reader has gone: nobody is left to read a complaint.
    QTest::addRow("reader closed the pipe") << Reader::GoneAway << kLatexPage << QString();
}

void TestOutputDelivery::failedWriteIsAFailure()
{
    QFETCH(Reader, reader);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedError);

    const ProgramRun r = runFor(reader, arguments);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardError, expectedError);
}

void TestOutputDelivery::outputFileHoldsWhatStandardOutputWould()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(u"seite.tex"_s);
    const ProgramRun toFile = Testing::paginor(kLatexPage + QStringList{u"--output"_s, target});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.standardOutput, QString());
    QCOMPARE(QString::fromUtf8(Testing::fileContent(target)),
             Testing::paginor(kLatexPage).standardOutput);
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"seite.tex"_s});
}

void TestOutputDelivery::outputFileRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target"); // within a fresh folder
    QTest::addRow("missing folder") << kLatexPage << u"fehlt/seite.tex"_s;
    QTest::addRow("a directory") << kLatexPage << u"ordner"_s;
    QTest::addRow("PDF into a missing folder") << kPdfPage << u"fehlt/seite.pdf"_s;
    QTest::addRow("PDF onto a directory") << kPdfPage << u"ordner"_s;
}

void TestOutputDelivery::outputFileRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"ordner"_s));
    const QString path = folder.filePath(target);
    const ProgramRun r = Testing::paginor(arguments + QStringList{u"--output"_s, path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardOutput, QString());
    // A message quotes no more than 40 characters of a value.
    const QString quoted = path.size() > 40 ? path.left(40) + u'…' : path;
    QCOMPARE(r.standardError, u"paginor: Datei %1 kann nicht erstellt werden.\n"_s.arg(quoted));
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"ordner"_s});
}

void TestOutputDelivery::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("LaTeX") << kLatexPage;
    QTest::addRow("PDF") << kPdfPage;
}

void TestOutputDelivery::fullDiskKeepsTheOldFile()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    const QString target = folder.filePath(u"seite"_s);
    QVERIFY(Testing::writeFile(target, "alt"));
    Testing::FileSizeLimit limit; // the child inherits it
    QVERIFY(limit.lower(16));
    const ProgramRun r = Testing::paginor(arguments + QStringList{u"--output"_s, target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardError, u"paginor: Stream-Schreibfehler.\n"_s);
    QCOMPARE(Testing::fileContent(target), QByteArray("alt"));
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"seite"_s});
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

    const Terminal terminal;
    QVERIFY(!terminal.name().isEmpty());
    const ProgramRun r = runFor(Reader::Terminal, arguments, terminal.name());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.standardError, error);
    QCOMPARE(!terminal.shown().isEmpty(), shown);
}

PAGINOR_TEST_MAIN_CORE(TestOutputDelivery)
#include "tst_outputdelivery.moc"
