// The built program and its window module as the dynamic loader sees them: the module shows
// its one entry and holds no copy of the command line's code, which it takes from the
// program; whatever the module's own libraries leave open, the program exports.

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

// What the module leaves open once its own libraries are loaded: the dynamic loader's list,
// as `ldd -r` prints it ("undefined symbol: NAME (FILE)").
QStringList leftOpen(const QString &file)
{
    QProcess ldd;
    ldd.start(u"ldd"_s, {u"-r"_s, file});
    if (!ldd.waitForFinished(60000))
        return {u"(ldd did not finish)"_s};
    static const QRegularExpression line(u"undefined symbol: (\\S+)"_s);
    QStringList names;
    const QString report =
        QString::fromUtf8(ldd.readAllStandardOutput() + ldd.readAllStandardError());
    for (auto it = line.globalMatch(report); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

const QString program = QStringLiteral(PAGINOR_EXECUTABLE);
const QString module = QStringLiteral(PAGINOR_WINDOW_MODULE);

} // namespace

class TestWindowModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moduleShowsItsEntryAlone();
    void commandLineCodeIsInTheProgramAlone();
};

void TestWindowModule::moduleShowsItsEntryAlone()
{
    QStringList shown;
    for (const Symbol &s : symbolsOf(module, u"--dyn-syms"_s))
        if (s.defined)
            shown.append(s.name);
    QCOMPARE(shown, QStringList{u"paginorRunWindow"_s});
}

// What the program defines out of line and exports, the module must not define again: a copy
// would run beside the program's. What the module leaves open, the program must lend: a gap
// would stop the window, at its start or at the first call.
void TestWindowModule::commandLineCodeIsInTheProgramAlone()
{
    // Inline functions are weak, and every binary that calls one holds its own.
    QSet<QString> exported, outOfLine;
    for (const Symbol &s : symbolsOf(program, u"--dyn-syms"_s)) {
        if (s.defined)
            exported.insert(s.name);
        if (s.defined && !s.weak)
            outOfLine.insert(s.name);
    }
    QVERIFY(!outOfLine.isEmpty());

    QStringList copied;
    for (const Symbol &s : symbolsOf(module, u"--syms"_s))
        if (s.defined && outOfLine.contains(s.name))
            copied.append(s.name);
    QVERIFY2(copied.isEmpty(), qPrintable(copied.join(u' ')));

    const QStringList open = leftOpen(module);
    QVERIFY(!open.isEmpty());
    QStringList missing;
    for (const QString &name : open)
        if (!exported.contains(name))
            missing.append(name);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

PAGINOR_TEST_MAIN_CORE(TestWindowModule)
#include "tst_windowmodule.moc"
