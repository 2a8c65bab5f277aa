/*
 * Drives the main window's output commands from a calculated page to their result: clipboard text
 * and picture, JPEG file, export, preview and printing. Commands called directly go through the
 * guard that the menu items use, and the outcome is read from the clipboard, a temporary folder,
 * the preview or the recorded dialogs. Those dialogs also play the user, so their answers must be
 * set before the command runs. Failures are expected as recorded error boxes, with clipboard,
 * files and preview left as they were. For the sharpness of a print, image helpers measure the
 * page frame in rendered PDFs.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "FileFaults.h"
#include "FormFixture.h"
#include "JpegExport.h"
#include "Messages.h"
#include "Printing.h"
#include "ResultSheet.h"
#include "SaveDialog.h"
#include "TestSupport.h"
#include "PreviewWindow.h"

using namespace Qt::StringLiterals;
using Testing::errorBox;

// Keeps the form, the preview and the folder as members that init builds anew for each run, so no
// test meets another's dialogs, files or windows.
class TestOutputCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void resultTextGoesToTheClipboard();
    void unreadableResultsLeaveTheClipboardAlone();
    void fibonacciLineIsCopiedWhole();
    void pictureGoesToTheClipboard();
    void savesTheSameSheetAsJpeg();
    void cancellingTheSaveDialogWritesNothing();
    void theProposedPatternIsNeverWritten();
    void unwritableTargetIsReported();
    void zeroHeightPageCannotBeDrawn();
    void exportStartsFromThePageAndConstructionInForce_data();
    void exportStartsFromThePageAndConstructionInForce();
    void previewShowsThePageToScale_data();
    void previewShowsThePageToScale();
    void longLegendWidensThePreview();
    void previewOfUnreadableResultsKeepsTheOldContent();
    void programsPreviewIsBuiltByTheFirstCommandThatNeedsIt();
    void printsOnePageThatFitsThePaper();
    void printedPreviewIsSharp();
    void printingWithoutAPrinterIsReported();
    void failedPrintToFileKeepsTheOldFile();
    void cancelledPrintingPrintsNothing();

private:
    std::unique_ptr<Testing::FormFixture> m_f;
    // Exists before a command runs, so the commands fill this window. The test for building the
    // preview on demand has to drop it first.
    std::unique_ptr<TAbbildungsrahmen> m_preview;
    // Owns the folder that m_dir points to. The folder is deleted when the next init replaces this
    // object or the test object goes.
    std::unique_ptr<QTemporaryDir> m_temporary;
    QDir m_dir;
};

void TestOutputCommands::init()
{
    // A fixed clock makes the time stamp at the start of the preview's third line predictable.
    Platform::setClockForTesting(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 0)));
    m_temporary = std::make_unique<QTemporaryDir>();
    m_dir = QDir(m_temporary->path());
    m_f = std::make_unique<Testing::FormFixture>();
    m_preview = std::make_unique<TAbbildungsrahmen>();
    // A known text lets a test tell an untouched clipboard from one that was written to.
    QGuiApplication::clipboard()->setText(u"before"_s);
}

void TestOutputCommands::cleanup()
{
    m_preview.reset();
    m_f.reset();
    Platform::setClockForTesting(std::nullopt);
}

// Row 19 is A4, 210 mm × 297 mm. The selection handler is called directly after the index is set,
// and the calculation follows on the sides it yields.
static void calculateA4(Testing::FormFixture &f)
{
    f.form->ComboBox1->setItemIndex(19);
    f.form->ComboBox1Select();
    f.calculate();
}

// A tool of poppler's on a PDF in the test's folder: its standard output.
static QString poppler(const QString &tool, const QStringList &arguments, const QDir &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(tool, arguments);
    // A tool that cannot be started, runs for more than a minute or reports failure gives a null
    // string. The callers then miss the output they look for and fail in their own checks.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page picture's frame in a rendering of the printed page: the outermost rows and
// columns holding a long unbroken run of ink (the dotted type area and the texts have none).
static QRect solidFrame(const QImage &page)
{
    // Length of the longest unbroken dark stretch in one row or column; `at` turns the running
    // number into a pixel, so one loop serves both directions. A light pixel sets the count back
    // to 0: dark, dark, light, dark gives 2.
    const auto longest = [&](int count, const std::function<QPoint(int)> &at) {
        int run = 0, best = 0;
        for (int i = 0; i < count; ++i) {
            run = qGray(page.pixel(at(i))) < 100 ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    // A fifth of the page's width is demanded of rows and columns alike. On a page 595 pixels wide
    // that is 119 pixels.
    const int longRun = page.width() / 5;
    QList<int> rows, columns;
    for (int y = 0; y < page.height(); ++y)
        if (longest(page.width(), [y](int x) { return QPoint(x, y); }) >= longRun)
            rows += y;
    for (int x = 0; x < page.width(); ++x)
        if (longest(page.height(), [x](int y) { return QPoint(x, y); }) >= longRun)
            columns += x;
    // Without a frame the result is a null rectangle. Its width of 0 fails the caller's check for
    // more than 300 pixels.
    if (rows.isEmpty() || columns.isEmpty())
        return {};
    return QRect(QPoint(columns.first(), rows.first()), QPoint(columns.last(), rows.last()));
}

// The middle of the ink across an edge, within three pixels of `at`, along the middle half
// of the edge's extent from `from` to `to`: a line smoothed over two pixels counts as lying
// between them.
static double inkMiddle(const QImage &page, Qt::Orientation edge, int at, int from, int to)
{
    // The result is the mean position weighted by darkness: a line spread evenly over columns 50
    // and 51 comes out as 50.5.
    double ink = 0, weighted = 0;
    // A quarter is left out at either end, so that the edges crossing at the corners add no ink.
    // An edge from 100 to 300 is read from 150 to 249.
    for (int along = from + (to - from) / 4; along < to - (to - from) / 4; ++along) {
        for (int across = at - 3; across <= at + 3; ++across) {
            const QPoint p = edge == Qt::Vertical ? QPoint(across, along) : QPoint(along, across);
            const double darkness = 255 - qGray(page.pixel(p));
            ink += darkness;
            weighted += darkness * across;
        }
    }
    // Without ink there is nothing to divide by; -1 lies outside the image and so cannot be taken
    // for a position.
    return ink > 0 ? weighted / ink : -1;
}

// Left, top, right and bottom edge of the frame near `frame`.
static QList<double> frameEdges(const QImage &page, const QRect &frame)
{
    // This order gives the edge numbers 0 to 3 in the failure message of printedPreviewIsSharp. A
    // vertical edge is followed from top to bottom and measured across columns, a horizontal one
    // the other way round.
    return {inkMiddle(page, Qt::Vertical, frame.left(), frame.top(), frame.bottom()),
            inkMiddle(page, Qt::Horizontal, frame.top(), frame.left(), frame.right()),
            inkMiddle(page, Qt::Vertical, frame.right(), frame.top(), frame.bottom()),
            inkMiddle(page, Qt::Horizontal, frame.bottom(), frame.left(), frame.right())};
}

// An error inside the command does not reach the test function; the tests read it afterwards from
// the messages of the recording dialogs.
static void run(const std::function<void()> &command)
{
    Platform::guarded(command); // as the menu item runs it
}

void TestOutputCommands::resultTextGoesToTheClipboard()
{
    calculateA4(*m_f);
    run([&] { m_f->form->WerteinZwischenablagealsText1Click(); });
    // The margins are ninths of the page: 297 / 9 = 33,00 at the top and twice that at the bottom,
    // 210 / 9 = 23,33 inside and twice that, 46,67, outside. This leaves 140,00 × 198,00 for the
    // type area. The lines are parted by a bare carriage return, which must survive the clipboard.
    const QString expected = u"Seitenmaße: 210 mm (Breite) × 297 mm (Höhe)\r"
                             u"Satzspiegel: 140,00 mm (Breite) × 198,00 mm (Höhe)\r"
                             u"Oben: 33,00 mm\rInnen: 23,33 mm\rUnten: 66,00 mm\rAußen: 46,67 mm"_s;
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(m_f->form->Edit5->text(), expected);
    // Another text in between proves that the second run writes again and does not just leave the
    // old content.
    QGuiApplication::clipboard()->setText(u"between"_s);
    run([&] { m_f->form->WerteinZwischenablagealsText1Click(); });
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(m_f->dialogs.messages.isEmpty());
}

void TestOutputCommands::unreadableResultsLeaveTheClipboardAlone()
{
    m_f->pick(m_f->form->ComboBox2, 0);
    m_f->enterSides(u"120"_s, u"180"_s);
    m_f->calculate();
    // One more digit in the width makes the calculated results invalid, and the commands below
    // must notice it.
    QTest::keyClicks(m_f->form->Seitenbreite, u"0"_s);
    const std::function<void()> commands[] = {
        [&] { m_f->form->WerteinZwischenablagealsText1Click(); },
        [&] { m_f->form->WerteinZwischenablagealsGrafik1Click(); },
        [&] { m_f->form->GrafikalsDateiabspeichern1Click(); },
        [&] { m_f->form->Satzspiegelexportieren1Click(); },
    };
    bool exportOpened = false;
    // The opener would note a call. The flag has to stay false, because the export must fail on
    // the results before it opens anything.
    m_f->form->exportOpener = [&](const Window::ExportPage &, QWidget *) { exportOpened = true; };
    for (const auto &command : commands)
        run(command);
    QVERIFY(!exportOpened);
    // 'In' is the start text "Innen" without its last three characters, the length of the " mm"
    // that follows a result. The field holds that word again after the keystroke, and no number
    // can be read from it.
    for (const Testing::ShownMessage &m : m_f->dialogs.messages)
        QCOMPARE(m, errorBox(u"'In' ist kein gültiger Gleitkommawert."_s));
    // One error box per command, so none of them failed silently or reported twice.
    QCOMPARE(m_f->dialogs.messages.size(), std::size(commands));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(m_f->form->Edit5->text(), u"Zwischenablage"_s);
    QVERIFY(m_f->dialogs.proposedNames.isEmpty()); // no dialog before the picture exists
}

void TestOutputCommands::fibonacciLineIsCopiedWhole()
{
    m_f->form->ComboBox1->setItemIndex(1);
    m_f->form->ComboBox1Select();
    m_f->type(m_f->form->Seitenbreite, u"100"_s);
    m_f->calculate();
    QTest::mouseClick(m_f->form->Button2, Qt::LeftButton);
    // Part of the line is selected beforehand to show that the command copies the whole text, not
    // the selection, and leaves the cursor at the start with nothing selected.
    m_f->form->Edit6->setSelection(5, 4);
    run([&] { m_f->form->WerteinZwischenablage1Click(); });
    QCOMPARE(QGuiApplication::clipboard()->text(), m_f->form->Edit6->text());
    // 261,80 is the width of 100 multiplied twice by 1.618034, the golden ratio.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(u"Fibonaccireihe: ... 261,80"_s));
    QCOMPARE(m_f->form->Edit6->cursorPosition(), 0);
    QVERIFY(!m_f->form->Edit6->hasSelectedText());
}

void TestOutputCommands::pictureGoesToTheClipboard()
{
    calculateA4(*m_f);
    run([&] { m_f->form->WerteinZwischenablagealsGrafik1Click(); });
    const QImage first = QGuiApplication::clipboard()->image();
    QCOMPARE(first.size(), QSize(371, 595));
    // Drawing the same results again must give the same picture, pixel for pixel.
    run([&] { m_f->form->WerteinZwischenablagealsGrafik1Click(); });
    QCOMPARE(QGuiApplication::clipboard()->image(), first);
}

void TestOutputCommands::savesTheSameSheetAsJpeg()
{
    calculateA4(*m_f);
    // A file of this name already exists, so the test also covers overwriting. No message may
    // appear, and the extension jpg must have been added to the name for this file to be the one
    // replaced.
    const QString existing = m_dir.filePath(u"sheet.jpg"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();

    m_f->dialogs.nextSaveFileName = m_dir.filePath(u"sheet"_s); // typed without extension
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    QVERIFY(m_f->dialogs.messages.isEmpty());
    QCOMPARE(m_f->dialogs.proposedNames, QStringList{u"*.jpg"_s});
    QImageReader reader(existing);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(371, 595));
    // Same picture as on the clipboard, but for the compression.
    run([&] { m_f->form->WerteinZwischenablagealsGrafik1Click(); });
    const QImage clip = QGuiApplication::clipboard()->image();
    // JPEG compression shifts grey values, so the pixels are compared as dark or light and not by
    // value.
    QCOMPARE(qGray(saved.pixel(0, 300)) < 100, qGray(clip.pixel(0, 300)) < 100);
    QVERIFY(qGray(saved.pixel(200, 300)) > 200);

    // A .jpeg extension that was typed must be kept and not get .jpg added to it.
    m_f->dialogs.nextSaveFileName = m_dir.filePath(u"other.jpeg"_s);
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    QCOMPARE(m_f->dialogs.proposedNames.last(), existing); // the last confirmed name
    QVERIFY(QFile::exists(m_dir.filePath(u"other.jpeg"_s)));
}

void TestOutputCommands::cancellingTheSaveDialogWritesNothing()
{
    calculateA4(*m_f);
    // No file name was set for the dialog, which counts as the user cancelling it. The dialog is
    // still recorded once, with nothing written and no error reported.
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    QCOMPARE(m_f->dialogs.proposedNames.size(), 1);
    QVERIFY(m_f->dialogs.messages.isEmpty());
    QVERIFY(m_dir.isEmpty());
}

// Return on the proposed name: the pattern is no file name, and the dialog is asked again.
void TestOutputCommands::theProposedPatternIsNeverWritten()
{
    calculateA4(*m_f);
    const QString workingFolder = QDir::currentPath();
    // The pattern is a relative name, so a file written under it would land in the working folder.
    // Making the temporary folder the working one lets the last check find such a file.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_f->dialogs.nextSaveFileName = u"*.jpg"_s;
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    // Put back before the comparisons, because a failing comparison leaves the function at once.
    QDir::setCurrent(workingFolder);
    // The pattern is the answer to the first dialog; the second one gets no name and so ends the
    // command as cancelled.
    QCOMPARE(m_f->dialogs.proposedNames, QStringList(2, u"*.jpg"_s));
    QVERIFY(m_f->dialogs.messages.isEmpty());
    QVERIFY(m_dir.isEmpty());
}

void TestOutputCommands::unwritableTargetIsReported()
{
    calculateA4(*m_f);
    // A plain file stands where the path needs a folder. Such a target cannot be created even by
    // an account with full rights, for which a write-protected folder would be no obstacle.
    QFile plain(m_dir.filePath(u"plain.txt"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString target = m_dir.filePath(u"plain.txt/sheet.jpg"_s);
    m_f->dialogs.nextSaveFileName = target;
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    QCOMPARE(m_f->dialogs.messages,
             {errorBox(u"Datei "_s + target + u" kann nicht erstellt werden."_s)});
}

// Konstruktion A computes a page of height 0 (all margins 0); no picture has a scale for it.
void TestOutputCommands::zeroHeightPageCannotBeDrawn()
{
    m_f->pick(m_f->form->ComboBox2, 1);
    m_f->enterSides(u"100"_s, u"0"_s);
    m_f->calculate();
    // The calculation itself succeeds with readable results, so the errors that follow come from
    // drawing.
    QCOMPARE(m_f->form->Edit1->text(), u"0,00 mm"_s);
    run([&] { m_f->form->WerteinZwischenablagealsGrafik1Click(); });
    run([&] { m_f->form->GrafikalsDateiabspeichern1Click(); });
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    const Testing::ShownMessage byZero = errorBox(u"Gleitkommadivision durch Null."_s);
    // One division error from each of the three commands.
    QCOMPARE(m_f->dialogs.messages, QList<Testing::ShownMessage>(3, byZero));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    // The picture is drawn before a file name is asked for, so the error comes without a save
    // dialog.
    QVERIFY(m_f->dialogs.proposedNames.isEmpty());
    QVERIFY(!m_preview->isVisible());
}

// The number is the entry to pick in ComboBox2, and the last column is the name under which the
// export must receive that construction.
void TestOutputCommands::exportStartsFromThePageAndConstructionInForce_data()
{
    QTest::addColumn<int>("construction");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("name");

    QTest::addRow("paginor, decimal comma kept") << 0 << u"148,5"_s << u"210"_s << u"paginor"_s;
    QTest::addRow("construction a, height derived") << 1 << u"120"_s << u"180"_s << u"a"_s;
    QTest::addRow("construction b") << 2 << u"170"_s << u"240"_s << u"b"_s;
}

void TestOutputCommands::exportStartsFromThePageAndConstructionInForce()
{
    QFETCH(int, construction);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, name);

    QList<Window::ExportPage> opened;
    // QCOMPARE returns from the lambda alone. With a wrong parent the page is not appended, and
    // the check for one opened page fails as well.
    m_f->form->exportOpener = [&](const Window::ExportPage &page, QWidget *parent) {
        QCOMPARE(parent, m_f->form.get());
        opened.append(page);
    };
    m_f->pick(m_f->form->ComboBox2, construction);
    m_f->enterSides(width, height);
    m_f->calculate();
    QVERIFY(m_f->form->Satzspiegelexportieren1->isEnabled());
    run([&] { m_f->form->Satzspiegelexportieren1Click(); });
    QCOMPARE(opened.size(), 1);
    // The sides travel as the text of the fields and not as numbers, so 148,5 arrives with its
    // decimal comma.
    QCOMPARE(opened[0].width, width);
    QCOMPARE(opened[0].height, m_f->form->Seitenhoehe->text());
    QCOMPARE(opened[0].height, height);
    QCOMPARE(opened[0].construction, name);
    QVERIFY(m_f->dialogs.messages.isEmpty());
}

void TestOutputCommands::previewShowsThePageToScale_data()
{
    QTest::addColumn<int>("proportionRow");
    QTest::addColumn<QSize>("picture");
    // Both pictures are 410 wide, and the heights agree although the pages differ: 410 × 297 / 210
    // = 579.86 for A4 and 410 × 1189 / 841 = 579.65 for A0, both cut to 579.
    QTest::addRow("A4") << 19 << QSize(410, 579);
    QTest::addRow("A0") << 15 << QSize(410, 579);
}

void TestOutputCommands::previewShowsThePageToScale()
{
    QFETCH(int, proportionRow);
    QFETCH(QSize, picture);
    m_f->form->ComboBox1->setItemIndex(proportionRow);
    m_f->form->ComboBox1Select();
    m_f->calculate();
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    TAbbildungsrahmen &preview = *m_preview;
    QVERIFY(preview.isVisible());
    QCOMPARE(preview.pos(), QPoint(0, 0));
    // The label is 20 pixels wider than the picture, 430 against 410, and the extra columns stay
    // white.
    QCOMPARE(preview.Bild->geometry(), QRect(QPoint(20, 20), picture + QSize(20, 0)));
    const QImage shown = preview.Bild->grab().toImage();
    QCOMPARE(shown.size(), picture + QSize(20, 0));
    // Column 409 is the picture's last and holds its frame, while column 415 already lies in the
    // strip.
    QVERIFY(qGray(shown.pixel(picture.width() - 1, 100)) < 100); // page frame
    QVERIFY(qGray(shown.pixel(picture.width() + 5, 100)) > 200); // white strip
    // The wider of picture and legend sets the width; the height is 579 + 90 = 669. The picture
    // ends at 20 + 579 = 599, and the three lines follow from 609 in steps of 20.
    const int width = std::max(picture.width() + 60, preview.Label3->width() + 40);
    QCOMPARE(preview.size(), QSize(width, picture.height() + 90));
    QCOMPARE(preview.Label1->pos(), QPoint(20, 609));
    QCOMPARE(preview.Label2->pos(), QPoint(20, 629));
    QCOMPARE(preview.Label3->pos(), QPoint(20, 649));
    QCOMPARE(preview.Label1->text(),
             u"Seite: %1 mm (Breite) × %2 mm (Höhe) · %3"_s.arg(
                 m_f->form->Seitenbreite->text(), m_f->form->Seitenhoehe->text(),
                 m_f->form->ComboBox1->currentText()));
    QVERIFY(preview.Label3->text().startsWith(u"15.12.26 · 09:30:00 · "_s));
    // Called directly, so the test does not depend on the window system activating the window. The
    // first line starts at 20, so the button stands 30 pixels beyond its end.
    preview.FormActivate();
    QCOMPARE(preview.Drucken->pos(), QPoint(preview.Label1->width() + 50, 604));
}

void TestOutputCommands::longLegendWidensThePreview()
{
    m_f->pick(m_f->form->ComboBox2, 0);
    m_f->enterSides(u"50"_s, u"700"_s); // a narrow picture
    m_f->calculate();
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    TAbbildungsrahmen &preview = *m_preview;
    // Bild includes the white strip of 20, so its width plus 40 equals the picture's width plus 60
    // in previewShowsThePageToScale. This makes sure that the legend really is the wider one;
    // otherwise the next comparison would prove nothing about it.
    QVERIFY(preview.Bild->width() + 40 < preview.Label3->width() + 40);
    QCOMPARE(preview.width(), preview.Label3->width() + 40);
}

// The program puts off building its preview window until the first command that needs it;
// from then on every command finds that same window, until the program's holder goes.
void TestOutputCommands::programsPreviewIsBuiltByTheFirstCommandThatNeedsIt()
{
    // The preview made by init has to go first, or the search below would find it and the command
    // would have no reason to build one.
    m_preview.reset();
    // Searches the application's top-level widgets, so a preview is found whoever owns it.
    const auto previews = [] {
        QList<TAbbildungsrahmen *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = dynamic_cast<TAbbildungsrahmen *>(w))
                found.append(preview);
        return found;
    };
    {
        // The inner block ends this holder's life, and the two checks after it can then see that
        // the window went with it.
        const PreviewWindowOnDemand onDemand;
        QVERIFY(previews().isEmpty());
        calculateA4(*m_f);
        // Calculating alone must not build the window.
        QVERIFY(previews().isEmpty());
        run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
        QCOMPARE(previews().size(), 1);
        TAbbildungsrahmen *preview = previews().first();
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->objectName(), u"Abbildungsrahmen"_s);
        QCOMPARE(Abbildungsrahmen.get(), preview);
        run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
        QCOMPARE(previews(), QList<TAbbildungsrahmen *>{preview});
    }
    QVERIFY(previews().isEmpty());
    QVERIFY(!Abbildungsrahmen);
}

void TestOutputCommands::previewOfUnreadableResultsKeepsTheOldContent()
{
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    const QString shown = m_preview->Label1->text();
    // Changing the row and typing a digit invalidates the A4 results while the preview still shows
    // them.
    m_f->form->ComboBox1->setItemIndex(0);
    m_f->form->ComboBox1Select();
    QTest::keyClicks(m_f->form->Seitenbreite, u"0"_s);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    QCOMPARE(m_f->dialogs.messages, {errorBox(u"'In' ist kein gültiger Gleitkommawert."_s)});
    // The first line still describes the A4 page, so the failed command changed nothing there.
    QCOMPARE(m_preview->Label1->text(), shown);
}

void TestOutputCommands::printsOnePageThatFitsThePaper()
{
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    const QString pdf = m_dir.filePath(u"preview.pdf"_s);
    bool buttonHiddenWhilePrinting = false;
    m_f->dialogs.confirmPrinting = true;
    // Runs after the dialog is confirmed and before the page is printed. The button must be hidden
    // by then, so that it does not appear on paper.
    m_f->dialogs.preparePrinter = [&](QPrinter &printer) {
        buttonHiddenWhilePrinting = m_preview->Drucken->isHidden();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    QTest::mouseClick(m_preview->Drucken, Qt::LeftButton);
    QVERIFY(buttonHiddenWhilePrinting);
    QVERIFY(m_preview->Drucken->isVisible());
    QVERIFY(m_f->dialogs.messages.isEmpty());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.startsWith("%PDF"));
    // The line end belongs to the search text; without it "/Type /Pages", the page tree, would be
    // counted as a page too.
    QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page\r"), 1);

    // The context menu's item prints the same way.
    QFile::remove(pdf);
    // The first file has been removed, so finding one now proves that the menu item printed as
    // well.
    run([&] { m_preview->Drucken1->trigger(); });
    QVERIFY(QFile::exists(pdf));
}

// Printed as vectors at the printer's resolution: the three lines are text, no picture is
// a stretched screen image, and the page picture lands where the stretched image put it.
void TestOutputCommands::printedPreviewIsSharp()
{
    // An empty macro means that the tool is not there, and the test is then skipped instead of
    // failing.
    if (QStringLiteral(PDFTOTEXT).isEmpty() || QStringLiteral(PDFIMAGES).isEmpty() ||
        QStringLiteral(PDFTOPPM).isEmpty())
        QSKIP("poppler's tools are not installed (Debian package poppler-utils)");
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    m_f->dialogs.confirmPrinting = true;
    m_f->dialogs.preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(u"scharf.pdf"_s));
    };
    QTest::mouseClick(m_preview->Drucken, Qt::LeftButton);
    QVERIFY(m_f->dialogs.messages.isEmpty());

    // What pdftotext finds was printed as characters and not as part of an image. simplified()
    // evens out line breaks and runs of spaces, which would otherwise hide a match.
    const QString words =
        poppler(QStringLiteral(PDFTOTEXT), {u"scharf.pdf"_s, u"-"_s}, m_dir).simplified();
    for (const QLabel *line : {m_preview->Label1, m_preview->Label2, m_preview->Label3})
        QVERIFY2(words.contains(line->text()), qPrintable(line->text() + u'\n' + words));
    const QStringList images =
        poppler(QStringLiteral(PDFIMAGES), {u"-list"_s, u"scharf.pdf"_s}, m_dir)
            .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(images.size() >= 2); // the heading and its rule
    // One line per image follows the heading and its rule. Columns 12 and 13, counted from 0, hold
    // the resolution across and down in pixels per inch; a stretched screen image would fall below
    // 300. A page without images passes.
    for (const QString &image : images.mid(2)) {
        const QStringList columns = image.simplified().split(u' ');
        QVERIFY2(columns[12].toInt() >= 300 && columns[13].toInt() >= 300, qPrintable(image));
    }

    // As the window printed before: its picture stretched onto the same page.
    {
        // The painter is declared after the printer and so is destroyed first at the end of the
        // block. The file is complete by the time pdftoppm reads it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(u"gestreckt.pdf"_s));
        // Hidden for the grab, as it is during a real print, so that both pages show the same
        // content.
        m_preview->Drucken->hide();
        const QImage window = m_preview->grab().toImage();
        m_preview->Drucken->show();
        QPainter painter(&printer);
        const QSize printable = printer.pageLayout().paintRectPixels(printer.resolution()).size();
        painter.drawImage(QRect(QPoint(0, 0), Output::printedSize(window.size(), printable)),
                          window);
    }
    QList<QImage> renderings;
    for (const QString &pdf : {u"scharf"_s, u"gestreckt"_s}) {
        // At 72 pixels per inch one pixel is one point, so the tolerance of 1 further down is
        // about 0.35 mm. pdftoppm writes name.pgm into the folder, which is why its standard
        // output is ignored here.
        poppler(QStringLiteral(PDFTOPPM),
                {u"-r"_s, u"72"_s, u"-gray"_s, u"-singlefile"_s, pdf + u".pdf"_s, pdf}, m_dir);
        renderings += QImage(m_dir.filePath(pdf + u".pgm"_s));
        QVERIFY(!renderings.last().isNull());
    }
    // The frame is searched for in the sharp page alone, and both pages are measured around it. If
    // the stretched page had an edge more than three pixels away, inkMiddle would miss it and the
    // comparison would fail.
    const QRect frame = solidFrame(renderings[0]);
    QVERIFY2(frame.width() > 300, qPrintable(u"%1 wide"_s.arg(frame.width())));
    const QList<double> sharp = frameEdges(renderings[0], frame);
    const QList<double> stretched = frameEdges(renderings[1], frame);
    for (qsizetype i = 0; i < sharp.size(); ++i)
        QVERIFY2(std::abs(sharp[i] - stretched[i]) <= 1,
                 qPrintable(
                     u"edge %1: sharp %2, stretched %3"_s.arg(i).arg(sharp[i]).arg(stretched[i])));
}

void TestOutputCommands::printingWithoutAPrinterIsReported()
{
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    m_f->dialogs.confirmPrinting = true;
    // The native format with an empty printer name puts the printer into the state it has on a
    // system without one.
    m_f->dialogs.preparePrinter = [](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QString());
    };
    QTest::mouseClick(m_preview->Drucken, Qt::LeftButton);
    QCOMPARE(m_f->dialogs.messages, {errorBox(u"Zur Zeit ist kein Standarddrucker gewählt."_s)});
    // An error must not leave the button hidden, or the user could not try again with it.
    QVERIFY(m_preview->Drucken->isVisible());
}

// A disk with 1000 bytes left: the error box tells, the old file stays, the button is back.
void TestOutputCommands::failedPrintToFileKeepsTheOldFile()
{
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    const QString pdf = m_dir.filePath(u"preview.pdf"_s);
    const QByteArray oldContent("%PDF-1.4 printed before\n");
    QVERIFY(Testing::writeFile(pdf, oldContent));
    m_f->dialogs.confirmPrinting = true;
    m_f->dialogs.preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    {
        // The limit is confined to this block, so that it no longer applies when the results are
        // checked.
        Testing::FileSizeLimit limit;
        QVERIFY(limit.lower(1000));
        QTest::mouseClick(m_preview->Drucken, Qt::LeftButton);
    }
    QCOMPARE(m_f->dialogs.messages, {errorBox(u"Stream-Schreibfehler."_s)});
    QCOMPARE(Testing::fileContent(pdf), oldContent);
    // The old file is the sole entry, so the failed attempt left no partial or temporary file
    // behind.
    QCOMPARE(Testing::entries(m_dir.path()), QStringList{u"preview.pdf"_s});
    QVERIFY(m_preview->Drucken->isVisible());
}

void TestOutputCommands::cancelledPrintingPrintsNothing()
{
    calculateA4(*m_f);
    run([&] { m_f->form->SeitenlayoutVorschauproportional1Click(); });
    const QString pdf = m_dir.filePath(u"cancelled.pdf"_s);
    // The print dialog has not been told to confirm, so it counts as cancelled. If printing went
    // ahead all the same, it would write to this file, and its absence proves that nothing was
    // printed.
    m_f->dialogs.preparePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    QTest::mouseClick(m_preview->Drucken, Qt::LeftButton);
    QCOMPARE(m_f->dialogs.printDialogs, 1);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(m_preview->Drucken->isVisible());
}

PAGINOR_TEST_MAIN_WIDGETS(TestOutputCommands)
#include "tst_outputcommands.moc"
