// The command line's text for a page is the text the window copies for the same page,
// entered there as a person enters it: construction, proportion, the given side typed.

#include <QTest>

#include "Application.h"
#include "CalculationOptions.h"
#include "FormFixture.h"
#include "Messages.h"
#include "TestSupport.h"

using namespace Qt::StringLiterals;

class TestSameAsTheWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textMatchesTheWindowsClipboardText_data();
    void textMatchesTheWindowsClipboardText();
};

void TestSameAsTheWindow::textMatchesTheWindowsClipboardText_data()
{
    QTest::addColumn<int>("construction"); // row of the construction list
    QTest::addColumn<int>("proportion");   // row of the proportion list
    QTest::addColumn<QString>("width");    // as typed; empty where derived or fixed
    QTest::addColumn<QString>("height");
    QTest::addColumn<QStringList>("arguments");

    const auto row = [](const char *name, int construction, int proportion, const QString &width,
                        const QString &height, const QString &arguments) {
        QTest::addRow("%s", name) << construction << proportion << width << height
                                  << arguments.split(u' ', Qt::SkipEmptyParts);
    };
    // Picking a proportion puts the first construction back, so A and B meet only the 2:3
    // their choice puts in force; typing both sides overwrites the derived one.
    row("nine-part, both sides", 0, 0, u"210"_s, u"297"_s, u"--width 210 --height 297"_s);
    row("A, both sides", 1, 2, u"120"_s, u"180"_s, u"--width 120 --height 180 --construction a"_s);
    row("B, decimals", 2, 2, u"123,45"_s, u"185,5"_s,
        u"--width 123,45 --height 185,5 --construction b"_s);
    row("exponent as typed", 0, 0, u"1,7E2"_s, u"24e1"_s, u"--width 1,7E2 --height 24e1"_s);
    row("A, 2:3 from the width", 1, 2, u"120"_s, QString(),
        u"--width 120 --ratio 2:3 --construction a"_s);
    row("B, 2:3 from the height", 2, 2, QString(), u"240"_s,
        u"--height 240 --ratio 2:3 --construction b"_s);
    row("golden section from the width", 0, 1, u"170"_s, QString(),
        u"--width 170 --ratio golden"_s);
    row("square root of 2 from the height", 0, 9, QString(), u"297"_s,
        u"--height 297 --ratio 1:sqrt2"_s);
    row("8:9 from the width", 0, 12, u"150,5"_s, QString(), u"--width 150,5 --ratio 8:9"_s);
    row("named format from the width", 0, 14, u"100"_s, QString(), u"--width 100 --ratio zbr"_s);
    row("Dorisch from the height", 0, 23, QString(), u"240"_s, u"--height 240 --ratio dorisch"_s);
    row("A5", 0, 20, QString(), QString(), u"--page A5"_s);
    row("A7", 0, 22, QString(), QString(), u"--page a7"_s);
}

void TestSameAsTheWindow::textMatchesTheWindowsClipboardText()
{
    QFETCH(int, construction);
    QFETCH(int, proportion);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QStringList, arguments);

    Testing::FormFixture f;
    TFormat &form = *f.form;
    f.pick(form.ComboBox2, construction);
    // The window keeps its proportion list locked; its handlers are what matter here.
    form.ComboBox1->setEnabled(true);
    if (form.ComboBox1->currentIndex() != proportion)
        f.pick(form.ComboBox1, proportion);
    if (!width.isEmpty() && !height.isEmpty()) {
        f.enterSides(width, height);
    } else if (!width.isEmpty()) {
        f.clickRadio(0);
        f.type(form.Seitenbreite, width);
    } else if (!height.isEmpty()) {
        f.clickRadio(1);
        f.type(form.Seitenhoehe, height);
    }
    QCOMPARE(form.ComboBox2->currentIndex(), construction);
    f.dialogs.messages.clear(); // the keystrokes of "1,7E2" pass an unreadable "1,7E"
    f.calculate();
    QVERIFY(f.dialogs.messages.isEmpty());
    Platform::guarded([&] { form.WerteinZwischenablagealsText1Click(); });
    const QString windowText = form.Edit5->text();

    CommandLine::CalculationArguments given;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString value = arguments[i + 1];
        const QString option = arguments[i];
        std::optional<QString> &slot = option == u"--width"_s          ? given.width
                                       : option == u"--height"_s       ? given.height
                                       : option == u"--ratio"_s        ? given.ratio
                                       : option == u"--page"_s         ? given.page
                                       : option == u"--construction"_s ? given.construction
                                                                       : given.format;
        slot = value;
    }
    const QString commandLineText = QString::fromUtf8(CommandLine::calculationOutput(given));
    QCOMPARE(commandLineText, QString(windowText).replace(u'\r', u'\n') + u'\n');
}

PAGINOR_TEST_MAIN_WIDGETS(TestSameAsTheWindow)
#include "tst_sameasthewindow.moc"
