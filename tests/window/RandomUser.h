/*
 * Drives the main window and its preview through weighted random actions. act() clears what the
 * previous action allowed, draws one entry from its table and runs it. The action draws its own
 * details, names itself through say() and puts dialog answers in place before it sends the events
 * that may need them. The public fields then tell the caller what the window was allowed to do,
 * and hold until the next act(). All randomness passes through draw(), so adding, removing or
 * reordering a draw changes what an existing seed does from there on.
 */
#pragma once

// A person using the window at random: keystrokes and pastes into the page sides, Enter,
// "Berechnen", the radio items, both lists, Tab through the construction list, the context
// menus with their dialogs answered, and the preview with its print button. Every draw
// comes from one seeded generator, so a seed replays the same actions. Each action names
// itself before it starts and records what the window may answer with: the file it may
// write, the names it may call uncreatable, whether no printer was chosen.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QRandomGenerator>

#include "FormFixture.h"
#include "PreviewWindow.h"

#include <cstdio>
#include <functional>

namespace Testing {

// A scratch folder's names: the plain file is there from the start, the other two may be
// written by the window and by nothing else.
inline const QString kPlainFile = QStringLiteral("datei.txt");
inline const QString kPictureFile = QStringLiteral("bild.jpg");
inline const QString kPrintFile = QStringLiteral("druck.pdf");

// Holds references to the fixture and the preview, so both must outlive it. The calling pattern is
// one act(), then a look at the public fields before the next act() resets them.
class RandomUser
{
public:
    RandomUser(FormFixture &fixture, TAbbildungsrahmen &preview, const QString &scratch,
               quint32 seed, bool verbose)
        : m_f(fixture), m_preview(preview), m_scratch(scratch), m_random(seed), m_verbose(verbose)
    {
    }

    // Takes one action and says which.
    QString act()
    {
        // Each action sets only the fields that concern it, so whatever the last one left must go
        // first; otherwise an old file name or flag would excuse a wrong answer now.
        uncreatableNames.clear();
        writtenFile.clear();
        noPrinterChosen = false;
        switchedConstruction = false;
        onlyLooked = false;
        typedInto = nullptr;
        // The first number is a weight, not a percentage: an entry's chance is its weight divided
        // by the sum, which is computed below, so entries can be added or reweighted freely.
        const std::pair<int, void (RandomUser::*)()> actions[] = {
            {30, &RandomUser::typeKey},
            {10, &RandomUser::typeSide},
            {6, &RandomUser::paste},
            {8, &RandomUser::pressEnter},
            {6, &RandomUser::clickCalculate},
            {5, &RandomUser::clickRadio},
            {5, &RandomUser::pickConstruction},
            {2, &RandomUser::typeConstruction},
            {1, &RandomUser::clickLockedList},
            {3, &RandomUser::passConstructionList},
            {14, &RandomUser::useContextMenu},
            {5, &RandomUser::print},
            {1, &RandomUser::closePreview},
            {1, &RandomUser::useFibonacciControls},
        };
        int total = 0;
        for (const auto &action : actions)
            total += action.first;
        // Walks the table, taking off each weight passed. With 45 drawn, typeKey takes off 30 and
        // leaves 15, typeSide takes off 10 and leaves 5, and 5 is below paste's 6, so paste runs.
        int drawn = draw(total);
        for (const auto &[weight, run] : actions) {
            if (drawn < weight) {
                (this->*run)();
                return m_said;
            }
            drawn -= weight;
        }
        // The draw is below the sum of the weights, so some entry has always matched before the
        // loop ends.
        Q_UNREACHABLE();
    }

    // What the last action allows the window to say and write.
    QStringList uncreatableNames;
    QString writtenFile; // the scratch file a command was asked to write
    bool noPrinterChosen = false;
    bool switchedConstruction = false;
    // Stays false for an action that merely happens to change nothing; only passConstructionList
    // sets it.
    bool onlyLooked = false; // the focus moved, a list was opened and closed: nothing changes
    // Null unless the field was enabled and got the input; pressing Enter in a field does not set
    // it.
    Platform::EditField *typedInto = nullptr; // holds what the user typed or pasted

private:
    // Gives 0 to below - 1, so below must be at least 1.
    int draw(int below) { return int(m_random.bounded(below)); }
    // The list must not be empty, since there would be no index to draw.
    template <typename T> const T &pickOne(const QList<T> &choices)
    {
        return choices[draw(int(choices.size()))];
    }
    QString scratch(const QString &name) const { return m_scratch + u'/' + name; }

    // Before the action runs, so that the last line before a crash names it.
    void say(const QString &action)
    {
        m_said = action;
        if (m_verbose)
            std::fprintf(stderr, "%s\n", qPrintable(action));
    }

    // Draws one of the two fields with even chance and hands back its name for say(), which has to
    // run before the field is touched.
    Platform::EditField *pageSide(QString *name)
    {
        const bool width = draw(2) == 0;
        *name = width ? QStringLiteral("Seitenbreite") : QStringLiteral("Seitenhoehe");
        return width ? m_f.form->Seitenbreite : m_f.form->Seitenhoehe;
    }

    // A disabled field takes no click and no keystroke.
    bool clickInto(Platform::EditField *field, const QString &name)
    {
        // Replaces the announcement already made, so act() reports the disabled field instead of a
        // keystroke that was never sent.
        if (!field->isEnabled()) {
            say(name + QStringLiteral(": disabled"));
            return false;
        }
        // A click would move the caret. Leaving a focused field alone lets successive actions
        // build on each other, such as Home followed by a digit typed at the front.
        if (QApplication::focusWidget() != field)
            QTest::mouseClick(field, Qt::LeftButton);
        return true;
    }

    void typeKey()
    {
        QString name;
        Platform::EditField *field = pageSide(&name);
        static const QString keys = QStringLiteral("0123456789012345678901234,,..+-eE aixnf");
        // 0 to 2 choose an editing key, 3 to 9 a character, so seven in ten type something. The
        // character is drawn in either case, which keeps the number of draws the same for all
        // kinds.
        const int kind = draw(10);
        const QChar key = keys[draw(int(keys.size()))];
        const QString what[] = {QStringLiteral("Backspace"), QStringLiteral("Home"),
                                QStringLiteral("all deleted")};
        say(name + QStringLiteral(": ") +
            (kind < 3 ? what[kind] : QStringLiteral("'%1'").arg(key)));
        if (!clickInto(field, name))
            return;
        typedInto = field;
        switch (kind) {
        case 0:
            return QTest::keyClick(field, Qt::Key_Backspace);
        case 1:
            return QTest::keyClick(field, Qt::Key_Home);
        case 2:
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            return QTest::keyClick(field, Qt::Key_Delete);
        default:
            return QTest::keyClicks(field, QString(key));
        }
    }

    // A whole side typed afresh, key by key; every text on the way reads as a number.
    void typeSide()
    {
        QString name;
        Platform::EditField *field = pageSide(&name);
        // Two times in three a fixed side, otherwise a whole number from 1 to 2000.
        const QString side = draw(3)
                                 ? pickOne<QString>({QStringLiteral("210"), QStringLiteral("297"),
                                                     QStringLiteral("148"), QStringLiteral("120,5"),
                                                     QStringLiteral("0")})
                                 : QString::number(1 + draw(2000));
        say(name + QStringLiteral(": typed %1 afresh").arg(side));
        if (!clickInto(field, name))
            return;
        typedInto = field;
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, side);
    }

    QString pasteText()
    {
        // Cases 0 to 2 come up once in six each; the fixed texts take the remaining half.
        switch (draw(6)) {
        case 0: { // a page of text
            static const QString letters = QStringLiteral("0123456789 ,.-+eExyzäöü\t");
            QString text;
            // From 100 to 9999 characters, mixing digits with signs, letters, blanks and tabs.
            const int length = 100 + draw(9900);
            for (int i = 0; i < length; ++i)
                text += letters[draw(int(letters.size()))];
            return text;
        }
        case 1:
            // One to 400 nines, half the time followed by a decimal part: far longer numbers than
            // the typing actions produce in one go.
            return QString(1 + draw(400), u'9') + (draw(2) ? QStringLiteral(",5") : QString());
        case 2:
            return QGuiApplication::clipboard()->text(); // the result text with its returns
        default:
            // Covers a negative number, zero, a comma without digits, surrounding blanks and
            // exponents of very different size.
            return pickOne<QString>(
                {QStringLiteral("210"), QStringLiteral("297"), QStringLiteral("-150"),
                 QStringLiteral("0"), QStringLiteral(","), QStringLiteral("  100  "),
                 QStringLiteral("1e4931"), QStringLiteral("9e4931"), QStringLiteral("1e4933"),
                 QStringLiteral("1e-4950"), QStringLiteral("0,0001"), QStringLiteral("1E9")});
        }
    }

    void paste()
    {
        QString name;
        Platform::EditField *field = pageSide(&name);
        // Fetched before the field is tried, because the announcement gives its length. The
        // clipboard itself is overwritten only once the field has taken the focus, so a disabled
        // field leaves it as it was.
        const QString text = pasteText();
        const bool replacing = draw(2);
        say(name + QStringLiteral(": pasted %1 characters%2")
                       .arg(text.size())
                       .arg(replacing ? QStringLiteral(" over all") : QString()));
        if (!clickInto(field, name))
            return;
        typedInto = field;
        QGuiApplication::clipboard()->setText(text);
        // Without the selection the text goes in at the caret, joining what the field already
        // holds.
        if (replacing)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    void pressEnter()
    {
        QString name;
        Platform::EditField *field = pageSide(&name);
        // One press in four comes with Shift held.
        const Qt::KeyboardModifiers modifiers = draw(4) ? Qt::NoModifier : Qt::ShiftModifier;
        say(name + QStringLiteral(": Enter"));
        if (clickInto(field, name))
            QTest::keyClick(field, Qt::Key_Return, modifiers);
    }

    void clickCalculate()
    {
        say(QStringLiteral("Berechnen"));
        QTest::mouseClick(m_f.form->Button1, Qt::LeftButton);
    }

    void clickRadio()
    {
        const int item = draw(2);
        say(QStringLiteral("radio item %1").arg(item));
        // The item is drawn and announced even when the group is hidden; then nothing is clicked.
        if (m_f.form->RadioGroup1->isVisible())
            m_f.clickRadio(item);
    }

    void pickConstruction()
    {
        const int row = draw(3);
        say(QStringLiteral("construction row %1 picked").arg(row));
        // Set even if the drawn row is the one already chosen, so it means a switch was attempted,
        // not that the construction differs.
        switchedConstruction = true;
        m_f.pick(m_f.form->ComboBox2, row);
    }

    void typeConstruction()
    {
        // Three full names and two texts that match none of them completely, so typing may also
        // end on an unfinished entry.
        const QString text = pickOne<QString>(
            {QStringLiteral("Paginor"), QStringLiteral("Konstruktion A"),
             QStringLiteral("Konstruktion B"), QStringLiteral("Konstrukt"), QStringLiteral("x")});
        say(QStringLiteral("construction typed: %1").arg(text));
        QLineEdit *line = m_f.form->ComboBox2->lineEdit();
        QTest::mouseClick(line, Qt::LeftButton);
        line->selectAll();
        switchedConstruction = true;
        QTest::keyClicks(line, text);
    }

    // Through the construction list without choosing: Tab into it and on, its list opened
    // and closed by keys on the way or not.
    void passConstructionList()
    {
        // The empty sequence has no keys, so pressKeys does nothing and the list is merely tabbed
        // through. In the other two, the second key goes to whatever has the focus after F4, which
        // lets it reach the open list.
        const QKeySequence looks[] = {QKeySequence(), QKeySequence(Qt::Key_F4, Qt::Key_Escape),
                                      QKeySequence(Qt::Key_F4, Qt::Key_F4)};
        const QKeySequence &look = looks[draw(3)];
        say(QStringLiteral("Tab through the construction list%1")
                .arg(look.isEmpty() ? QString() : QStringLiteral(", keys ") + look.toString()));
        onlyLooked = true;
        QApplication::setActiveWindow(m_f.form.get()); // back from the preview, if it has the focus
        FormFixture::tabInto(m_f.form->ComboBox2);
        FormFixture::pressKeys(look);
        FormFixture::pressKeys(QKeySequence(Qt::Key_Tab));
    }

    void clickLockedList()
    {
        say(QStringLiteral("click on the locked proportion list"));
        QTest::mouseClick(m_f.form->ComboBox1, Qt::LeftButton);
    }

    // Clicked as a person clicks an item: moved onto, pressed and released.
    static void choose(QMenu *menu, QAction *item)
    {
        // The geometry is in the menu's own coordinates, as the mouse calls expect, so the menu
        // must already be laid out and showing.
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        // A click need not close the menu, for instance on a disabled item. Left open, it would
        // take the input of the next action.
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    }

    // Sets the answer for the save dialog together with what the window may do about it. Of eight
    // draws, one cancels, one gives a wildcard name, one an uncreatable name and five a writable
    // one. Cancelling and wildcards allow neither a written file nor a complaint about an
    // uncreatable name.
    QString saveAnswer()
    {
        // 130 umlauts take 260 bytes in UTF-8, 264 with the suffix, which is over the 255-byte
        // limit for a name on common Linux file systems. The other two names fail because a plain
        // file or a missing folder stands where a directory is needed.
        const QString umlauts = QString(130, u'ü') + QStringLiteral(".jpg");
        const QStringList uncreatable = {scratch(kPlainFile + QStringLiteral("/bild.jpg")),
                                         scratch(QStringLiteral("fehlt/bild.jpg")),
                                         scratch(umlauts)};
        switch (draw(8)) {
        case 0:
            m_f.dialogs.nextSaveFileName = std::nullopt;
            return QStringLiteral("cancelled");
        case 1:
            m_f.dialogs.nextSaveFileName = pickOne<QString>(
                {QStringLiteral("*.jpg"), QStringLiteral("?.jpg"), scratch(QStringLiteral("*"))});
            break;
        case 2:
            uncreatableNames = uncreatable;
            m_f.dialogs.nextSaveFileName = pickOne(uncreatable);
            break;
        default:
            // The expected file is the same for both answers: given "bild" without a suffix, the
            // window is still expected to write bild.jpg.
            writtenFile = kPictureFile;
            m_f.dialogs.nextSaveFileName = scratch(draw(2) ? QStringLiteral("bild") : kPictureFile);
            break;
        }
        return *m_f.dialogs.nextSaveFileName;
    }

    void useContextMenu()
    {
        TFormat &form = *m_f.form;
        const QPoint at(10 + draw(600), 100 + draw(440));
        QList<QAction *> items = form.PopupMenu1->actions();
        // A separator cannot be chosen, so it must not take part in the draw.
        items.removeIf([](const QAction *a) { return a->isSeparator(); });
        QAction *item = pickOne(items);
        QString answer;
        // An answer is prepared only if the save command can really run from this menu; otherwise
        // writtenFile would announce a file that no dialog was ever asked for.
        if (item == form.GrafikalsDateiabspeichern1 && item->isEnabled() &&
            form.PopupMenu1->autoPopup())
            answer = QStringLiteral(", answered ") + saveAnswer();
        say(QStringLiteral("right click, menu item %1%2").arg(item->text(), answer));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
        QApplication::sendEvent(&form, &event);
        // The event is handled before sendEvent returns, so the menu's visibility already tells
        // whether the right click opened it.
        if (form.PopupMenu1->isVisible())
            choose(form.PopupMenu1, item);
    }

    // Decides separately whether the dialog is confirmed, five times in six, and which target it
    // gets. The two combine: a cancelled dialog neither allows druck.pdf to be written nor counts
    // as having no printer.
    QString printAnswer()
    {
        m_f.dialogs.confirmPrinting = draw(6) != 0;
        const QStringList uncreatable = {scratch(kPlainFile + QStringLiteral("/druck.pdf")),
                                         scratch(QStringLiteral("fehlt/druck.pdf"))};
        QString target;
        switch (draw(5)) {
        case 0:
            noPrinterChosen = m_f.dialogs.confirmPrinting;
            break;
        case 1:
            target = pickOne(uncreatable);
            uncreatableNames = uncreatable;
            break;
        default:
            target = scratch(kPrintFile);
            writtenFile = m_f.dialogs.confirmPrinting ? kPrintFile : QString();
            break;
        }
        // Captures the target by value, because the function is kept in the fixture and called
        // after this one has returned. An empty target stands for no printer and sets an empty
        // printer name; otherwise the output goes to a PDF file.
        m_f.dialogs.preparePrinter = [target](QPrinter &printer) {
            printer.setOutputFormat(target.isEmpty() ? QPrinter::NativeFormat
                                                     : QPrinter::PdfFormat);
            if (target.isEmpty())
                printer.setPrinterName(QString());
            else
                printer.setOutputFileName(target);
        };
        if (!m_f.dialogs.confirmPrinting)
            return QStringLiteral("cancelled");
        return target.isEmpty() ? QStringLiteral("no printer") : target;
    }

    void print()
    {
        if (!m_preview.isVisible())
            return say(QStringLiteral("no preview to print"));
        const bool button = draw(2);
        // printAnswer() runs while the message is being built, so the dialog's answers are in
        // place before the button or the menu is clicked.
        say(QStringLiteral("preview: %1, answered %2")
                .arg(button ? QStringLiteral("print button") : QStringLiteral("menu Drucken"),
                     printAnswer()));
        if (button)
            return QTest::mouseClick(m_preview.Drucken, Qt::LeftButton);
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_preview.mapToGlobal(at));
        QApplication::sendEvent(&m_preview, &event);
        choose(m_preview.PopupMenu1, m_preview.Drucken1);
    }

    void closePreview()
    {
        say(QStringLiteral("preview closed"));
        // From here print() only reports that there is no preview, until something in the main
        // window shows it again.
        m_preview.close();
    }

    // Shown only with the golden section in force, which the locked list never offers.
    void useFibonacciControls()
    {
        TFormat &form = *m_f.form;
        say(QStringLiteral("Fibonacci controls"));
        if (form.Button2->isVisible())
            QTest::mouseClick(form.Button2, Qt::LeftButton);
        // Tested after the button click, so a field which that click brings up is used in the same
        // action. The signal is emitted directly, in place of a right click, to ask for the
        // field's menu.
        if (form.Edit6->isVisible()) {
            Q_EMIT form.Edit6->customContextMenuRequested(QPoint(5, 5));
            choose(form.PopupMenu2, form.WerteinZwischenablage1);
        }
    }

    FormFixture &m_f;
    TAbbildungsrahmen &m_preview;
    QString m_scratch;
    // Seeded once in the constructor and never reseeded, so an action depends on the draws of
    // those before it and cannot be replayed alone from the seed.
    QRandomGenerator m_random;
    bool m_verbose;
    QString m_said;
};

} // namespace Testing
