// The worked examples of the README and the manual pages are what the program prints,
// and --help offers the same commands.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramRun.h"
#include "TestSupport.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Example
{
    QString command; // "paginor …"
    QString output;
};

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "$ paginor …" and the lines after it, up to a line that ends the block.
QList<Example> examples(const QStringList &lines, const std::function<bool(const QString &)> &ends)
{
    QList<Example> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(u"$ paginor "_s))
            continue;
        Example e{lines[i].mid(2), {}};
        while (++i < lines.size() && !ends(lines[i]) && !lines[i].startsWith(u"$ "_s))
            e.output += lines[i] + u'\n';
        --i;
        found.append(e);
    }
    return found;
}

QList<Example> readmeExamples()
{
    return examples(
        contents(QStringLiteral(PAGINOR_SOURCE_DIR "/README.md")).split(u'\n'),
        [](const QString &line) { return line.isEmpty() || line.startsWith(u"```"_s); });
}

QList<Example> manualExamples(const QString &page)
{
    QString text = contents(QStringLiteral(PAGINOR_SOURCE_DIR "/packaging/") + page);
    text.replace(u"\\-"_s, u"-"_s).replace(u"\\&"_s, QString()).replace(u"\\e"_s, u"\\"_s);
    return examples(text.split(u'\n'), [](const QString &line) { return line == u".EE"_s; });
}

} // namespace

class TestDocumentedExamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void examplesPrintWhatTheySay_data();
    void examplesPrintWhatTheySay();
    void helpOffersTheSameCommands();
};

void TestDocumentedExamples::examplesPrintWhatTheySay_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");

    const std::pair<const char *, QList<Example>> documents[] = {
        {"README", readmeExamples()},
        {"manual page", manualExamples(u"paginor.1.in"_s)},
        {"German manual page", manualExamples(u"paginor.de.1.in"_s)},
    };
    // An example for each output and for each option of the DIV family and the line grid.
    const QStringList shown = {u"--format json"_s, u"--format latex"_s, u"--format typst"_s,
                               u"--format css"_s,  u"--format svg"_s,   u"--format pdf"_s,
                               u"--spread"_s,      u"--marks"_s,        u"--format scribus"_s,
                               u"--format odt"_s,  u"--bleed"_s,        u"--div"_s,
                               u"--leading"_s,     u"--font-size"_s,    u"--construction all"_s,
                               u"--format proof"_s};
    for (const auto &[document, found] : documents) {
        const auto exemplified = [&found](const std::function<bool(const QString &)> &show) {
            return std::any_of(found.begin(), found.end(),
                               [&](const Example &e) { return show(e.command); });
        };
        QVERIFY2(exemplified([](const QString &c) { return !c.contains(u"--format"_s); }),
                 document);
        for (const QString &option : shown)
            QVERIFY2(exemplified([&](const QString &c) { return c.contains(option); }),
                     qPrintable(QLatin1String(document) + u": "_s + option));
        for (const Example &e : found)
            QTest::addRow("%s: %s", document, qPrintable(e.command)) << e.command << e.output;
    }
}

// The text example is shown under a German locale; the other formats do not depend on it.
// An example that writes a file writes it into a folder of its own, and the file begins as
// its format does.
void TestDocumentedExamples::examplesPrintWhatTheySay()
{
    QFETCH(QString, command);
    QFETCH(QString, output);

    QStringList arguments = command.split(u' ').mid(1);
    const qsizetype file = arguments.indexOf(u"--output"_s) + 1;
    QTemporaryDir folder;
    if (file > 0)
        arguments[file] = folder.filePath(arguments[file]);
    const Testing::ProgramRun r = Testing::paginor(arguments, u"de_DE.UTF-8"_s);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.standardOutput, output);
    if (file > 0) {
        QFile written(arguments[file]);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray start = written.read(5);
        QVERIFY2(start == "%PDF-" || start == "<?xml", start.constData());
    }
}

void TestDocumentedExamples::helpOffersTheSameCommands()
{
    const QString help = Testing::paginor({u"--help"_s}).standardOutput;
    for (const Example &e : readmeExamples())
        QVERIFY2(help.contains(u"\n  "_s + e.command + u'\n'), qPrintable(e.command));
}

PAGINOR_TEST_MAIN_CORE(TestDocumentedExamples)
#include "tst_documentedexamples.moc"
