// Runs the real program with command lines that must be answered without a window, in an
// environment with no display at all, as over ssh.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

using Testing::paginor;
using Testing::paginorWithoutStandardError;
using Testing::ProgramRun;
using Testing::runProgram;
using Testing::withoutDisplay;

namespace {

// Follows the message line of each refused command line (exit status 2) and is compared character
// for character, closing newline included. Failures to open the window (status 1) are expected
// without it.
const QString hint = u"„paginor --help“ zeigt, was möglich ist.\n"_s;

} // namespace

// Each test starts the program as a child process and checks exit status, standard output and
// standard error together: 0 for an answer, 2 for a refused command line, 1 for a window that
// cannot open. Qt Test runs a _data slot first, then the slot of the same name once per row.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutAWindow_data();
    void answersWithoutAWindow();
    void refusesWithOneLineAndAHint_data();
    void refusesWithOneLineAndAHint();
    void bytesThatAreNoTextAreShownReplaced();
    void windowWithoutADisplaySaysWhy_data();
    void windowWithoutADisplaySaysWhy();
    void windowWithoutItsModuleSaysWhy();
};

void TestCommandLine::answersWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the whole output, or its first line

    const QString version = u"Paginor "_s + QStringLiteral(PAGINOR_VERSION) + u'\n';
    QTest::addRow("--version") << QStringList{u"--version"_s} << version;
    QTest::addRow("-v") << QStringList{u"-v"_s} << version;
    const QString usage = u"Aufruf: "_s + QStringLiteral(PAGINOR_EXECUTABLE) + u" [Optionen]"_s;
    QTest::addRow("--help") << QStringList{u"--help"_s} << usage;
    QTest::addRow("-h") << QStringList{u"-h"_s} << usage;
    QTest::addRow("--help-all") << QStringList{u"--help-all"_s} << usage;
    // "fusion" has to be taken as the value of -style; read as a stray argument it would be
    // refused with status 2 before any help appeared.
    QTest::addRow("help beside a Qt option")
        << QStringList{u"-style"_s, u"fusion"_s, u"--help"_s} << usage;
}

void TestCommandLine::answersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const ProgramRun r = paginor(arguments);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.standardError, QString());
    // A closing newline marks an expectation as the whole output, as with the version. The usage
    // text has none, so only the part before the first newline is compared and the list of options
    // may change freely.
    if (expected.endsWith(u'\n'))
        QCOMPARE(r.standardOutput, expected);
    else
        QCOMPARE(r.standardOutput.section(u'\n', 0, 0), expected);

    // contains() compares whole list elements, so "--help-all" does not count as "--help": help
    // stays false for that row, and --platform must then be listed.
    const bool help = arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s);
    if (help || arguments.contains(u"--help-all"_s)) {
        QVERIFY(r.standardOutput.contains(u"-v, --version"_s));
        // Qt's own options are understood but shown only in the long help.
        QCOMPARE(r.standardOutput.contains(u"--platform <Name>"_s), !help);
    }
}

void TestCommandLine::refusesWithOneLineAndAHint_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString huge = QString(100000, u'x');
    QTest::addRow("unknown long option")
        << QStringList{u"--bogus"_s} << u"Unbekannte Option 'bogus'."_s;
    QTest::addRow("unknown short option") << QStringList{u"-x"_s} << u"Unbekannte Option 'x'."_s;
    // Letters after a single dash are read as one name, so this is the unknown option "hv" and not
    // -h followed by -v.
    QTest::addRow("short options run together")
        << QStringList{u"-hv"_s} << u"Unbekannte Option 'hv'."_s;
    QTest::addRow("stray argument")
        << QStringList{u"a4.txt"_s} << u"Unerwartetes Argument 'a4.txt'."_s;
    // Everything after "--" is a plain argument, even text that would otherwise ask for help.
    QTest::addRow("option after the end of options")
        << QStringList{u"--"_s, u"--help"_s} << u"Unerwartetes Argument '--help'."_s;
    QTest::addRow("stray argument after a Qt option and its value")
        << QStringList{u"-style"_s, u"fusion"_s, u"a4"_s} << u"Unerwartetes Argument 'a4'."_s;
    QTest::addRow("Qt option without its value")
        << QStringList{u"-platform"_s} << u"Nach '-platform' fehlt der Wert."_s;
    QTest::addRow("value for a switch")
        << QStringList{u"--version=2"_s} << u"Wert unerwartet nach '--version'."_s;
    // The cut to 40 characters counts the name without its dashes: 100,000 times x becomes 40
    // times x and an ellipsis.
    QTest::addRow("100,000-character option")
        << QStringList{u"--"_s + huge} << u"Unbekannte Option '%1…'."_s.arg(huge.left(40));
    QTest::addRow("100,000-character argument")
        << QStringList{huge} << u"Unerwartetes Argument '%1…'."_s.arg(huge.left(40));
    // Escape and newline each become U+FFFD while the printable "[2J" stays, so the message
    // remains on one line and cannot clear the terminal.
    QTest::addRow("terminal control sequence")
        << QStringList{u"--x\x1b[2J\n"_s} << u"Unbekannte Option 'x\uFFFD[2J\uFFFD'."_s;
}

void TestCommandLine::refusesWithOneLineAndAHint()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const ProgramRun r = paginor(arguments);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.standardOutput, QString());
    QCOMPARE(r.standardError, u"paginor: "_s + message + u'\n' + hint);
    // A script learns of the usage error from the status even where no line reaches it.
    const ProgramRun unheard = paginorWithoutStandardError(arguments);
    QCOMPARE(unheard.exitCode, 2);
    QCOMPARE(unheard.standardOutput, QString());
}

// After -c and the script, sh takes the next operand as $0, here the program's path. printf turns
// the octal escapes into the bytes 0xFF and 0xFE, which never occur in valid UTF-8.
void TestCommandLine::bytesThatAreNoTextAreShownReplaced()
{
    // QProcess passes text only; the shell puts the raw bytes into the argument.
    const ProgramRun r = runProgram(
        u"/bin/sh"_s, {u"-c"_s, u"exec \"$0\" \"$(printf '\\377\\376')\" --\"$(printf '\\377')\""_s,
                       QStringLiteral(PAGINOR_EXECUTABLE)});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.standardOutput, QString());
    // The stray argument comes first on the command line, yet the unknown option is the one
    // reported, and only one of the two is named.
    QCOMPARE(r.standardError, u"paginor: Unbekannte Option '\uFFFD'.\n"_s + hint);
}

void TestCommandLine::windowWithoutADisplaySaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("reason");

    QTest::addRow("no display set")
        << QStringList() << QString()
        << u"keine Anzeige erreichbar (DISPLAY und WAYLAND_DISPLAY sind leer)"_s;
    QTest::addRow("display that does not answer")
        << QStringList() << u":4711"_s << u"die Anzeige „:4711“ ist nicht erreichbar"_s;
    // No display is set here either, but the reason must name the requested platform rather than
    // the missing display.
    QTest::addRow("platform that does not exist")
        << QStringList{u"-platform"_s, u"nirgendwo"_s} << QString()
        << u"die Qt-Plattform „nirgendwo“ lässt sich nicht starten"_s;
}

void TestCommandLine::windowWithoutADisplaySaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QString, reason);

    QProcessEnvironment environment = withoutDisplay();
    // Inserting an empty string would define DISPLAY with an empty value; skipping it leaves the
    // environment as withoutDisplay() made it.
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    const ProgramRun r = runProgram(QStringLiteral(PAGINOR_EXECUTABLE), arguments, environment);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardOutput, QString());
    QCOMPARE(r.standardError,
             u"paginor: Das Fenster kann nicht geöffnet werden: "_s + reason + u".\n"_s);
}

// A copy of the program and its core library, without the window module beside them: one line
// with the loader's reason, and no display is ever asked for.
void TestCommandLine::windowWithoutItsModuleSaysWhy()
{
    // Deletes the directory and the copies in it when it goes out of scope, so it has to outlive
    // the run below.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString alone = directory.filePath(u"bin/paginor"_s);
    const QFileInfo program(QStringLiteral(PAGINOR_EXECUTABLE)), core(QStringLiteral(PAGINOR_CORE));
    // Keeps the core library at the same place relative to the program. With the program in /b/bin
    // and the core at /b/lib/core.so, the relative path is ../lib/core.so, and cleanPath shortens
    // bin/../lib/core.so to lib/core.so inside the temporary directory.
    const QString coreCopy = QDir::cleanPath(
        directory.filePath(u"bin/"_s + program.dir().relativeFilePath(core.filePath())));
    // QFile::copy creates no directories, so both parents must exist first; mkpath also succeeds
    // when they already do.
    QVERIFY(QDir().mkpath(QFileInfo(alone).path()) && QDir().mkpath(QFileInfo(coreCopy).path()));
    QVERIFY(QFile::copy(program.filePath(), alone));
    QVERIFY(QFile::copy(core.filePath(), coreCopy));

    const ProgramRun r = runProgram(alone, {});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.standardOutput, QString());
    const QString prefix = u"paginor: Das Fenster kann nicht geöffnet werden: "_s;
    QVERIFY2(r.standardError.startsWith(prefix), qPrintable(r.standardError));
    // The path shows that the module was looked for near the copied program, not in the build
    // tree. The loader's wording is its own, so only parts of it are checked.
    QVERIFY2(r.standardError.contains(directory.path() + u'/'), qPrintable(r.standardError));
    QVERIFY2(r.standardError.contains(u"paginor-window.so"_s), qPrintable(r.standardError));
    // One newline in all, and that at the end, means exactly one complete line.
    QCOMPARE(r.standardError.count(u'\n'), 1);
    QVERIFY(r.standardError.endsWith(u'\n'));
}

PAGINOR_TEST_MAIN_CORE(TestCommandLine)
#include "tst_commandline.moc"
