// The export dialog as a person uses it: the outputs of the format table, the settings each
// output takes, a refusal beside its setting, and a save that writes what the program writes
// for the command line the dialog shows.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "ExportArguments.h"
#include "Application.h"
#include "BackgroundWork.h"
#include "ExportDialog.h"
#include "FontFamilyList.h"
#include "SideBySidePages.h"
#include "PagePreview.h"
#include "Format.h"
#include "LightPalette.h"
#include "TestDialogs.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;
using Export::ExportDialog;

namespace {

// Drives ExportDialog through its own widgets and checks what it shows, saves and copies against
// the format table, the built program or a second dialog given the same settings. A test usually
// picks an output with chooseOutput(), enters settings with fillIn() and then reads the dialog's
// members. Figures, side-by-side pages and preview pictures arrive later from background work, so
// they are waited for before they are read. File choices and message boxes go to a
// RecordingDialogs that init() renews, while the folder, the clipboard and the application's
// palette are shared by all tests.
const Window::ExportPage kA5{u"148,5"_s, u"210"_s, u"b"_s};

// A setting by its label, typed as "12" with its unit "pt" chosen, or "DejaVu Sans" as text.
struct Typed
{
    // An empty unit leaves the row's unit box as it stands, so the value may carry its own, as
    // "13,6texpt" does in one of the rows below.
    QString label, value, unit;
};
using TypedList = QList<Typed>;

// Finds a row by the label on screen, so the tests depend on the exact German wording. The answer
// is -1 when no row has the label; callers that index settingRows with it directly need a label
// that exists.
int rowOf(const ExportDialog &dialog, const QString &label)
{
    for (qsizetype i = 0; i < dialog.settingRows.size(); ++i)
        if (dialog.settingRows[i].label->text() == label)
            return int(i);
    return -1;
}

// Relies on the list widget holding its rows in the order of offeredOutputs(): the index found in
// the one is set in the other. A format that is not offered leaves the current choice as it was.
void chooseOutput(ExportDialog &dialog, const QString &format)
{
    const QList<const Formats::Format *> outputs = Export::offeredOutputs();
    for (qsizetype i = 0; i < outputs.size(); ++i)
        if (outputs[i]->nameText() == format)
            dialog.outputs->setCurrentRow(int(i));
}

// Works through the same widgets a person would use, so the dialog reacts to each change in turn.
// Settings not named in typed keep what they hold, but the switches are set as a whole: one that
// is not listed is unchecked, which is how a call with two empty lists ends a side-by-side
// comparison.
void fillIn(ExportDialog &dialog, const TypedList &typed, const QStringList &switches)
{
    for (const Typed &t : typed) {
        const int row = rowOf(dialog, t.label);
        QVERIFY2(row >= 0, qPrintable(t.label));
        const ExportDialog::SettingRow &r = dialog.settingRows[row];
        // The unit goes first so that the new value is never read in the old one: with the order
        // reversed, "12" meant as mm would stand for a moment as 12 pt. Rows without a unit have a
        // null pointer here.
        if (r.unit && !t.unit.isEmpty())
            r.unit->setCurrentText(t.unit);
        r.value->setText(t.value);
    }
    for (const ExportDialog::SwitchRow &r : dialog.switchRows)
        r.box->setChecked(switches.contains(r.box->text()));
}

// The figures and the side-by-side pages are prepared off the dialog's thread: until the newest
// are shown.
void waitForFigures(ExportDialog &dialog)
{
    // The macro keeps the event loop running while it polls, which lets the finished work be
    // delivered to the dialog's thread; a plain sleep would hold the result back. It gives up
    // after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.figuresWork->pending(), 20000);
}

// A file that cannot be opened gives "(missing)" instead of empty bytes, so a failed comparison
// tells an absent file from an empty one.
QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The command line as the dialog shows it, run by a shell with the built program in place
// of "paginor", in a German locale as the dialog runs in.
QByteArray programOutput(const QString &commandLine, const QString &outputFile)
{
    // The text shown must begin with the program's name and a blank. Those 8 characters are cut
    // off and the quoted path of the built program takes their place; the rest reaches the shell
    // untouched, so the quoting the dialog shows is put to the test as well.
    const QString prefix = u"paginor "_s;
    if (!commandLine.startsWith(prefix))
        return "(no command line)";
    const QString script = Export::shellQuoted(QStringLiteral(PAGINOR_EXECUTABLE)) + u' ' +
                           commandLine.mid(prefix.size()) + u" --output "_s +
                           Export::shellQuoted(outputFile);
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the two display variables the program finds no display server to connect to, and the
    // platform plugin chosen for the test run is not handed on to it.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    // LC_ALL outranks LANG and the other LC_ variables, so the locale of the machine running the
    // test does not matter.
    environment.insert(u"LC_ALL"_s, u"de_DE.UTF-8"_s);
    shell.setProcessEnvironment(environment);
    shell.start(u"/bin/sh"_s, {u"-c"_s, script});
    // A timeout or a non-zero exit code returns the error output as the content. It then differs
    // from the saved file, and the comparison prints why the program failed.
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return "(failed) " + shell.readAllStandardError();
    return contentOf(outputFile);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data function. The tests are built to stand alone: each makes its own dialog, and the
// ones that change application-wide state set the starting point they need or put back what they
// found.
class TestExportDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so the proposed names and messages counted in one
    // are not carried into the next.
    void init() { m_dialogs = std::make_unique<Testing::RecordingDialogs>(); }
    // Destroys the recorder before the next init() makes another; the assignment there alone would
    // build the new one while the old one still existed.
    void cleanup() { m_dialogs.reset(); }
    void everyFormatHasOneOutput();
    void settingsFollowTheOutput_data();
    void settingsFollowTheOutput();
    void savesTheProgramsBytes_data();
    void savesTheProgramsBytes();
    void refusalStandsBesideItsSetting_data();
    void refusalStandsBesideItsSetting();
    void unwritableFileIsSaidUnderTheList();
    void clipboardTakesTextAlone();
    void byKeyboardAlone();
    void escapeCloses();
    void startsAfreshEachTime();
    void lightUnderADarkTheme();
    void sideBySideShowsTheTable();
    void undrawablePageLeavesThePreviewEmpty();
    void fontListHoldsFontconfigsFamilies();
    void figuresAreTheTextOutputsLines();
    void sideBySidePagesTakeTheChoice();
    void sideBySidePagesAreTheNewest();
    void proposedFileNameSaysWhatTheFileIs_data();
    void proposedFileNameSaysWhatTheFileIs();
    void newControlsByKeyboard();
    void previewIsTheNewestProofGreyedWhileRefused();
    void previewZoomsByKeyboard();

private:
    std::unique_ptr<Testing::RecordingDialogs> m_dialogs;
    // One folder for the whole run, deleted with the test object. Files stay from one test to the
    // next, so a test that expects a file to be absent needs a name nobody else saves under, as
    // "refused" is.
    QTemporaryDir m_folder;
};

// A format added to the table is offered once it has its row, and no row names a format the
// table does not have.
void TestExportDialog::everyFormatHasOneOutput()
{
    QStringList offered;
    for (const Formats::Format *f : Export::offeredOutputs())
        offered.append(f->nameText());
    // Both lists are sorted because the order of the outputs is free to differ from the table's.
    // Comparing whole lists also catches a format offered twice, which a search for each name
    // would let through.
    QStringList formats = Formats::formatNames();
    formats.sort();
    offered.sort();
    QCOMPARE(offered, formats);

    ExportDialog dialog(kA5);
    QCOMPARE(dialog.outputs->count(), offered.size());
    // Ties the first row to the PDF drawing; startsAfreshEachTime() relies on it when it expects a
    // .pdf name from an untouched dialog.
    QCOMPARE(dialog.outputs->item(0)->text(), u"PDF-Zeichnung (.pdf)"_s);
}

void TestExportDialog::settingsFollowTheOutput_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    // The labels as the dialog shows them. A row lists the settings that matter for its output,
    // and a label in neither list is not checked.
    const QString grid = u"Zeilenabstand"_s, bleed = u"Beschnitt"_s, font = u"Schrift"_s,
                  head = u"Kolumnentitel"_s, pages = u"Seiten"_s, spread = u"Doppelseite"_s,
                  marks = u"Schnittmarken"_s, all = u"Alle Konstruktionen nebeneinander"_s;
    QTest::addRow("pdf: a drawing with bleed and marks")
        << u"pdf"_s << TypedList{} << QStringList{grid, bleed, head, spread, marks}
        << QStringList{font, pages, all};
    QTest::addRow("scribus: pages in a font, marks in its export, no spread")
        << u"scribus"_s << TypedList{} << QStringList{grid, bleed, font, pages, marks}
        << QStringList{spread};
    QTest::addRow("text: the grid and its font")
        << u"text"_s << TypedList{} << QStringList{grid, font, all}
        << QStringList{bleed, head, pages, spread, marks};
    // The counterpart of the first row: with the same output the font is closed there and open
    // here, because "calc" derives the DIV from the font. The number of pages stays closed in
    // both.
    QTest::addRow("pdf with DIV calc: the font measured")
        << u"pdf"_s << TypedList{{u"DIV"_s, u"calc"_s, {}}} << QStringList{font}
        << QStringList{pages};
}

void TestExportDialog::settingsFollowTheOutput()
{
    QFETCH(QString, format);
    QFETCH(TypedList, typed);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);

    ExportDialog dialog(kA5);
    chooseOutput(dialog, format);
    fillIn(dialog, typed, {});
    // Settings and switches are kept in two lists, so a label is looked for in both. isEnabled()
    // answers for a dialog that was not shown, unlike isVisible(), and so this test opens no
    // window.
    const auto isEnabled = [&](const QString &label) {
        const int row = rowOf(dialog, label);
        if (row >= 0)
            return dialog.settingRows[row].value->isEnabled();
        for (const ExportDialog::SwitchRow &r : dialog.switchRows)
            if (r.box->text() == label)
                return r.box->isEnabled();
        return false;
    };
    for (const QString &label : enabled)
        QVERIFY2(isEnabled(label), qPrintable(label));
    for (const QString &label : disabled)
        QVERIFY2(!isEnabled(label), qPrintable(label));
}

void TestExportDialog::savesTheProgramsBytes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QStringList>("switches");

    // The rows between them use the units mm, cm, in, pt, texpt and Zeilen, decimal commas, a font
    // name with blanks and both switches, so that each has to survive the way through the shown
    // command line and the shell.
    const QStringList both{u"Doppelseite"_s, u"Schnittmarken"_s};
    QTest::addRow("pdf, spread with marks and bleed")
        << u"pdf"_s << TypedList{{u"Beschnitt"_s, u"3"_s, u"mm"_s}} << both;
    QTest::addRow("svg on a grid, head two lines up")
        << u"svg"_s
        << TypedList{{u"Zeilenabstand"_s, u"12"_s, u"pt"_s},
                     {u"Kolumnentitel"_s, u"2"_s, u"Zeilen"_s}}
        << QStringList{u"Schnittmarken"_s};
    QTest::addRow("scribus in a named font, three pages")
        << u"scribus"_s
        << TypedList{{u"Zeilenabstand"_s, u"4,2"_s, u"mm"_s},
                     {u"Schrift"_s, u"DejaVu Serif"_s, {}},
                     {u"Seiten"_s, u"3"_s, {}}}
        << QStringList{};
    // The leading carries its unit in the text while the unit box keeps its default; the font size
    // takes the same unit from its box. Both ways must lead to the same bytes as the program's.
    QTest::addRow("odt with font size and leading")
        << u"odt"_s
        << TypedList{{u"Zeilenabstand"_s, u"13,6texpt"_s, {}},
                     {u"Schriftgrad"_s, u"11"_s, u"texpt"_s}}
        << QStringList{};
    QTest::addRow("latex with binding")
        << u"latex"_s << TypedList{{u"Bundzugabe"_s, u"0,8"_s, u"cm"_s}} << QStringList{};
    QTest::addRow("koma with DIV 12")
        << u"koma"_s << TypedList{{u"DIV"_s, u"12"_s, {}}} << QStringList{};
    QTest::addRow("typst with a font and a foot")
        << u"typst"_s
        << TypedList{{u"Schrift"_s, u"DejaVu Sans"_s, {}}, {u"Pagina"_s, u"10"_s, u"mm"_s}}
        << QStringList{};
    QTest::addRow("css with marks and bleed")
        << u"css"_s << TypedList{{u"Beschnitt"_s, u"0,125"_s, u"in"_s}}
        << QStringList{u"Schnittmarken"_s};
    QTest::addRow("json with a head")
        << u"json"_s << TypedList{{u"Kolumnentitel"_s, u"8"_s, u"mm"_s}} << QStringList{};
    QTest::addRow("json, characters per line in a font")
        << u"json"_s
        << TypedList{{u"Schrift"_s, u"Liberation Serif"_s, {}},
                     {u"Zeilenabstand"_s, u"12"_s, u"pt"_s}}
        << QStringList{};
    // Text and JSON each get a side-by-side row, since the comparison is written in both formats.
    QTest::addRow("text, every construction side by side")
        << u"text"_s << TypedList{{u"Zeilenabstand"_s, u"12"_s, u"pt"_s}}
        << QStringList{u"Alle Konstruktionen nebeneinander"_s};
    QTest::addRow("json side by side, DIV calc from the font")
        << u"json"_s
        << TypedList{{u"Schrift"_s, u"Liberation Serif"_s, {}},
                     {u"Zeilenabstand"_s, u"12"_s, u"pt"_s},
                     {u"DIV"_s, u"calc"_s, {}}}
        << QStringList{u"Alle Konstruktionen nebeneinander"_s};
    QTest::addRow("text, the window's construction") << u"text"_s << TypedList{} << QStringList{};
    QTest::addRow("text, DIV calc from the font")
        << u"text"_s
        << TypedList{{u"DIV"_s, u"calc"_s, {}},
                     {u"Zeilenabstand"_s, u"12"_s, u"pt"_s},
                     {u"Schrift"_s, u"DejaVu Serif"_s, {}}}
        << QStringList{};
}

// Two saves write the same bytes, and the program writes them too for the command line shown.
void TestExportDialog::savesTheProgramsBytes()
{
    QFETCH(QString, format);
    QFETCH(TypedList, typed);
    QFETCH(QStringList, switches);

    ExportDialog dialog(kA5);
    chooseOutput(dialog, format);
    fillIn(dialog, typed, switches);
    // A click on a disabled button does nothing, so a refused setting is reported here with its
    // message rather than later as a missing file.
    QVERIFY2(dialog.saveButton->isEnabled(), qPrintable(dialog.message->text()));
    const QDir folder(m_folder.path());
    const QString first = folder.filePath(format + u"-1.out"_s),
                  second = folder.filePath(format + u"-2.out"_s);
    // Each click saves the same settings again under another name; bytes that depended on the time
    // or on the first save would differ between the two files.
    for (const QString &name : {first, second}) {
        m_dialogs->nextSaveFileName = name;
        QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
    }
    const QByteArray saved = contentOf(first);
    // Also rules out the nine bytes of "(missing)": if neither save had written its file, the
    // comparison that follows would find two equal texts.
    QVERIFY(saved.size() > 50);
    QCOMPARE(contentOf(second), saved);
    // The program gets its settings from the command line alone, so a setting the dialog applies
    // but does not show there makes the two outputs differ.
    QCOMPARE(programOutput(dialog.commandLine->text(), folder.filePath(format + u"-program"_s)),
             saved);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExportDialog::refusalStandsBesideItsSetting_data()
{
    // An empty "where" stands for the message under the list. The messages are given by their
    // beginnings, so the wording after that is free to change without breaking a row.
    QTest::addColumn<QString>("format");
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("message");

    QTest::addRow("no length") << u"pdf"_s << TypedList{{u"Zeilenabstand"_s, u"zwölf"_s, u"pt"_s}}
                               << u"Zeilenabstand"_s << u"Falsche Eingabe in --leading: "_s;
    QTest::addRow("font size without a leading")
        << u"svg"_s << TypedList{{u"Schriftgrad"_s, u"10"_s, u"pt"_s}} << u"Schriftgrad"_s
        << u"Zu --font-size gehört --leading."_s;
    // The font size of 12 pt is above the leading of 10 pt, and the message has to stand at the
    // font size, not at the leading it is measured against.
    QTest::addRow("font size above the grid in scribus")
        << u"scribus"_s
        << TypedList{{u"Zeilenabstand"_s, u"10"_s, u"pt"_s}, {u"Schriftgrad"_s, u"12"_s, u"pt"_s}}
        << u"Schriftgrad"_s << u"Für --format scribus darf --font-size nicht größer sein"_s;
    QTest::addRow("DIV out of range") << u"koma"_s << TypedList{{u"DIV"_s, u"3"_s, {}}} << u"DIV"_s
                                      << u"Falsche Eingabe in --div: '3'"_s;
    QTest::addRow("a font not installed")
        << u"typst"_s << TypedList{{u"Schrift"_s, u"Keine Solche Schrift"_s, {}}} << u"Schrift"_s
        << u"Die Schriftfamilie 'Keine Solche Schrift' ist nicht installiert."_s;
    QTest::addRow("negative bleed")
        << u"css"_s << TypedList{{u"Beschnitt"_s, u"-1"_s, u"mm"_s}} << u"Beschnitt"_s
        << u"Der Beschnitt darf nicht negativ sein."_s;
    // 200 mm of binding exceed the page's width of 148,5 mm.
    QTest::addRow("binding wider than the page")
        << u"latex"_s << TypedList{{u"Bundzugabe"_s, u"200"_s, u"mm"_s}} << u"Bundzugabe"_s
        << u"Die Bundzugabe von 200"_s;
    // A refusal about no single setting stands under the list.
    QTest::addRow("a page that cannot be set")
        << u"scribus"_s << TypedList{{u"Beschnitt"_s, u"1e9"_s, u"mm"_s}} << QString()
        << u"Aus diesen Maßen lässt sich keine Seite setzen: der Beschnitt"_s;
}

// The message stands under the setting, no box opens, and Return writes nothing.
void TestExportDialog::refusalStandsBesideItsSetting()
{
    QFETCH(QString, format);
    QFETCH(TypedList, typed);
    QFETCH(QString, where);
    QFETCH(QString, message);

    ExportDialog dialog(kA5);
    // isVisible() is true for a child widget once its window is shown too, so without this step no
    // message would count as visible.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    chooseOutput(dialog, format);
    fillIn(dialog, typed, {});
    QLabel *expected =
        where.isEmpty() ? dialog.message : dialog.settingRows[rowOf(dialog, where)].message;
    QVERIFY(expected->isVisible());
    QVERIFY2(expected->text().startsWith(message), qPrintable(expected->text()));
    // Counts the message under the list together with those beside the settings: the refusal must
    // appear once, not in both places and not at a second setting.
    int shown = dialog.message->isVisible() ? 1 : 0;
    for (const ExportDialog::SettingRow &r : dialog.settingRows)
        shown += r.message->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
    // Both ways out of the dialog, file and clipboard, are closed while the refusal stands.
    QVERIFY(!dialog.saveButton->isEnabled());
    QVERIFY(!dialog.clipboardButton->isEnabled());

    const QString target = QDir(m_folder.path()).filePath(u"refused"_s);
    // The recorder is given a usable name on purpose. If Return did start a save, it would go
    // through and leave a file for the check to find.
    m_dialogs->nextSaveFileName = target;
    QLineEdit *field = dialog.settingRows[rowOf(dialog, typed.first().label)].value;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(!QFile::exists(target));
    // The file dialog must not even open: a recorded proposal would mean the save had begun.
    QVERIFY(m_dialogs->proposedNames.isEmpty());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExportDialog::unwritableFileIsSaidUnderTheList()
{
    ExportDialog dialog(kA5);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The folder "fehlt" is not created, so the file cannot be opened for writing. The settings
    // themselves are good, which leaves the place under the list for the message.
    const QString target = QDir(m_folder.path()).filePath(u"fehlt/seite.pdf"_s);
    m_dialogs->nextSaveFileName = target;
    QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
    QVERIFY(dialog.message->isVisible());
    QVERIFY2(dialog.message->text().contains(u"kann nicht erstellt werden"_s),
             qPrintable(dialog.message->text()));
    // Unlike a refused setting, a failed write leaves the button enabled, so the save can be tried
    // again under another name.
    QVERIFY(dialog.saveButton->isEnabled());
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestExportDialog::clipboardTakesTextAlone()
{
    ExportDialog dialog(kA5);
    // Puts a known text on the clipboard, which outlives the dialog, so the checks below cannot be
    // met by something an earlier test copied.
    QGuiApplication::clipboard()->setText(u"before"_s);
    chooseOutput(dialog, u"pdf"_s);
    QVERIFY(!dialog.clipboardButton->isEnabled());
    chooseOutput(dialog, u"json"_s);
    QVERIFY(dialog.clipboardButton->isEnabled());
    QTest::mouseClick(dialog.clipboardButton, Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(u'{'));
    // The width was given as "148,5"; JSON numbers need the decimal point.
    QVERIFY(QGuiApplication::clipboard()->text().contains(u"148.5"_s));
}

// Tab reaches every setting, each with a name a screen reader says; a leading typed with a
// comma and Return saves.
void TestExportDialog::byKeyboardAlone()
{
    ExportDialog dialog(kA5);
    dialog.show();
    // Key presses go to the widget with the focus, and focusWidget() names one when a window of
    // the application is active, so the test waits for that before the first key.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    chooseOutput(dialog, u"svg"_s);
    QCOMPARE(QApplication::focusWidget(), dialog.outputs);

    QList<QWidget *> reached;
    // Follows Tab until it comes back to a widget already met, which closes the round; the limit
    // of 40 steps stops the walk if it never does.
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()); ++i) {
        reached.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const ExportDialog::SettingRow &r : dialog.settingRows) {
        if (!r.value->isEnabled())
            continue;
        // Where a setting has a list of families, the focus lands on that combo box and not on the
        // line edit inside it, so the combo box is the one to look for.
        QVERIFY2(reached.contains(r.families ? static_cast<QWidget *>(r.families) : r.value),
                 qPrintable(r.label->text()));
        QVERIFY(r.unit == nullptr || reached.contains(r.unit));
    }
    for (const ExportDialog::SwitchRow &r : dialog.switchRows)
        QVERIFY(!r.box->isEnabled() || reached.contains(r.box));
    for (QWidget *w :
         {static_cast<QWidget *>(dialog.commandLine), static_cast<QWidget *>(dialog.saveButton),
          static_cast<QWidget *>(dialog.closeButton)})
        QVERIFY(reached.contains(w));
    // A widget without an accessible name passes if its text property is filled, since Qt offers a
    // button's text to screen readers as its name.
    for (QWidget *w : reached)
        QVERIFY2(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty(),
                 w->metaObject()->className());

    QLineEdit *leading = dialog.settingRows[rowOf(dialog, u"Zeilenabstand"_s)].value;
    // Goes on by Tab rather than setting the focus, so the field is entered the way a person
    // without a mouse gets there.
    while (QApplication::focusWidget() != leading)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(leading, u"4,2"_s);
    QTest::keyClick(leading, Qt::Key_Tab);
    QComboBox *unit = dialog.settingRows[rowOf(dialog, u"Zeilenabstand"_s)].unit;
    QCOMPARE(QApplication::focusWidget(), unit);
    // The unit is left at its default, which makes "4,2" appear as 4,2pt on the command line
    // below.
    QCOMPARE(unit->currentText(), u"pt"_s);
    QVERIFY(dialog.commandLine->text().contains(u" --leading 4,2pt"_s));
    const QString target = QDir(m_folder.path()).filePath(u"tastatur"_s);
    // The name is chosen without an extension, and the file is then looked for as "tastatur.svg":
    // the extension of the output has been added to it.
    m_dialogs->nextSaveFileName = target;
    // Return is pressed in the unit box, not on the button, so saving has to work from a setting's
    // own widget.
    QTest::keyClick(unit, Qt::Key_Return);
    QCOMPARE(m_dialogs->proposedNames, QStringList{u"Satzspiegel-148,5x210-b.svg"_s});
    QVERIFY(contentOf(target + u".svg"_s).startsWith("<?xml"));
}

void TestExportDialog::escapeCloses()
{
    ExportDialog dialog(kA5);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// WCAG's contrast of two colours: 1 to 21.
static double contrast(QColor a, QColor b)
{
    // Undoes the gamma curve of each channel and weighs the three by how bright the eye finds
    // them; the weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](QColor c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is put on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21, two equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Under a dark desktop every text of the dialog, a refusal's included, stays dark on light.
void TestExportDialog::startsAfreshEachTime()
{
    {
        // This dialog changes the output, a setting, its unit and the folder saved in, then is
        // destroyed at the end of the block, so what the next one shows could come only from
        // something kept outside it.
        ExportDialog used(kA5);
        chooseOutput(used, u"scribus"_s);
        fillIn(used, {{u"Zeilenabstand"_s, u"12"_s, u"mm"_s}}, {});
        m_dialogs->nextSaveFileName = QDir(m_folder.path()).filePath(u"erst.sla"_s);
        QTest::mouseClick(used.saveButton, Qt::LeftButton);
    }
    ExportDialog fresh(kA5);
    QCOMPARE(fresh.outputs->currentRow(), 0);
    const ExportDialog::SettingRow &leading = fresh.settingRows[rowOf(fresh, u"Zeilenabstand"_s)];
    QVERIFY(leading.value->text().isEmpty());
    QCOMPARE(leading.unit->currentText(), u"pt"_s);
    m_dialogs->nextSaveFileName = QDir(m_folder.path()).filePath(u"zweit.pdf"_s);
    QTest::mouseClick(fresh.saveButton, Qt::LeftButton);
    // The second name comes without a folder, although the first dialog had saved in one. Within a
    // single dialog the folder is kept, as proposedFileNameSaysWhatTheFileIs() checks.
    QCOMPARE(m_dialogs->proposedNames,
             (QStringList{u"Satzspiegel-148,5x210-b.sla"_s, u"Satzspiegel-148,5x210-b.pdf"_s}));
}

void TestExportDialog::lightUnderADarkTheme()
{
    // The palette belongs to the whole application, so it is saved here and put back at the end
    // for the tests that follow.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(0x20, 0x20, 0x20));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    ExportDialog dialog(kA5);
    // A refused leading puts text into a message label, so the colour of refusals is among those
    // measured.
    fillIn(dialog, {{u"Zeilenabstand"_s, u"zwölf"_s, u"pt"_s}}, {});
    // The contrast alone would not show a dark dialog: the theme's own #eeeeee on #202020 reaches
    // about 14 to 1. The background is therefore compared with the light palette itself.
    QCOMPARE(dialog.palette().color(QPalette::Window),
             Platform::lightPalette().color(QPalette::Window));
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        const QPalette &p = w->palette();
        // Line edits and lists paint Text on Base, other widgets are measured as WindowText on
        // Window; taking the wrong pair would measure colours that are not on the screen together.
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QListWidget *>(w);
        const double ratio =
            field ? contrast(p.color(QPalette::Text), p.color(QPalette::Base))
                  : contrast(p.color(QPalette::WindowText), p.color(QPalette::Window));
        // 4.5 to 1 is the ratio WCAG asks of normal text at level AA.
        QVERIFY2(ratio >= 4.5,
                 qPrintable(u"%1 %2: %3:1"_s.arg(QLatin1StringView(w->metaObject()->className()),
                                                 w->objectName(), QString::number(ratio))));
    }
    QApplication::setPalette(before);
}

// The preview shows the table the text output writes, and the drawing again without it.
void TestExportDialog::sideBySideShowsTheTable()
{
    ExportDialog dialog(kA5);
    chooseOutput(dialog, u"json"_s);
    const QString all = u"Alle Konstruktionen nebeneinander"_s;
    fillIn(dialog, {}, {all});
    // The preview's accessible description carries the table as text, so it can be checked without
    // reading pixels.
    const QString table = dialog.preview->accessibleDescription();
    QVERIFY2(table.contains(u"DIV 15"_s), qPrintable(table));
    // JSON is the chosen output, and its text would hold a brace: what the preview shows is the
    // plain table whatever format is saved.
    QVERIFY(!table.contains(u'{'));
    fillIn(dialog, {}, {});
    QVERIFY(!dialog.preview->accessibleDescription().contains(u"DIV 15"_s));
    // A drawing cannot hold the comparison, so its switch is disabled. fillIn() still checks the
    // box, and the command line has to leave it out all the same.
    chooseOutput(dialog, u"pdf"_s);
    fillIn(dialog, {}, {all});
    QVERIFY(!dialog.commandLine->text().contains(u"all"_s));
}

// A line grid finer than a drawing holds leaves no preview, and the text is still written.
void TestExportDialog::undrawablePageLeavesThePreviewEmpty()
{
    ExportDialog dialog(kA5);
    chooseOutput(dialog, u"text"_s);
    // At 0,01 mm the page of 210 mm is 21,000 grid steps high. The preview gives up, while the
    // text output, which draws nothing, can still be saved.
    fillIn(dialog, {{u"Zeilenabstand"_s, u"0,01"_s, u"mm"_s}}, {});
    QCOMPARE(dialog.preview->accessibleDescription(), u"Keine Vorschau"_s);
    QVERIFY(dialog.saveButton->isEnabled());
    // A leading that can be drawn brings the description back, so an empty preview does not stick.
    fillIn(dialog, {{u"Zeilenabstand"_s, u"12"_s, u"pt"_s}}, {});
    QVERIFY(dialog.preview->accessibleDescription().contains(u"Zeilen"_s));
}

// Every name fontconfig knows a family by, once; typing any part of one, in any case, offers it,
// in its own face.
void TestExportDialog::fontListHoldsFontconfigsFamilies()
{
    QProcess fcList;
    fcList.start(u"fc-list"_s, {u":"_s, u"family"_s});
    if (!fcList.waitForFinished(30000))
        QSKIP("fc-list did not answer");
    QStringList expected;
    // One line may hold several names of the same family, parted by commas, and each of them is a
    // name the list must offer.
    for (const QString &line : QString::fromUtf8(fcList.readAllStandardOutput()).split(u'\n'))
        if (!line.isEmpty())
            expected += line.split(u',');
    // fc-list answers once for each face, so a family with regular and bold comes twice. Both
    // lists are sorted because their orders need not agree.
    expected.removeDuplicates();
    expected.sort();

    ExportDialog dialog(kA5);
    // The row keeps the list as a plain combo box; the cast gives access to fill(), which has to
    // run before the items are read.
    Export::FontFamilyList *list = static_cast<Export::FontFamilyList *>(
        dialog.settingRows[rowOf(dialog, u"Schrift"_s)].families);
    QVERIFY(list);
    QVERIFY(dialog.settingRows[rowOf(dialog, u"Schrift"_s)].value->text().isEmpty());
    list->fill();
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed.append(list->itemText(i));
    listed.sort();
    QCOMPARE(listed, expected);

    QCompleter *completer = list->completer();
    // Taken from the middle of "DejaVu Serif" and in lower case, so completion by the beginning of
    // a name or by exact case would not offer it.
    completer->setCompletionPrefix(u"vu ser"_s);
    QStringList offered;
    for (int i = 0; i < completer->completionCount(); ++i) {
        completer->setCurrentRow(i);
        offered.append(completer->currentCompletion());
    }
    QVERIFY2(offered.contains(u"DejaVu Serif"_s), qPrintable(offered.join(u", "_s)));
    QVERIFY(std::all_of(offered.cbegin(), offered.cend(), [](const QString &family) {
        return family.contains(u"vu ser"_s, Qt::CaseInsensitive);
    }));
    const int serif = list->findText(u"DejaVu Serif"_s);
    QCOMPARE(list->itemData(serif, Qt::FontRole).value<QFont>().family(), u"DejaVu Serif"_s);
    // Filling a combo box can select its first item. The field was empty before fill() and must
    // still be, or opening the list would choose a font nobody asked for.
    QVERIFY(dialog.settingRows[rowOf(dialog, u"Schrift"_s)].value->text().isEmpty());
}

// Whatever the output, the figures beside the preview are lines of the text output for the
// same settings, the characters per line and the DIV chosen from the font among them; greyed
// while a refusal stands.
void TestExportDialog::figuresAreTheTextOutputsLines()
{
    ExportDialog dialog(kA5);
    // The DIV is computed from the font and the leading, so all three are needed for the DIV and
    // the characters per line to appear among the figures.
    const TypedList typed{{u"DIV"_s, u"calc"_s, {}},
                          {u"Zeilenabstand"_s, u"12"_s, u"pt"_s},
                          {u"Schrift"_s, u"DejaVu Serif"_s, {}}};
    chooseOutput(dialog, u"text"_s);
    fillIn(dialog, typed, {});
    // Takes the text output from the clipboard as the reference. The settings stay in place when
    // the output changes to the proof, so the figures are compared across two outputs.
    QTest::mouseClick(dialog.clipboardButton, Qt::LeftButton);
    const QStringList text = QGuiApplication::clipboard()->text().split(u'\n');
    chooseOutput(dialog, u"proof"_s);
    waitForFigures(dialog);
    const QStringList figures = dialog.figures->text().split(u'\n');
    QCOMPARE(figures.size(), 4);
    // contains() on a list asks for a whole equal line, so a figure rounded or worded differently
    // from the text output fails.
    for (const QString &line : figures)
        QVERIFY2(text.contains(line), qPrintable(line));
    for (const QString &lead :
         {u"Satzspiegel: "_s, u"Zeilen: "_s, u"Zeichen je Zeile: "_s, u"DIV: "_s})
        QVERIFY2(dialog.figures->text().contains(lead), qPrintable(lead));
    QVERIFY(dialog.figures->isEnabled());

    fillIn(dialog, {{u"Zeilenabstand"_s, u"zwölf"_s, u"pt"_s}}, {});
    // Checked before any waiting: the greying follows the refusal at once, not when background
    // work ends.
    QVERIFY(!dialog.figures->isEnabled());
    waitForFigures(dialog);
    // After the refusal the last good figures are still there, unchanged and only greyed.
    QCOMPARE(dialog.figures->text().split(u'\n'), figures);
}

// Every construction and DIV of the table is a page; the one in force is marked, and taking
// another by mouse sets the DIV the command line asks for, or the construction once the
// comparison ends.
void TestExportDialog::sideBySidePagesTakeTheChoice()
{
    ExportDialog dialog(kA5);
    // A fixed size leaves room for the pages, whose rectangles are used for the mouse clicks
    // below.
    dialog.resize(1000, 700);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    chooseOutput(dialog, u"json"_s);
    const QString all = u"Alle Konstruktionen nebeneinander"_s;
    fillIn(dialog, {{u"Zeilenabstand"_s, u"12"_s, u"pt"_s}}, {all});
    waitForFigures(dialog);
    Export::SideBySidePages *pages = dialog.sideBySide;
    QVERIFY(pages->isVisible());
    QVERIFY(!dialog.preview->isVisible());
    // at() throws on an index outside the pages, such as the -1 that indexOf() returns for an
    // unknown label once it is cast to an unsigned size.
    const auto labelOf = [&](int i) { return pages->pages().at(std::size_t(i)).label; };
    const auto indexOf = [&](const QString &label) {
        for (int i = 0; i < int(pages->pages().size()); ++i)
            if (labelOf(i) == label)
                return i;
        return -1;
    };
    // A page for each row of the table, below its page sizes and its head.
    const QStringList table =
        dialog.preview->accessibleDescription().split(u'\n', Qt::SkipEmptyParts);
    // The table's first two lines that are not empty are its page sizes and its head, hence the 2.
    QCOMPARE(pages->pages().size(), std::size_t(table.size() - 2));
    // The window was opened with construction b, so its page is marked before anything is clicked.
    QCOMPARE(labelOf(pages->current()), u"Konstruktion B"_s);
    QVERIFY(pages->pages().at(std::size_t(indexOf(u"DIV 9"_s))).figures.contains(u"Zeilen: 34"_s));

    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->pageRect(indexOf(u"DIV 9"_s)).center());
    QVERIFY2(dialog.commandLine->text().endsWith(u" --div 9 --leading 12pt --format json"_s),
             qPrintable(dialog.commandLine->text()));
    // The choice is written into the DIV field as if typed, so it can be changed or cleared there
    // like any other setting.
    QCOMPARE(dialog.settingRows[rowOf(dialog, u"DIV"_s)].value->text(), u"9"_s);
    waitForFigures(dialog);
    // Taking a page ends the comparison: the preview of the chosen page comes back in the place of
    // the side-by-side pages.
    QVERIFY(!pages->isVisible());
    QVERIFY(dialog.preview->isVisible());
    QVERIFY(dialog.saveButton->isEnabled());

    // Clears the DIV taken by the first click and turns the comparison on again, for a click on a
    // construction this time.
    fillIn(dialog, {{u"DIV"_s, {}, {}}}, {all});
    waitForFigures(dialog);
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->pageRect(indexOf(u"Paginor"_s)).center());
    QVERIFY2(dialog.commandLine->text().contains(u" --construction paginor "_s),
             qPrintable(dialog.commandLine->text()));
    // The construction taken is remembered beyond the comparison: opened again, the mark is on
    // Paginor and no longer on construction B.
    fillIn(dialog, {}, {all});
    waitForFigures(dialog);
    QCOMPARE(labelOf(pages->current()), u"Paginor"_s);
}

// Prepared off the dialog's thread: a leading typed digit by digit with a font leaves the pages
// and characters per line of the last alone, as a dialog given it at once shows them, and a
// refusal keeps them, greyed.
void TestExportDialog::sideBySidePagesAreTheNewest()
{
    const TypedList font{{u"Schrift"_s, u"DejaVu Serif"_s, {}}};
    const QStringList all{u"Alle Konstruktionen nebeneinander"_s};
    // Flattens the pages to one line each, label and figures, so that two dialogs can be compared
    // as lists and a difference is printed as text.
    const auto figuresOf = [](const ExportDialog &dialog) {
        QStringList figures;
        for (const Export::SideBySidePages::Page &p : dialog.sideBySide->pages())
            figures += p.label + u": "_s + p.figures.join(u" / "_s);
        return figures;
    };
    ExportDialog direct(kA5);
    chooseOutput(direct, u"json"_s);
    fillIn(direct, font + TypedList{{u"Zeilenabstand"_s, u"13"_s, u"pt"_s}}, all);
    waitForFigures(direct);
    const QStringList expected = figuresOf(direct);
    // Makes sure the characters per line are part of what is compared; without them the test would
    // not show whether the font's figures belong to the newest leading.
    QVERIFY2(expected.join(u'\n').contains(u"Zeichen je Zeile"_s),
             qPrintable(expected.join(u'\n')));

    ExportDialog typed(kA5);
    chooseOutput(typed, u"json"_s);
    fillIn(typed, font, all);
    QLineEdit *leading = typed.settingRows[rowOf(typed, u"Zeilenabstand"_s)].value;
    typed.settingRows[rowOf(typed, u"Zeilenabstand"_s)].unit->setCurrentText(u"pt"_s);
    // Both texts are set without the event loop running between them, so whatever "1" set going
    // has not been shown when "13" arrives, and its result must not replace the later one.
    for (const QString &text : {u"1"_s, u"13"_s})
        leading->setText(text);
    waitForFigures(typed);
    QCOMPARE(figuresOf(typed), expected);

    leading->setText(u"13x"_s);
    // Greyed at once on the refusal; the wait that follows makes sure that no later result empties
    // or changes the pages.
    QVERIFY(!typed.sideBySide->isEnabled());
    waitForFigures(typed);
    QCOMPARE(figuresOf(typed), expected);
}

void TestExportDialog::proposedFileNameSaysWhatTheFileIs_data()
{
    QTest::addColumn<Window::ExportPage>("page");
    QTest::addColumn<QString>("format");
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("proposed");

    const Window::ExportPage wide{u"148"_s, u"166,5"_s, u"paginor"_s};
    QTest::addRow("a drawing of the window's construction")
        << wide << u"pdf"_s << TypedList{} << QStringList{}
        << u"Satzspiegel-148x166,5-paginor.pdf"_s;
    // A DIV takes the place of the construction's name, and a proof is called "Satzprobe" where
    // other outputs are "Satzspiegel".
    QTest::addRow("a proof with a DIV")
        << Window::ExportPage{u"120"_s, u"190"_s, u"a"_s} << u"proof"_s
        << TypedList{{u"DIV"_s, u"9"_s, {}}} << QStringList{} << u"Satzprobe-120x190-DIV9.pdf"_s;
    // The name carries the number that "calc" arrived at, here 15, not the word typed.
    QTest::addRow("the DIV chosen from the font")
        << kA5 << u"koma"_s
        << TypedList{{u"DIV"_s, u"calc"_s, {}},
                     {u"Zeilenabstand"_s, u"12"_s, u"pt"_s},
                     {u"Schrift"_s, u"DejaVu Serif"_s, {}}}
        << QStringList{} << u"Satzspiegel-148,5x210-DIV15.tex"_s;
    QTest::addRow("every construction")
        << kA5 << u"text"_s << TypedList{} << QStringList{u"Alle Konstruktionen nebeneinander"_s}
        << u"Satzspiegel-148,5x210-all.txt"_s;
}

// The name a save proposes says what the file is; the next one is proposed in the folder
// saved in.
void TestExportDialog::proposedFileNameSaysWhatTheFileIs()
{
    QFETCH(Window::ExportPage, page);
    QFETCH(QString, format);
    QFETCH(TypedList, typed);
    QFETCH(QStringList, switches);
    QFETCH(QString, proposed);

    ExportDialog dialog(page);
    chooseOutput(dialog, format);
    fillIn(dialog, typed, switches);
    const QString saved = QDir(m_folder.path()).filePath(u"erst"_s);
    m_dialogs->nextSaveFileName = saved;
    // Two saves from one dialog: the first proposes the bare name, the second the same name inside
    // the folder just used. The name chosen for the first, "erst", is not taken over.
    QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
    QTest::mouseClick(dialog.saveButton, Qt::LeftButton);
    QCOMPARE(m_dialogs->proposedNames,
             (QStringList{proposed, QDir(m_folder.path()).filePath(proposed)}));
}

// Tab reaches the font's list and the side-by-side pages, each with a name; the arrow keys and
// Return take a page, and Return there saves nothing.
void TestExportDialog::newControlsByKeyboard()
{
    ExportDialog dialog(kA5);
    dialog.resize(1000, 700);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    chooseOutput(dialog, u"json"_s);
    fillIn(dialog, {}, {u"Alle Konstruktionen nebeneinander"_s});
    waitForFigures(dialog);
    QComboBox *families = dialog.settingRows[rowOf(dialog, u"Schrift"_s)].families;
    QList<QWidget *> reached;
    // The same round by Tab as in byKeyboardAlone(), this time with the comparison showing, so
    // that the side-by-side pages can take the focus.
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()); ++i) {
        reached.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *w :
         {static_cast<QWidget *>(families), static_cast<QWidget *>(dialog.sideBySide)}) {
        QVERIFY2(reached.contains(w), w->metaObject()->className());
        QVERIFY(!w->accessibleName().isEmpty());
    }
    QCOMPARE(families->accessibleName(), u"Schrift"_s);
    QCOMPARE(dialog.sideBySide->accessibleName(), u"Alle Konstruktionen nebeneinander"_s);

    while (QApplication::focusWidget() != dialog.sideBySide)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Home gives a fixed start whichever page was marked; three steps to the right then reach the
    // fourth page, DIV 6, and the accessible description follows the move.
    QTest::keyClick(dialog.sideBySide, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dialog.sideBySide, Qt::Key_Right);
    QVERIFY2(dialog.sideBySide->accessibleDescription().startsWith(u"DIV 6: "_s),
             qPrintable(dialog.sideBySide->accessibleDescription()));
    QTest::keyClick(dialog.sideBySide, Qt::Key_Return);
    QVERIFY2(dialog.commandLine->text().contains(u" --div 6 "_s),
             qPrintable(dialog.commandLine->text()));
    // Return also saves when pressed in a setting. Here the pages have to use it up themselves, or
    // taking a page would open the file dialog as well.
    QVERIFY(m_dialogs->proposedNames.isEmpty());
}

// Drawn by the drawing module off the dialog's thread: a leading typed digit by digit shows
// the proof of the last alone, as a dialog given it at once shows it; a refusal keeps the
// picture, greyed, and a good setting draws anew.
void TestExportDialog::previewIsTheNewestProofGreyedWhileRefused()
{
    // Brings both dialogs to the same size and output before anything is counted. Pictures drawn
    // at different sizes could not be equal, and a late one from the layout would be counted as an
    // answer to the typing.
    const auto opened = [](ExportDialog &dialog) {
        dialog.resize(900, 560);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy settled(dialog.preview, &Drawing::PagePreview::imageShown);
        chooseOutput(dialog, u"proof"_s);
        QTRY_VERIFY(!dialog.preview->image().isNull());
        // Until the layout has given the preview its size for good.
        while (settled.wait(300))
            ;
    };
    ExportDialog direct(kA5);
    opened(direct);
    QSignalSpy directlyShown(direct.preview, &Drawing::PagePreview::imageShown);
    // The unit is pt already, so the text is the one real change and one picture follows.
    fillIn(direct, {{u"Zeilenabstand"_s, u"13"_s, u"pt"_s}}, {});
    QTRY_COMPARE(directlyShown.count(), 1);

    ExportDialog typed(kA5);
    opened(typed);
    QLineEdit *leading = typed.settingRows[rowOf(typed, u"Zeilenabstand"_s)].value;
    QSignalSpy shown(typed.preview, &Drawing::PagePreview::imageShown);
    // Two key presses make two changes, 1 pt and then 13 pt, but one picture is expected: the one
    // for 1 pt is dropped.
    QTest::keyClicks(leading, u"13"_s);
    QTRY_COMPARE(shown.count(), 1);
    // Leaves time for a second picture to arrive, since a count of 1 reached early would prove
    // nothing about a late one.
    QTest::qWait(200);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(typed.preview->image(), direct.preview->image());

    // grab() takes the widget as painted, greying included, while image() is the picture
    // underneath; the two are compared separately below.
    const QImage before = typed.preview->grab().toImage();
    QTest::keyClicks(leading, u"x"_s);
    QVERIFY(typed.preview->greyed());
    QCOMPARE(typed.preview->image(), direct.preview->image());
    const QImage greyed = typed.preview->grab().toImage();
    // Finds the darkest grey level, 0 for black to 255 for white. Greying must lift it by more
    // than 64 levels, so that the difference can be seen and is not a matter of rounding.
    const auto darkest = [](const QImage &image) {
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    QVERIFY2(darkest(greyed) > darkest(before) + 64,
             qPrintable(u"%1 %2"_s.arg(darkest(greyed)).arg(darkest(before))));
    // Removes the "x" and leaves "13" again, so the painted widget must return to the same pixels
    // as before the refusal.
    QTest::keyClick(leading, Qt::Key_Backspace);
    QVERIFY(!typed.preview->greyed());
    QCOMPARE(typed.preview->grab().toImage(), before);
}

// Ctrl with plus and minus walks the zoom's steps and 0 fits again, from any field; at true
// size the sheet is as wide as the page on the screen, and scrolls.
void TestExportDialog::previewZoomsByKeyboard()
{
    ExportDialog dialog(kA5);
    dialog.resize(900, 560);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *pane = dialog.findChild<Drawing::PreviewPane *>();
    QVERIFY(pane);
    for (QAbstractButton *b : pane->zoomButtons->buttons())
        QVERIFY(!b->accessibleName().isEmpty());
    QLineEdit *leading = dialog.settingRows[rowOf(dialog, u"Zeilenabstand"_s)].value;
    leading->setFocus();
    // Starting from the fitted view, plus goes to the true size and to double size, and a third
    // plus stays there. Minus goes back one step and 0 returns to the fitted view.
    const struct
    {
        QKeyCombination key;
        Drawing::Zoom zoom;
    } steps[] = {{Qt::CTRL | Qt::Key_Plus, Drawing::Zoom::Actual},
                 {Qt::CTRL | Qt::Key_Plus, Drawing::Zoom::Double},
                 {Qt::CTRL | Qt::Key_Plus, Drawing::Zoom::Double},
                 {Qt::CTRL | Qt::Key_Minus, Drawing::Zoom::Actual},
                 {Qt::CTRL | Qt::Key_0, Drawing::Zoom::Fit}};
    for (const auto &step : steps) {
        QTest::keyClick(leading, step.key.key(), step.key.keyboardModifiers());
        QCOMPARE(dialog.preview->zoom(), step.zoom);
        // The buttons are numbered by the zoom's own values, and the checked one has to follow the
        // keyboard too.
        QVERIFY(pane->zoomButtons->button(int(step.zoom))->isChecked());
        if (step.zoom == Drawing::Zoom::Actual) {
            // The page's 148.5 mm in pixels of this screen: at 96 dpi 148.5 / 25.4 × 96 is about
            // 561. The tolerance of 20 pixels leaves room for a margin around the sheet.
            const double trueWidth = 148.5 / 25.4 * dialog.preview->logicalDpiX();
            QVERIFY2(std::abs(dialog.preview->minimumWidth() - trueWidth) < 20,
                     qPrintable(QString::number(dialog.preview->minimumWidth())));
            // At 96 dpi the sheet is about 794 pixels high in a dialog of 560, so it has to
            // scroll. The range follows the layout, hence the repeated check.
            QTRY_VERIFY(pane->scrollArea->verticalScrollBar()->maximum() > 0);
        }
    }
    // The keys were sent to the leading's field and the focus is still there: zooming does not
    // interrupt typing.
    QCOMPARE(QApplication::focusWidget(), leading);
    QTRY_COMPARE(pane->scrollArea->verticalScrollBar()->maximum(), 0);
}

PAGINOR_TEST_MAIN_WIDGETS(TestExportDialog)
#include "tst_exportdialog.moc"
