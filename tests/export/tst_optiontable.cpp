// Every row of the option table as each reader of it sees it: the parser takes a good value,
// the preparation refuses a bad one with a refusal that carries the row, --help lists it, and
// the export dialog shows its field under its German word.

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "CommandLine.h"
#include "ExportDialog.h"
#include "Options.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using CommandLine::Option;

namespace {

// For each option a command line that takes a good value and one that refuses a bad one, with
// what else each needs; an empty bad value for an option no value of which is refused.
struct Case
{
    QString option;
    QStringList good, bad;
};

// A complete page by itself, so a case can append just the option it is about. Appending with +
// builds a new list and leaves this one as it is.
const QStringList kPage{u"--width"_s, u"148"_s, u"--height"_s, u"210"_s};

// The rows must stand in the order of CommandLine::options(), because everyRowHasACase compares
// both lists position by position. The file's path is used only by the text option's row.
QList<Case> cases(const QString &file)
{
    const QStringList svg = kPage + QStringList{u"--format"_s, u"svg"_s};
    // A bad line need not hold a bad value. For landscape, font-size, bleed, text, spread and
    // marks the same value passes in the good line and is refused for its company: 10pt without a
    // leading, a bleed of 3 with no format named, a landscape page given by its sides.
    return {
        {u"width"_s, kPage, {u"--width"_s, u"x"_s, u"--height"_s, u"210"_s}},
        {u"height"_s, kPage, {u"--width"_s, u"148"_s, u"--height"_s, u"-"_s}},
        {u"ratio"_s,
         {u"--width"_s, u"148"_s, u"--ratio"_s, u"golden"_s},
         {u"--width"_s, u"148"_s, u"--ratio"_s, u"7:0"_s}},
        {u"page"_s, {u"--page"_s, u"A5"_s}, {u"--page"_s, u"Z9"_s}},
        {u"landscape"_s,
         {u"--page"_s, u"A5"_s, u"--landscape"_s},
         kPage + QStringList{u"--landscape"_s}},
        {u"construction"_s, kPage + QStringList{u"--construction"_s, u"all"_s},
         kPage + QStringList{u"--construction"_s, u"c"_s}},
        {u"div"_s, kPage + QStringList{u"--div"_s, u"12"_s},
         kPage + QStringList{u"--div"_s, u"51"_s}},
        {u"binding"_s, kPage + QStringList{u"--binding"_s, u"8"_s},
         kPage + QStringList{u"--binding"_s, u"-1"_s}},
        {u"leading"_s, kPage + QStringList{u"--leading"_s, u"12pt"_s},
         kPage + QStringList{u"--leading"_s, u"12"_s}},
        {u"font-size"_s,
         kPage + QStringList{u"--leading"_s, u"12pt"_s, u"--font-size"_s, u"10pt"_s},
         kPage + QStringList{u"--font-size"_s, u"10pt"_s}},
        {u"bleed"_s, svg + QStringList{u"--bleed"_s, u"3"_s},
         kPage + QStringList{u"--bleed"_s, u"3"_s}},
        {u"head"_s, svg + QStringList{u"--head"_s, u"8"_s},
         svg + QStringList{u"--head"_s, u"900"_s}},
        {u"foot"_s, svg + QStringList{u"--foot"_s, u"8"_s},
         svg + QStringList{u"--foot"_s, u"900"_s}},
        {u"font"_s,
         kPage + QStringList{u"--format"_s, u"typst"_s, u"--font"_s, u"Liberation Serif"_s},
         kPage + QStringList{u"--format"_s, u"typst"_s, u"--font"_s, u" "_s}},
        {u"pages"_s, kPage + QStringList{u"--format"_s, u"scribus"_s, u"--pages"_s, u"3"_s},
         kPage + QStringList{u"--format"_s, u"scribus"_s, u"--pages"_s, u"0"_s}},
        {u"text"_s, kPage + QStringList{u"--format"_s, u"proof"_s, u"--text"_s, file},
         kPage + QStringList{u"--text"_s, file}},
        {u"format"_s, kPage + QStringList{u"--format"_s, u"koma"_s},
         kPage + QStringList{u"--format"_s, u"docx"_s}},
        {u"output"_s, kPage + QStringList{u"--output"_s, u"out"_s}, {}},
        {u"spread"_s, svg + QStringList{u"--spread"_s}, kPage + QStringList{u"--spread"_s}},
        {u"marks"_s, svg + QStringList{u"--marks"_s}, kPage + QStringList{u"--marks"_s}},
    };
}

// Puts the program's name in front, as in a real argument list, so the cases hold options only.
CommandLine::Reading reading(const QStringList &arguments)
{
    return CommandLine::read(QStringList{u"paginor"_s} + arguments);
}

} // namespace

class TestOptionTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowHasACase();
    void everyRow_data();
    void everyRow();
    void firstFaultMetIsRefused_data();
    void firstFaultMetIsRefused();
    void dialogShowsEachFieldOnce();

private:
    // A member, not a local of everyRow_data: the text file written there must still exist when
    // the rows run, and the folder is deleted with this object.
    QTemporaryDir m_folder;
};

void TestOptionTable::everyRowHasACase()
{
    QStringList rows, tested;
    for (const Option &o : CommandLine::options())
        rows.append(QString::fromUtf16(o.name));
    // Only the names are compared here, so the text file's path may stay empty.
    for (const Case &c : cases({}))
        tested.append(c.option);
    // Comparing whole lists catches a new option without a case, and also a case that is doubled,
    // left over or out of order.
    QCOMPARE(tested, rows);
}

void TestOptionTable::everyRow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("good");
    QTest::addColumn<QStringList>("bad");

    const QString file = QDir(m_folder.path()).filePath(u"text.txt"_s);
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Ein Absatz.\n");
    // Closing writes out what QFile has buffered; a reader opening the path before that could find
    // the file empty.
    text.close();
    for (const Case &c : cases(file))
        QTest::addRow("%s", qPrintable(c.option)) << c.option << c.good << c.bad;
}

void TestOptionTable::everyRow()
{
    QFETCH(QString, option);
    QFETCH(QStringList, good);
    QFETCH(QStringList, bad);
    // The address is kept beyond the loop and later compared with the one a refusal carries, so
    // options() has to hand out the same lasting rows on every call.
    const Option *row = nullptr;
    for (const Option &o : CommandLine::options())
        if (QString::fromUtf16(o.name) == option)
            row = &o;
    QVERIFY(row);

    const CommandLine::Reading taken = reading(good);
    QVERIFY(!taken.answer);
    QVERIFY(taken.calculating);
    // The row holds pointers to members of what was read: a switch is looked up through flag,
    // everything else through argument. A row without a flag therefore needs an argument.
    QVERIFY(row->flag ? taken.given.*row->flag : bool(taken.given.*row->argument));
    try {
        CommandLine::prepareCalculation(taken.given);
    } catch (const CommandLine::Refusal &refusal) {
        QFAIL(qPrintable(refusal.message));
    }

    if (!bad.isEmpty()) {
        const CommandLine::Reading refused = reading(bad);
        // Reading lets the bad line through without an answer; the refusal has to come from
        // prepareCalculation.
        QVERIFY(!refused.answer);
        try {
            CommandLine::prepareCalculation(refused.given);
            // QFAIL records the failure and leaves the function, so the handler below sees nothing
            // but a real refusal.
            QFAIL("not refused");
        } catch (const CommandLine::Refusal &refusal) {
            // Compares addresses, not names: the refusal must point at the table's own row.
            QCOMPARE(refusal.option, row);
            // The message says which option, or the word for what it sets.
            const bool named = refusal.message.contains(row->dashed()) ||
                               (row->term && refusal.message.contains(row->termText()));
            QVERIFY2(named, qPrintable(refusal.message));
        }
    }

    const CommandLine::Decision help = CommandLine::decide(reading({u"--help"_s}), false);
    const QString line =
        row->dashed() +
        (row->valueName ? u" <"_s + QString::fromUtf16(row->valueName) + u'>' : QString());
    // The blanks on both sides keep a short option from being found inside a longer one, such as
    // --font in --font-size or --page in --pages.
    QVERIFY2(QString::fromUtf8(help.standardOutput).contains(u"  "_s + line + u' '),
             qPrintable(line));
    // Only the options the dialog has a word for have a field there.
    QCOMPARE(row->term != nullptr, row->field != 0);
}

// Each row's command line holds two faults, and the second column names the option whose fault
// must be reported.
void TestOptionTable::firstFaultMetIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("refused");

    // Each pair of faults is checked at two steps, or at one in the table's order.
    const QStringList svg = kPage + QStringList{u"--format"_s, u"svg"_s};
    const QStringList scribus = kPage + QStringList{u"--format"_s, u"scribus"_s};
    // --spread stands first on the line, yet the format is named: the order of the checks decides,
    // not that of the arguments.
    QTest::addRow("an unknown format before what it takes")
        << kPage + QStringList{u"--spread"_s, u"--format"_s, u"docx"_s} << u"format"_s;
    QTest::addRow("side by side before the switches")
        << svg + QStringList{u"--spread"_s, u"--construction"_s, u"all"_s} << u"construction"_s;
    QTest::addRow("two options that exclude each other before a value")
        << kPage + QStringList{u"--construction"_s, u"c"_s, u"--div"_s, u"12"_s} << u"div"_s;
    QTest::addRow("--page and --ratio before the page's name")
        << QStringList{u"--page"_s, u"Z9"_s, u"--ratio"_s, u"golden"_s} << u"page"_s;
    QTest::addRow("the sides before the binding")
        << QStringList{u"--binding"_s, u"-1"_s, u"--width"_s, u"x"_s, u"--height"_s, u"210"_s}
        << u"width"_s;
    // The leading can be read but is too small, while the font size cannot be read at all. Both
    // are read before either is held to a limit, so the later option is refused.
    QTest::addRow("the grid read before its limits")
        << kPage + QStringList{u"--leading"_s, u"0.001mm"_s, u"--font-size"_s, u"x"_s}
        << u"font-size"_s;
    QTest::addRow("lines on the grid before a running line")
        << scribus + QStringList{u"--head"_s, u"x"_s,           u"--leading"_s,
                                 u"12pt"_s,   u"--font-size"_s, u"14pt"_s}
        << u"font-size"_s;
    QTest::addRow("what the format takes before a value")
        << svg + QStringList{u"--bleed"_s, u"-1"_s, u"--pages"_s, u"0"_s} << u"pages"_s;
    QTest::addRow("the font's name before the pages")
        << scribus + QStringList{u"--pages"_s, u"0"_s, u"--font"_s, u" "_s} << u"font"_s;
}

void TestOptionTable::firstFaultMetIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, refused);
    try {
        CommandLine::prepareCalculation(reading(arguments).given);
        QFAIL("not refused");
    } catch (const CommandLine::Refusal &refusal) {
        // A refusal may come without an option, so this check has to precede the access to its
        // name.
        QVERIFY2(refusal.option, qPrintable(refusal.message));
        QCOMPARE(QString::fromUtf16(refusal.option->name), refused);
    }
}

void TestOptionTable::dialogShowsEachFieldOnce()
{
    const Export::ExportDialog dialog({u"148,5"_s, u"210"_s, u"b"_s});
    QStringList shown, words;
    for (const Export::ExportDialog::SettingRow &r : dialog.settingRows)
        shown.append(r.label->text());
    for (const Export::ExportDialog::SwitchRow &r : dialog.switchRows)
        shown.append(r.box->text());
    for (const Option *o : Export::settings() + Export::switches())
        words.append(o->termText());
    // Settings come first, then switches, on both sides, so the order of the fields is checked as
    // well.
    QCOMPARE(shown, words);
    // The comparison above relies on the dialog's own two lists. Counting over the whole table
    // also finds an option that has a word but is in neither list, and a word shared by two
    // fields, which would count 2.
    for (const Option &o : CommandLine::options())
        QCOMPARE(shown.count(o.termText()), o.term ? 1 : 0);
}

// The dialog is a widget and needs a QApplication, so the main function for widgets is used.
PAGINOR_TEST_MAIN_WIDGETS(TestOptionTable)
#include "tst_optiontable.moc"
