// Where the command line's answer goes: standard output or a file, and what a run says when
// the answer cannot reach its reader completely.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "FileFaults.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Testing::ProgramRun;

namespace {

enum class Reader { DevFull, Closed, GoneAway };

// The program with its standard output in the state the reader leaves it.
ProgramRun runFor(Reader reader, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(Testing::withoutDisplay());
    process.setChildProcessModifier([reader] {
        switch (reader) {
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
    void fullDiskKeepsTheOldFile();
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
    QTest::addColumn<QString>("target"); // within a fresh folder
    QTest::addRow("missing folder") << u"fehlt/seite.tex"_s;
    QTest::addRow("a directory") << u"ordner"_s;
}

void TestOutputDelivery::outputFileRefusals()
{
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"ordner"_s));
    const QString path = folder.filePath(target);
    const ProgramRun r = Testing::paginor(kLatexPage + QStringList{u"--output"_s, path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardOutput, QString());
    QCOMPARE(r.standardError, u"paginor: Datei %1 kann nicht erstellt werden.\n"_s.arg(path));
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"ordner"_s});
}

void TestOutputDelivery::fullDiskKeepsTheOldFile()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(u"seite.tex"_s);
    QVERIFY(Testing::writeFile(target, "alt"));
    Testing::FileSizeLimit limit; // the child inherits it
    QVERIFY(limit.lower(16));
    const ProgramRun r = Testing::paginor(kLatexPage + QStringList{u"--output"_s, target});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardError, u"paginor: Stream-Schreibfehler.\n"_s);
    QCOMPARE(Testing::fileContent(target), QByteArray("alt"));
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"seite.tex"_s});
}

PAGINOR_TEST_MAIN_CORE(TestOutputDelivery)
#include "tst_outputdelivery.moc"
