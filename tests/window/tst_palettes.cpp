/*
 * Checks that the program's texts stay readable, and that the given and derived side stay
 * distinguishable, under a light, a dark and a high-contrast desktop palette. Colours are judged
 * from grabbed pixels and not from palette entries, so whatever the style really paints is what
 * counts. Both tests go through the same two passes: windows created under the palette, then
 * windows created under the light one while the palette changes beneath them. The application
 * palette is shared by the whole process, so cleanup() sets it back to light after each data row.
 */
#include <QApplication>
#include <QStyle>
#include <QTest>

#include <cmath>

#include "Application.h"
#include "FormFixture.h"
#include "TestSupport.h"
#include "PreviewWindow.h"

using namespace Qt::StringLiterals;

namespace {

// The desktops imitated by desktopPalette(). HighContrast is its fallback case, so a further value
// would need a branch of its own there.
enum class Desktop { Light, Dark, HighContrast };

QPalette desktopPalette(Desktop desktop)
{
    // Light is the style's own palette. The two others are put together by hand below.
    if (desktop == Desktop::Light)
        return QApplication::style()->standardPalette();
    const bool dark = desktop == Desktop::Dark;
    const QColor back = dark ? QColor(0x35, 0x35, 0x35) : QColor(Qt::black);
    const QColor field = dark ? QColor(0x2a, 0x2a, 0x2a) : QColor(Qt::black);
    const QColor text = dark ? QColor(0xee, 0xee, 0xee) : QColor(Qt::white);
    // The arguments are window text, button, light, dark, mid, text, bright text, base and window.
    // High contrast thus has yellow text in fields but white text elsewhere, all on black.
    QPalette p(text, back, back.lighter(), back.darker(), back, dark ? text : QColor(Qt::yellow),
               Qt::white, field, back);
    // A high-contrast desktop may give tooltips the very colour of fields.
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0x45, 0x45, 0x30) : field);
    p.setColor(QPalette::ToolTipText, text);
    // The constructor gives every colour group the same colours, so greyed text has to be set
    // afterwards, for the disabled group alone.
    const QColor greyed = dark ? QColor(0x80, 0x80, 0x80) : QColor(Qt::green);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, greyed);
    return p;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB channel is
// made linear before weighting: 128 becomes 0.502 and then about 0.216, far less than half.
double luminance(QRgb c)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// Ratio of the lighter to the darker colour, whichever comes first. Equal colours give 1, black on
// white gives 1.05 / 0.05 = 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A control by name: a child of the window, an item of the radio group ("RadioGroup1/0"),
// a panel of the status bar ("StatusBar1/1") or a label of the preview ("Vorschau/Label1").
QWidget *controlAt(TFormat &form, const QString &path)
{
    const QStringList parts = path.split(u'/');
    // The preview is a window of its own and is reached through its global pointer, so it must
    // exist before such a path is looked up.
    if (parts[0] == u"Vorschau")
        return Abbildungsrahmen->findChild<QWidget *>(parts[1]);
    if (parts[0] == u"RadioGroup1")
        return form.RadioGroup1->item(parts[1].toInt());
    if (parts[0] == u"StatusBar1")
        return form.StatusBar1->panel(parts[1].toInt());
    // A name that is not found gives null, which the caller has to check.
    return form.findChild<QWidget *>(parts[0]);
}

// Reads the text for paintedTextContrast(), which puts it back through showText(). Both must know
// the same kinds of widget, and whatever is not a field, list or button has to be a label.
QString shownText(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *list = qobject_cast<QComboBox *>(w))
        return list->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return qobject_cast<QLabel *>(w)->text();
}

// Writes the text as the toolkit shows it, running no handler.
void showText(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(w))
        list->setEditText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else
        qobject_cast<QLabel *>(w)->setText(text);
}

// The strongest contrast between a pixel of the control's text, as painted, and what the
// same pixel shows once the text is gone.
double paintedTextContrast(QWidget *w)
{
    QWidget *window = w->window();
    // The grab is taken from the window, so the control's rectangle is converted to window
    // coordinates.
    const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
    const QImage with = window->grab(area).toImage();
    const QString text = shownText(w);
    // Blanking the text between two grabs isolates its pixels: all that differs is text, and the
    // second picture supplies the background at that very spot. The text is restored afterwards.
    showText(w, QString());
    const QImage without = window->grab(area).toImage();
    showText(w, text);
    // Stays 0 if no pixel changes, so a text that is not painted at all fails the limit as well.
    double strongest = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                strongest = std::max(strongest, contrast(with.pixel(x, y), without.pixel(x, y)));
    return strongest;
}

// With no focus, no text cursor blinks in the grabs.
struct EveryTextShown : Testing::EveryControlShown
{
    EveryTextShown()
    {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
    }
};

} // namespace

// Lets Desktop be used as a column of test data. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Desktop)

class TestPalettes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void everyTextStaysLegible_data();
    void everyTextStaysLegible();
    void givenAndDerivedSidesLookApart_data();
    void givenAndDerivedSidesLookApart();
};

void TestPalettes::cleanup()
{
    QApplication::setPalette(desktopPalette(Desktop::Light));
}

// Calls the given function once per desktop, so that both data functions cover the same three and
// name them alike.
static void addDesktopRows(const std::function<void(const char *, Desktop)> &row)
{
    row("light", Desktop::Light);
    row("dark", Desktop::Dark);
    row("high contrast", Desktop::HighContrast);
}

void TestPalettes::everyTextStaysLegible_data()
{
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<QString>("control");

    // Paths as controlAt() reads them. The 26 controls under three desktops make 78 rows, named
    // like "dark, Button1".
    const QStringList controls = {
        u"Label1"_s,          u"Label2"_s,         u"Label3"_s,    u"Label4"_s,
        u"Label5"_s,          u"Label6"_s,         u"Label8"_s,    u"Label7"_s,
        u"RadioGroup1/0"_s,   u"RadioGroup1/1"_s,  u"Button1"_s,   u"Button2"_s,
        u"Seitenbreite"_s,    u"Seitenhoehe"_s,    u"Edit1"_s,     u"Edit2"_s,
        u"Edit3"_s,           u"Edit4"_s,          u"ComboBox1"_s, u"ComboBox2"_s,
        u"StatusBar1/0"_s,    u"StatusBar1/1"_s,   u"Edit6"_s,     u"Vorschau/Label1"_s,
        u"Vorschau/Label2"_s, u"Vorschau/Label3"_s};
    addDesktopRows([&](const char *name, Desktop desktop) {
        for (const QString &c : controls)
            QTest::addRow("%s, %s", name, qPrintable(c)) << desktop << c;
    });
}

// WCAG AA for normal text: 4.5:1, for the palette the program starts under and for the one
// the desktop switches to while it runs.
void TestPalettes::everyTextStaysLegible()
{
    QFETCH(Desktop, desktop);
    QFETCH(QString, control);

    // Set before any window exists, so that the controls are created under this palette.
    QApplication::setPalette(desktopPalette(desktop));
    {
        // The inner scope destroys these windows before the palette changes, so the second pass
        // starts with new ones.
        EveryTextShown shown;
        QWidget *w = controlAt(*shown.f.form, control);
        // Guards against a misspelt path and against a hidden control, whose text could not be
        // measured.
        QVERIFY(w && w->isVisible());
        const double atStart = paintedTextContrast(w);
        QVERIFY2(atStart >= 4.5, qPrintable(u"at start %1:1"_s.arg(atStart)));
    }
    QApplication::setPalette(desktopPalette(Desktop::Light));
    // Built under the light palette on purpose: colours worked out once at creation would now be
    // out of date after the change in the next line. In the "light" row the palette stays the
    // same.
    EveryTextShown shown;
    QApplication::setPalette(desktopPalette(desktop));
    const double afterChange = paintedTextContrast(controlAt(*shown.f.form, control));
    QVERIFY2(afterChange >= 4.5, qPrintable(u"after the change %1:1"_s.arg(afterChange)));
}

void TestPalettes::givenAndDerivedSidesLookApart_data()
{
    QTest::addColumn<Desktop>("desktop");
    addDesktopRows([](const char *name, Desktop desktop) { QTest::addRow("%s", name) << desktop; });
}

// The painted background of each field, right of its text: the window's white for the given
// width, the tooltip yellow for the derived height.
void TestPalettes::givenAndDerivedSidesLookApart()
{
    QFETCH(Desktop, desktop);

    // Shared by both passes. A failed comparison returns from this lambda only, so the test itself
    // goes on to the next pass.
    const auto checkLooks = [](TFormat &form) {
        const auto background = [](QWidget *field) {
            // Eight pixels in from the right edge, at half height, which is clear of the frame and
            // of the short text.
            return field->grab().toImage().pixel(field->width() - 8, field->height() / 2);
        };
        // The same two colours are expected under all three desktops, although the dark and
        // high-contrast palettes have dark fields and tooltips.
        QCOMPARE(background(form.Seitenbreite), qRgb(255, 255, 255));
        QCOMPARE(background(form.Seitenhoehe), qRgb(255, 255, 225));
    };
    QApplication::setPalette(desktopPalette(desktop));
    {
        EveryTextShown shown;
        checkLooks(*shown.f.form);
    }
    QApplication::setPalette(desktopPalette(Desktop::Light));
    // As in the legibility test, this pair of windows has to take the change while it is open.
    EveryTextShown shown;
    QApplication::setPalette(desktopPalette(desktop));
    checkLooks(*shown.f.form);
}

PAGINOR_TEST_MAIN_WIDGETS(TestPalettes)
#include "tst_palettes.moc"
