// The built program, its three modules and its two libraries as the dynamic loader sees them:
// each module shows its entries alone; the code of the core and of the platform library is in
// that library alone, never copied into the program or a module; what Paginor's own code a
// binary leaves open, those libraries define, and once the binary's libraries are loaded
// nothing is left open. A run maps the drawing module
// only when it asks for what the module alone does.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

struct Symbol
{
    QString name;
    bool defined;
    bool weak; // or unique, as an inline variable: a copy in each binary is no fault
};

// A symbol table as readelf lists it; `table` is "--dyn-syms" or "--syms".
QList<Symbol> symbolsOf(const QString &file, const QString &table)
{
    QProcess readelf;
    readelf.start(QStringLiteral(READELF), {u"-W"_s, table, file});
    if (!readelf.waitForFinished(60000) || readelf.exitCode() != 0)
        return {};
    //    12: 0000000000016e90   123 FUNC    GLOBAL DEFAULT   14 paginorRunWindow
    static const QRegularExpression row(
        u"^\\s*\\d+:\\s+\\S+\\s+\\S+\\s+(\\w+)\\s+(\\w+)\\s+\\w+\\s+(\\w+)\\s+([^@\\s]+)"_s);
    QList<Symbol> symbols;
    for (const QString &line : QString::fromUtf8(readelf.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch() && (m.captured(1) == u"FUNC"_s || m.captured(1) == u"OBJECT"_s ||
                             m.captured(1) == u"NOTYPE"_s))
            symbols.append({m.captured(4), m.captured(3) != u"UND"_s,
                            m.captured(2) == u"WEAK"_s || m.captured(2) == u"UNIQUE"_s});
    }
    return symbols;
}

// What a binary leaves open once its own libraries are loaded: the dynamic loader's list,
// as `ldd -r` prints it ("undefined symbol: NAME (FILE)").
QStringList leftOpen(const QString &file)
{
    QProcess ldd;
    ldd.start(u"ldd"_s, {u"-r"_s, file});
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0)
        return {u"(ldd failed)"_s};
    static const QRegularExpression line(u"undefined symbol: (\\S+)"_s);
    QStringList names;
    const QString report =
        QString::fromUtf8(ldd.readAllStandardOutput() + ldd.readAllStandardError());
    for (auto it = line.globalMatch(report); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

// The namespaces Paginor's code is written in.
const QStringList paginorNamespaces = {
    u"CommandLine"_s,      u"DisplayConnection"_s, u"Drawing"_s,  u"Export"_s,
    u"FirstPaintReport"_s, u"Formats"_s,           u"Geometry"_s, u"Output"_s,
    u"Platform"_s,         u"Translations"_s,      u"Window"_s,
};

// Whether a mangled name is a function, an object, a virtual table or type information in
// one of Paginor's namespaces: _ZN8Geometry…, _ZNK7Formats…, _ZTVN11CommandLine….
bool isPaginors(const QString &mangled)
{
    static const QRegularExpression prefix(u"^_Z(?:T[ISV]|GV|Z)?N[rVKRO]*(\\d+)"_s);
    const QRegularExpressionMatch m = prefix.match(mangled);
    if (!m.hasMatch())
        return false;
    const QString name = mangled.mid(m.capturedEnd(), m.captured(1).toInt());
    return paginorNamespaces.contains(name);
}

const QString program = QStringLiteral(PAGINOR_EXECUTABLE);
const QString core = QStringLiteral(PAGINOR_CORE);
const QString platform = QStringLiteral(PAGINOR_PLATFORM);
const QString windowModule = QStringLiteral(PAGINOR_WINDOW_MODULE);
const QString drawingModule = QStringLiteral(PAGINOR_DRAWING_MODULE);
const QString exportModule = QStringLiteral(PAGINOR_EXPORT_MODULE);

void addTheBinariesBesideTheLibraries()
{
    QTest::addColumn<QString>("binary");

    QTest::addRow("program") << program;
    QTest::addRow("platform library") << platform;
    QTest::addRow("window module") << windowModule;
    QTest::addRow("drawing module") << drawingModule;
    QTest::addRow("export module") << exportModule;
}

} // namespace

class TestModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moduleShowsItsEntryAlone_data();
    void moduleShowsItsEntryAlone();
    void librariesCodeIsInThemAlone_data() { addTheBinariesBesideTheLibraries(); }
    void librariesCodeIsInThemAlone();
    void whatIsLeftOpenTheLibrariesDefine_data() { addTheBinariesBesideTheLibraries(); }
    void whatIsLeftOpenTheLibrariesDefine();
    void runMapsTheDrawingModuleOnlyWhenAsked_data();
    void runMapsTheDrawingModuleOnlyWhenAsked();
};

void TestModules::moduleShowsItsEntryAlone_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("entries");

    QTest::addRow("window module") << windowModule << QStringList{u"paginorRunWindow"_s};
    QTest::addRow("drawing module")
        << drawingModule
        << QStringList{u"paginorCharactersPerLine"_s,  u"paginorCheckFontFamily"_s,
                       u"paginorFontFamilies"_s,       u"paginorMeasureAlphabets"_s,
                       u"paginorMeasureFontExtents"_s, u"paginorRegularFaces"_s,
                       u"paginorRenderPage"_s,         u"paginorWritePdf"_s,
                       u"paginorWriteProof"_s};
    QTest::addRow("export module") << exportModule << QStringList{u"paginorShowExportDialog"_s};
}

void TestModules::moduleShowsItsEntryAlone()
{
    QFETCH(QString, module);
    QFETCH(QStringList, entries);

    QStringList shown;
    for (const Symbol &s : symbolsOf(module, u"--dyn-syms"_s))
        if (s.defined)
            shown.append(s.name);
    shown.sort();
    QCOMPARE(shown, entries);
}

// What the core and the platform library define out of line, no other binary defines again,
// not even hidden: a copy would run beside theirs, with its own Geometry::Failure that no guard
// of the program's catches, or its own dialog seam that a test's dialogs never reach. Inline
// functions are weak and inline variables unique, and every binary that uses one holds its own.
void TestModules::librariesCodeIsInThemAlone()
{
    QFETCH(QString, binary);

    QSet<QString> outOfLine;
    for (const Symbol &s : symbolsOf(core, u"--dyn-syms"_s))
        if (s.defined && !s.weak)
            outOfLine.insert(s.name);
    // The platform library shows everything, the linker's own symbols (_end) too.
    if (binary != platform)
        for (const Symbol &s : symbolsOf(platform, u"--dyn-syms"_s))
            if (s.defined && !s.weak && isPaginors(s.name))
                outOfLine.insert(s.name);
    QVERIFY(outOfLine.contains(u"_ZN8Geometry7FailureC2E7QString"_s));
    QVERIFY(binary == platform || outOfLine.contains(u"_ZN8Platform10setDialogsEPNS_7DialogsE"_s));

    QStringList copied;
    for (const Symbol &s : symbolsOf(binary, u"--syms"_s))
        if (s.defined && outOfLine.contains(s.name))
            copied.append(s.name);
    QVERIFY2(copied.isEmpty(), qPrintable(copied.join(u' ')));
}

// Every function of Paginor's that a binary calls from outside itself is the core's or the
// platform library's, and the binary lends none of its own (inline ones aside, which every binary
// may hold). Whatever else it leaves open, its libraries define: a gap would stop the run, at its
// start or at the first call.
void TestModules::whatIsLeftOpenTheLibrariesDefine()
{
    QFETCH(QString, binary);

    QSet<QString> inTheLibraries;
    for (const QString &library : {core, platform})
        if (library != binary)
            for (const Symbol &s : symbolsOf(library, u"--dyn-syms"_s))
                if (s.defined)
                    inTheLibraries.insert(s.name);

    QStringList open, notInTheLibraries, lent;
    for (const Symbol &s : symbolsOf(binary, u"--dyn-syms"_s)) {
        if (!isPaginors(s.name))
            continue;
        // The platform library lends its code to the modules; that is what it is for.
        if (s.defined && !s.weak && binary != platform)
            lent.append(s.name);
        if (s.defined)
            continue;
        open.append(s.name);
        if (!inTheLibraries.contains(s.name))
            notInTheLibraries.append(s.name);
    }
    QVERIFY(!open.isEmpty());
    QVERIFY2(notInTheLibraries.isEmpty(), qPrintable(notInTheLibraries.join(u' ')));
    QVERIFY2(lent.isEmpty(), qPrintable(lent.join(u' ')));

    const QStringList unresolved = leftOpen(binary);
    QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(u' ')));
}

void TestModules::runMapsTheDrawingModuleOnlyWhenAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("drawingModuleMapped");

    const QStringList writer = {u"--page"_s, u"A5"_s,       u"--leading"_s,
                                u"12pt"_s,   u"--format"_s, u"odt"_s};
    QTest::addRow("calculation") << writer << false;
    QTest::addRow("calculation with --font")
        << writer + QStringList{u"--font"_s, u"Liberation Serif"_s} << true;
    QTest::addRow("font not installed")
        << writer + QStringList{u"--font"_s, u"Keine Solche"_s} << true;
    QTest::addRow("PDF") << QStringList{u"--page"_s, u"A5"_s, u"--format"_s, u"pdf"_s} << true;
    const QStringList text = {u"--page"_s, u"A5"_s, u"--leading"_s, u"12pt"_s};
    QTest::addRow("text with a DIV") << text + QStringList{u"--div"_s, u"10"_s} << false;
    QTest::addRow("text with the DIV from the font")
        << text + QStringList{u"--div"_s, u"calc"_s, u"--font"_s, u"Liberation Serif"_s} << true;
    const QStringList sideBySide = text + QStringList{u"--construction"_s, u"all"_s};
    QTest::addRow("side by side") << sideBySide << false;
    QTest::addRow("side by side counting the characters per line")
        << sideBySide + QStringList{u"--font"_s, u"Liberation Serif"_s} << true;
}

// The dynamic loader's own account (LD_DEBUG=files) of every file it maps for a run. Qt Gui is
// never among them: the drawing module draws with cairo.
void TestModules::runMapsTheDrawingModuleOnlyWhenAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, drawingModuleMapped);

    QProcessEnvironment environment = Testing::withoutDisplay();
    environment.insert(u"LD_DEBUG"_s, u"files"_s);
    QTemporaryDir dir;
    const Testing::ProgramRun r = Testing::runProgram(
        program, arguments + QStringList{u"--output"_s, dir.filePath(u"seite"_s)}, environment);
    QVERIFY(r.exitCode >= 0);
    QStringList mapped;
    static const QRegularExpression file(u"file=(\\S+) \\[\\d+\\];  (?:needed|dynamically)"_s);
    for (auto it = file.globalMatch(r.standardError); it.hasNext();)
        mapped.append(QFileInfo(it.next().captured(1)).fileName());
    QVERIFY2(mapped.contains(u"libQt6Core.so.6"_s), qPrintable(r.standardError.left(2000)));
    const QString module = QFileInfo(drawingModule).fileName();
    QVERIFY2(mapped.contains(module) == drawingModuleMapped, qPrintable(mapped.join(u' ')));
    QVERIFY2(mapped.contains(u"libfontconfig.so.1"_s) == drawingModuleMapped,
             qPrintable(mapped.join(u' ')));
    QVERIFY2(!mapped.contains(u"libQt6Gui.so.6"_s), qPrintable(mapped.join(u' ')));
}

PAGINOR_TEST_MAIN_CORE(TestModules)
#include "tst_modules.moc"
