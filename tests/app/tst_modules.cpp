// The built program, its two modules and the core library as the dynamic loader sees them:
// each module shows its one entry; the core's code is in the core alone, never copied into the
// program or a module; what Paginor's own code a binary leaves open, the core defines, and
// once the binary's libraries are loaded nothing is left open.

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

struct Symbol
{
    QString name;
    bool defined;
    bool weak;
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
            symbols.append({m.captured(4), m.captured(3) != u"UND"_s, m.captured(2) == u"WEAK"_s});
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
    u"CommandLine"_s,      u"DisplayConnection"_s, u"Drawing"_s,
    u"FirstPaintReport"_s, u"Formats"_s,           u"Geometry"_s,
    u"Output"_s,           u"Platform"_s,          u"Translations"_s,
    u"Window"_s,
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
const QString windowModule = QStringLiteral(PAGINOR_WINDOW_MODULE);
const QString drawingModule = QStringLiteral(PAGINOR_DRAWING_MODULE);

void addTheBinariesBesideTheCore()
{
    QTest::addColumn<QString>("binary");

    QTest::addRow("program") << program;
    QTest::addRow("window module") << windowModule;
    QTest::addRow("drawing module") << drawingModule;
}

} // namespace

class TestModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moduleShowsItsEntryAlone_data();
    void moduleShowsItsEntryAlone();
    void coreCodeIsInTheCoreAlone_data() { addTheBinariesBesideTheCore(); }
    void coreCodeIsInTheCoreAlone();
    void whatIsLeftOpenTheCoreDefines_data() { addTheBinariesBesideTheCore(); }
    void whatIsLeftOpenTheCoreDefines();
};

void TestModules::moduleShowsItsEntryAlone_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("entry");

    QTest::addRow("window module") << windowModule << u"paginorRunWindow"_s;
    QTest::addRow("drawing module") << drawingModule << u"paginorWritePdf"_s;
}

void TestModules::moduleShowsItsEntryAlone()
{
    QFETCH(QString, module);
    QFETCH(QString, entry);

    QStringList shown;
    for (const Symbol &s : symbolsOf(module, u"--dyn-syms"_s))
        if (s.defined)
            shown.append(s.name);
    QCOMPARE(shown, QStringList{entry});
}

// What the core defines out of line, no other binary defines again, not even hidden: a copy
// would run beside the core's, with its own Geometry::Failure that no guard of the program's
// catches. Inline functions are weak, and every binary that calls one holds its own.
void TestModules::coreCodeIsInTheCoreAlone()
{
    QFETCH(QString, binary);

    QSet<QString> outOfLine;
    for (const Symbol &s : symbolsOf(core, u"--dyn-syms"_s))
        if (s.defined && !s.weak)
            outOfLine.insert(s.name);
    QVERIFY(outOfLine.contains(u"_ZN8Geometry7FailureC2E7QString"_s));

    QStringList copied;
    for (const Symbol &s : symbolsOf(binary, u"--syms"_s))
        if (s.defined && outOfLine.contains(s.name))
            copied.append(s.name);
    QVERIFY2(copied.isEmpty(), qPrintable(copied.join(u' ')));
}

// Every function of Paginor's that a binary calls from outside itself is the core's, and the
// binary lends none of its own (inline ones aside, which every binary may hold). Whatever else
// it leaves open, its libraries define: a gap would stop the run, at its start or at the first
// call.
void TestModules::whatIsLeftOpenTheCoreDefines()
{
    QFETCH(QString, binary);

    QSet<QString> inTheCore;
    for (const Symbol &s : symbolsOf(core, u"--dyn-syms"_s))
        if (s.defined)
            inTheCore.insert(s.name);

    QStringList open, notInTheCore, lent;
    for (const Symbol &s : symbolsOf(binary, u"--dyn-syms"_s)) {
        if (!isPaginors(s.name))
            continue;
        if (s.defined && !s.weak)
            lent.append(s.name);
        if (s.defined)
            continue;
        open.append(s.name);
        if (!inTheCore.contains(s.name))
            notInTheCore.append(s.name);
    }
    QVERIFY(!open.isEmpty());
    QVERIFY2(notInTheCore.isEmpty(), qPrintable(notInTheCore.join(u' ')));
    QVERIFY2(lent.isEmpty(), qPrintable(lent.join(u' ')));

    const QStringList unresolved = leftOpen(binary);
    QVERIFY2(unresolved.isEmpty(), qPrintable(unresolved.join(u' ')));
}

PAGINOR_TEST_MAIN_CORE(TestModules)
#include "tst_modules.moc"
