/*
 * Checks how saving treats a file name with wildcards, which is a pattern and not an answer. One
 * test runs SaveDialog::execute against scripted answers and counts how often it asks again. The
 * other types into a real SaveFileDialog, where a pattern becomes the filter of the file list and
 * a plain name closes the dialog.
 */
#include <QApplication>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "FileFaults.h"
#include "SaveDialog.h"
#include "SaveFileDialog.h"
#include "TestDialogs.h"
#include "TestSupport.h"

using namespace Platform;
using namespace Qt::StringLiterals;

namespace {

// Answers the save dialog from a list, then cancels.
class AnsweringDialogs : public Testing::RecordingDialogs
{
public:
    // Notes the proposed name before answering, so the length of proposedNames is the number of
    // times the dialog was asked; nullopt stands for cancel.
    std::optional<QString> chooseSaveFileName(const SaveDialog &settings) override
    {
        proposedNames.append(settings.fileName);
        return answers.isEmpty() ? std::nullopt : std::optional(answers.takeFirst());
    }
    QStringList answers;
};

QLineEdit *nameField(QFileDialog &dialog)
{
    // fileNameEdit is the object name of the name field in Qt's own file dialog; a native dialog
    // has no such child.
    return dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
}

void typeName(QFileDialog &dialog, const QString &name)
{
    QLineEdit *field = nameField(dialog);
    field->selectAll();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestSaveDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void patternsAreAskedAgain_data();
    void patternsAreAskedAgain();
    void typedPatternFiltersTheList_data();
    void typedPatternFiltersTheList();
};

void TestSaveDialog::patternsAreAskedAgain_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<std::optional<QString>>("confirmed");
    QTest::addColumn<int>("asked");
    QTest::addRow("the proposed pattern, then cancel")
        << QStringList{u"/tmp/*.jpg"_s} << std::optional<QString>() << 2;
    // The second answer gains the missing .jpg, whereas the .jpeg in the next row is kept as
    // typed.
    QTest::addRow("a question mark, then a name")
        << QStringList{u"/tmp/bild?.jpg"_s, u"/tmp/bild"_s} << std::optional(u"/tmp/bild.jpg"_s)
        << 2;
    QTest::addRow("a name at once")
        << QStringList{u"/tmp/bild.jpeg"_s} << std::optional(u"/tmp/bild.jpeg"_s) << 1;
    // Only the file name part is examined, so the question mark in the folder leads to no second
    // question.
    QTest::addRow("a folder may hold wildcards")
        << QStringList{u"/tmp/was?/bild"_s} << std::optional(u"/tmp/was?/bild.jpg"_s) << 1;
}

void TestSaveDialog::patternsAreAskedAgain()
{
    QFETCH(QStringList, answers);
    QFETCH(std::optional<QString>, confirmed);
    QFETCH(int, asked);
    AnsweringDialogs dialogs;
    dialogs.answers = answers;
    SaveDialog save;

    QCOMPARE(save.execute(), confirmed);
    QCOMPARE(dialogs.proposedNames, QStringList(asked, u"*.jpg"_s)); // a pattern is no answer
    QCOMPARE(save.fileName, confirmed.value_or(u"*.jpg"_s));
}

void TestSaveDialog::typedPatternFiltersTheList_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addRow("the proposed pattern") << u"*.jpg"_s;
    QTest::addRow("another type") << u"*.png"_s;
    QTest::addRow("one character open") << u"bild?.jpg"_s;
}

void TestSaveDialog::typedPatternFiltersTheList()
{
    QFETCH(QString, pattern);
    QTemporaryDir folder;
    QVERIFY(Testing::writeFile(folder.filePath(u"seite.png"_s), "png"));
    SaveDialog settings;
    SaveFileDialog dialog(settings);
    dialog.setDirectory(folder.path());
    QSignalSpy chosen(&dialog, &QFileDialog::fileSelected);
    // open() returns at once, unlike exec(), so the test can go on to type.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(nameField(dialog)->text(), u"*.jpg"_s);

    typeName(dialog, pattern);
    QVERIFY(dialog.isVisible());
    QVERIFY(chosen.isEmpty());
    // The pattern reaches the model behind the list, while the selected name filter stays on JPEG.
    QCOMPARE(dialog.findChild<QFileSystemModel *>()->nameFilters(), QStringList{pattern});
    QCOMPARE(dialog.selectedNameFilter(), u"JPEG *.jpg"_s);

    // Even after *.png the plain name becomes seite.jpg, as the selected filter is still JPEG.
    typeName(dialog, u"seite"_s);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), folder.filePath(u"seite.jpg"_s));
    // Choosing a name writes nothing, so the folder holds only the file put there.
    QCOMPARE(Testing::entries(folder.path()), QStringList{u"seite.png"_s});
}

PAGINOR_TEST_MAIN_WIDGETS(TestSaveDialog)
#include "tst_savedialog.moc"
