// A few thousand random actions on the whole window, checked after each one. The run is
// bounded in time, prints its seed, and replays with PAGINOR_SOAK_SEED=<seed>;
// PAGINOR_SOAK_SECONDS sets the bound, and PAGINOR_SOAK_VERBOSE=1 names every action on
// standard error as it starts, so the last line before a crash names the culprit.

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "Failure.h"
#include "FileFaults.h"
#include "MillimetreText.h"
#include "RandomUser.h"
#include "TestSupport.h"
#include "TypeArea.h"

#include <cmath>

using namespace Geometry;
using namespace Qt::StringLiterals;
using namespace Testing;

namespace {

// Drives the form and its preview with seeded random actions and checks after each one whether
// what they show, say and write still fits together. The test loop lets RandomUser act, closes
// open popups and asks Watcher for a problem, where an empty string means none. Watcher compares
// the present state with a snapshot from the action before and recomputes the type area from the
// page sides on show. Each check ends by renewing that snapshot, so problemAfter has to run
// exactly once per action. A failure reports the seed, the action's index and the latest actions.
constexpr int kMostActions = 5000;

// A result field that reads as its caption counts as empty. The order is that of Edit1 to Edit4,
// because resultsProblem compares the two lists index by index.
const QStringList kCaptions = {u"Oben"_s, u"Innen"_s, u"Unten"_s, u"Außen"_s};
// What the output commands quote of a caption: its text less the last three characters.
const QStringList kCaptionStubs = {u"O"_s, u"In"_s, u"Un"_s, u"Au"_s};

bool readsAsFinite(const QString &text)
{
    try {
        // Text fails either because parseMillimetre throws or because the value it returns is
        // infinite or not a number; both end as false here.
        return std::isfinite(parseMillimetre(text));
    } catch (const ConversionError &) {
        return false;
    }
}

bool showsNanOrInf(const QString &text)
{
    // The word boundaries keep "Information" from matching as "inf". The infinity sign stands
    // outside the group because it is no word character and needs no boundary. The pattern is
    // static so that it is built once, not for every label after every action.
    static const QRegularExpression word(u"\\b(nan|inf|infinity)\\b|∞"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return word.match(text).hasMatch();
}

QString withUnit(long double value)
{
    // resultsProblem tests for this suffix and chops its three characters before parsing, so the
    // two must change together.
    return millimetreText(value) + u" mm"_s;
}

// The four margins and panel 0 as the window writes them for these sides.
QStringList computedResults(const QString &width, const QString &height, int constructionRow)
{
    const TypeArea t = computeTypeArea(parseMillimetre(width), parseMillimetre(height),
                                       constructionForListRow(constructionRow));
    // Entries 0 to 3 follow Edit1 to Edit4 and entry 4 is the status bar panel; matchesGeometry
    // splits the list at that point.
    return {withUnit(t.oben), withUnit(t.innen), withUnit(t.unten), withUnit(t.aussen),
            u"Satzspiegel: "_s + withUnit(t.satzspiegelbreite) + u" × "_s +
                withUnit(t.satzspiegelhoehe)};
}

bool completeJpeg(const QByteArray &bytes)
{
    // A JPEG opens with the start-of-image marker and closes with the end-of-image marker, so a
    // file cut short fails the second test.
    return bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9");
}

bool completePdf(const QByteArray &bytes)
{
    // The end marker of a PDF may be followed by a line break, hence the trimming.
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

// Watches the window between actions and names the first broken promise.
class Watcher
{
public:
    Watcher(FormFixture &f, TAbbildungsrahmen &preview, const QString &scratch)
        : m_f(f), m_preview(preview), m_scratch(scratch)
    {
        // Read once and never renewed: the plain file must keep this content for the whole run, so
        // it has to be written before the Watcher is built.
        m_plainContent = fileContent(path(kPlainFile));
        remember();
    }

    void remember()
    {
        m_sidesBefore = sides();
        // The count alone is enough, since newMessages takes whatever was appended after it.
        m_messagesBefore = m_f.dialogs.messages.size();
        m_resultsBefore = results();
        m_shownBefore = m_f.shownState();
        for (const QString &name : {kPictureFile, kPrintFile})
            m_filesBefore[name] = fileContent(path(name));
    }

    QString problemAfter(const RandomUser &user)
    {
        // Must be noted before shownTexts runs, which accepts a page side that still reads as
        // typed even when it is no number.
        if (user.typedInto)
            m_typed[user.typedInto] = user.typedInto->text();
        QString problem = shownTexts();
        if (problem.isEmpty() && user.onlyLooked)
            problem = changeShown();
        // Each further check runs only while no problem is known, so the first one found is the
        // one reported.
        if (problem.isEmpty())
            problem = resultsProblem(user);
        if (problem.isEmpty())
            problem = messagesProblem(user);
        if (problem.isEmpty())
            problem = filesProblem(user);
        if (problem.isEmpty() && m_preview.isVisible() && !m_preview.Drucken->isVisible())
            problem = u"the print button stays hidden"_s;
        // Renewed only after all checks, since they compare with the state before the action.
        remember();
        return problem;
    }

    // How far the run went: actions that left results shown, boxes, files written.
    struct
    {
        int results = 0, boxes = 0, saved = 0, printed = 0;
    } tally;

private:
    QString path(const QString &name) const { return m_scratch + u'/' + name; }

    // Moving the focus or looking at a list changes nothing on show.
    QString changeShown() const
    {
        // The index runs over the new list, so shownState has to return equally many texts, in the
        // same order, on each call.
        const QStringList shown = m_f.shownState();
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i] != m_shownBefore[i])
                return u"passing through the construction list changed \"%1\" to \"%2\""_s.arg(
                    m_shownBefore[i].left(80), shown[i].left(80));
        return {};
    }

    QStringList sides() const
    {
        return {m_f.form->Seitenbreite->text(), m_f.form->Seitenhoehe->text()};
    }

    QStringList results() const
    {
        const TFormat &form = *m_f.form;
        return {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()};
    }

    QString shownTexts() const
    {
        // findChildren descends through all levels and also returns hidden widgets, so a bad text
        // is found before it comes into view.
        QList<QWidget *> shown = m_f.form->findChildren<QWidget *>();
        shown += m_preview.findChildren<QWidget *>();
        for (QWidget *widget : shown) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *line = qobject_cast<QLineEdit *>(widget))
                text = line->text();
            else
                continue;
            // The page sides are the exception: the user may type anything, even "nan", and may
            // leave them empty. A text that differs from the last typed one was written by the
            // program and has to parse as a finite number.
            if (widget == m_f.form->Seitenbreite || widget == m_f.form->Seitenhoehe) {
                if (m_typed.value(widget) == text || text.isEmpty())
                    continue; // as the user typed it
                if (!readsAsFinite(text))
                    return widget->objectName() + u" was written as \""_s + text + u'"';
            }
            if (showsNanOrInf(text))
                return widget->objectName() + u" shows \""_s + text.left(80) + u'"';
        }
        return {};
    }

    QString resultsProblem(const RandomUser &user)
    {
        const TFormat &form = *m_f.form;
        const QStringList shown = results();
        const QString panel = form.StatusBar1->panelText(0);
        int numbers = 0;
        for (int i = 0; i < 4; ++i) {
            if (shown[i] == kCaptions[i])
                continue;
            // For "12 mm" the chopped text is "12", which must parse. Anything that is neither the
            // caption nor such a number is reported.
            if (!shown[i].endsWith(u" mm"_s) || !readsAsFinite(shown[i].chopped(3)))
                return u"result field %1 shows \"%2\""_s.arg(i + 1).arg(shown[i]);
            ++numbers;
        }
        // The comparison adds 1 for a full set of results and 0 otherwise, so results left
        // standing over ten actions count ten times.
        tally.results += numbers == 4;
        if (numbers == 0) {
            // With no results on display there is nothing left for an older construction to
            // explain.
            m_stale.reset();
            return panel.isEmpty() ? QString()
                                   : u"panel 0 keeps \""_s + panel + u"\" without results"_s;
        }
        if (numbers < 4)
            return u"results and captions mixed: "_s + shown.join(u" | "_s);

        // A construction switch that a page side stops shows its error and goes no further,
        // so the results of the construction before stay on display.
        const bool switchStopped =
            user.switchedConstruction && shown == m_resultsBefore && newMessages().size() > 0;
        // m_resultsRow still holds the row that last explained the fields. Saving it with their
        // texts lets later actions be checked against that construction for as long as the same
        // results stand.
        if (switchStopped && !(m_stale && m_stale->first == shown))
            m_stale = std::pair(shown, m_resultsRow);

        // The row is looked up from the text on display, not taken from the list's index. Qt
        // ignores case for MatchFixedString unless MatchCaseSensitive is added; with no match the
        // row is -1.
        const int shownRow = form.ComboBox2->findText(
            form.ComboBox2->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (matchesGeometry(shown, panel, shownRow)) {
            m_resultsRow = shownRow;
            m_stale.reset();
            return {};
        }
        // Second chance for results kept by a stopped switch. Both attempts read the page sides as
        // they stand now, so results that no longer fit an edited side are still reported.
        if (m_stale && m_stale->first == shown && matchesGeometry(shown, panel, m_stale->second))
            return {};
        return u"results %1 / \"%2\" differ from the geometry for %3 × %4 and construction %5"_s
            .arg(shown.join(u" | "_s), panel, form.Seitenbreite->text().left(40),
                 form.Seitenhoehe->text().left(40), QString::number(shownRow));
    }

    bool matchesGeometry(const QStringList &shown, const QString &panel, int row) const
    {
        try {
            const QStringList computed =
                computedResults(m_f.form->Seitenbreite->text(), m_f.form->Seitenhoehe->text(), row);
            // An empty panel is accepted beside valid results, but a filled one has to agree with
            // the computed type area.
            return shown == computed.mid(0, 4) && (panel.isEmpty() || panel == computed[4]);
        } catch (const Failure &) {
            // Sides that cannot be computed simply do not explain the results; the caller then
            // reports the mismatch with its details instead of the exception ending the test.
            return false;
        }
    }

    // Stays the same slice throughout one check, because m_messagesBefore moves on only in
    // remember.
    QList<ShownMessage> newMessages() const { return m_f.dialogs.messages.mid(m_messagesBefore); }

    QString messagesProblem(const RandomUser &user)
    {
        // A box quotes a page side as it stood before or after the action's one change.
        QStringList quotable = kCaptionStubs;
        for (const QString &side : m_sidesBefore + sides())
            quotable << quotedExcerpt(side);
        tally.boxes += int(newMessages().size());
        for (const ShownMessage &m : newMessages()) {
            // Tested before the wording, so that an overlong box is reported by its length and not
            // with its whole text.
            if (m.text.size() > 400)
                return u"a box of %1 characters"_s.arg(m.text.size());
            if (!expected(m, user, quotable))
                return u"unexpected box \"%1\": %2"_s.arg(m.title, m.text);
        }
        return {};
    }

    static bool expected(const ShownMessage &m, const RandomUser &user, const QStringList &quotable)
    {
        // The greedy capture runs to the last apostrophe that fits and also crosses line breaks,
        // so a quoted input containing either is still captured whole.
        static const QRegularExpression parseFailure(
            u"^'(.*)' ist kein gültiger Gleitkommawert$"_s,
            QRegularExpression::DotMatchesEverythingOption);
        if (m ==
            informationBox(u"Sie müssen in Seitenbreite und in Seitenhöhe einen Wert eingeben"_s))
            return true;
        if (m.icon == QMessageBox::Information && m.title == u"Information"_s &&
            m.text.startsWith(u"Falsche Eingabe: "_s)) {
            // 17 is the length of "Falsche Eingabe: ", which leaves the text starting at the
            // opening apostrophe, as the pattern demands.
            const auto match = parseFailure.match(m.text.mid(17));
            return match.hasMatch() && quotable.contains(match.captured(1));
        }
        if (m.icon != QMessageBox::Critical || m.title != u"Paginor"_s || !m.text.endsWith(u'.'))
            return false;
        // Error boxes end in a full stop that the messages compared below do not have.
        const QString text = m.text.chopped(1);
        const auto match = parseFailure.match(text);
        if (match.hasMatch())
            return quotable.contains(match.captured(1));
        static const QStringList failures = {
            u"Ungültige Gleitkommaoperation"_s, u"Gleitkommadivision durch Null"_s,
            u"Gleitkommaüberlauf"_s, u"Systemressourcen erschöpft"_s,
            u"Die Seite kann mit diesen Maßen nicht gezeichnet werden"_s};
        if (failures.contains(text))
            return true;
        // This failure and the next are accepted only when the action itself provoked them; the
        // same box after another action is reported.
        if (user.noPrinterChosen && text == u"Zur Zeit ist kein Standarddrucker gewählt"_s)
            return true;
        for (const QString &name : user.uncreatableNames)
            if (text == u"Datei %1 kann nicht erstellt werden"_s.arg(name))
                return true;
        return false;
    }

    QString filesProblem(const RandomUser &user)
    {
        QStringList allowed = {kPlainFile, kPictureFile, kPrintFile};
        for (const QString &name : entries(m_scratch))
            if (!allowed.contains(name))
                return u"a file appeared: "_s + name;
        if (fileContent(path(kPlainFile)) != m_plainContent)
            return kPlainFile + u" changed"_s;
        // Without a new box the action claims success, so the file it wrote must be complete.
        const bool quiet = newMessages().isEmpty();
        for (const QString &name : {kPictureFile, kPrintFile}) {
            const QByteArray now = fileContent(path(name));
            if (name == user.writtenFile && quiet) {
                const bool complete = name == kPictureFile ? completeJpeg(now) : completePdf(now);
                if (!complete)
                    return name + u" is not complete, and nothing was said"_s;
                // The conditional yields the counter itself, so the increment goes straight into
                // tally.
                ++(name == kPictureFile ? tally.saved : tally.printed);
            } else if (now != m_filesBefore[name]) {
                return name + u" changed without being asked for, or despite an error"_s;
            }
        }
        return {};
    }

    FormFixture &m_f;
    TAbbildungsrahmen &m_preview;
    QString m_scratch;
    QByteArray m_plainContent;
    qsizetype m_messagesBefore = 0;
    QStringList m_sidesBefore;
    QStringList m_resultsBefore;
    QStringList m_shownBefore;
    QHash<QString, QByteArray> m_filesBefore;
    QHash<const QWidget *, QString> m_typed; // each page side as the user last left it
    // List row whose construction last matched the results on display; -1 until there has been a
    // match.
    int m_resultsRow = -1;
    // Results the construction shown does not explain, with the construction that does.
    std::optional<std::pair<QStringList, int>> m_stale;
};

quint32 seedToUse()
{
    bool given = false;
    // Any number that fits counts as given, including 0; an unset or unreadable variable leads to
    // a random seed.
    const quint32 seed = qEnvironmentVariable("PAGINOR_SOAK_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

// Leaves nothing open that would take the next action's input.
void closePopups()
{
    // Closing one popup can make the one beneath it active, as with a submenu and its menu, hence
    // the loop.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class TestRandomSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomUse();
};

void TestRandomSoak::randomUse()
{
    const quint32 seed = seedToUse();
    const int seconds = qEnvironmentVariableIntValue("PAGINOR_SOAK_SECONDS");
    // An unset, unreadable or negative setting falls back to 50 seconds, that is 50000 ms; the
    // long long factor keeps the product in 64 bits.
    const qint64 limit = 1000LL * (seconds > 0 ? seconds : 50);
    const bool verbose = qEnvironmentVariableIntValue("PAGINOR_SOAK_VERBOSE") > 0;
    qInfo("seed %u (PAGINOR_SOAK_SEED=%u replays this run)", seed, seed);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(writeFile(scratch.filePath(kPlainFile), "nicht anfassen\n"));
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(scratch.path())); // where a bare name would be written
    // With the clock fixed, whatever depends on the time comes out the same when a seed is
    // replayed.
    Platform::setClockForTesting(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 0)));

    {
        // The inner block destroys the windows before the clock and the working folder are put
        // back. The user and the watcher refer to both windows, so they are declared after them
        // and go first.
        FormFixture f;
        TAbbildungsrahmen preview;
        RandomUser user(f, preview, scratch.path(), seed, verbose);
        Watcher watcher(f, preview, scratch.path());
        QStringList recent;
        QElapsedTimer clock;
        clock.start();
        int done = 0;
        // Whichever bound is reached first ends the run; the time is looked at only between
        // actions, so a slow one can overrun it.
        for (; done < kMostActions && !clock.hasExpired(limit); ++done) {
            const QString action = user.act();
            closePopups();
            recent.append(action);
            if (recent.size() > 12)
                recent.removeFirst();
            const QString problem = watcher.problemAfter(user);
            // A failed QVERIFY inside a helper leaves only that helper, so the test's own state
            // has to be asked as well.
            if (!problem.isEmpty() || QTest::currentTestFailed()) {
                // The numbers go in first and the two free texts together in one call, so that a
                // "%1" inside them is not taken for a placeholder.
                QFAIL(qPrintable(
                    u"seed %1, action %2: %3\nlast actions:\n  %4"_s.arg(seed).arg(done).arg(
                        problem, recent.join(u"\n  "_s))));
            }
        }
        const auto &t = watcher.tally;
        qInfo("%d actions in %lld ms: results shown after %d, %d boxes, %d pictures saved, "
              "%d pages printed",
              done, clock.elapsed(), t.results, t.boxes, t.saved, t.printed);
    }
    Platform::setClockForTesting(std::nullopt);
    QDir::setCurrent(workingFolder);
}

PAGINOR_TEST_MAIN_WIDGETS(TestRandomSoak)
#include "tst_randomsoak.moc"
