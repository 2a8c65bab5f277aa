/*
 * Builds the main window and puts it into its starting state. The constructor runs in a fixed
 * order: controls, their accessible names, menus, tab order, handlers, and last FormCreate, which
 * sets the first rows, fonts, position and the disabled commands. The small helpers before it
 * create, name and place a control in one expression, with the parent as owner. After that the
 * window works through its handlers, which are all tied to member functions in one place, and
 * through its own overrides for context menu, closing and hints.
 */
#include "Seitenproportionen.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include "Application.h"
#include "ComboList.h"
#include "Controls.h"
#include "EditField.h"
#include "Environment.h"
#include "Construction.h"
#include "LightPalette.h"
#include "Margins.h"
#include "Messages.h"
#include "PageProportion.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "ResultSheet.h"
#include "Rounding.h"
#include "SaveDialog.h"

using namespace Platform;

namespace Window {

QIcon paginorIcon()
{
    return iconForEveryRatio(QStringLiteral(":/icon/paginor"));
}

int windowLeftFor(int screenWidth)
{
    // Half the space left over goes to the left, and a tie goes to the even number: 1281 pixels
    // left give 640.5 and so 640, 1283 give 641.5 and so 642. A screen narrower than the window
    // gives a negative position.
    return int(Geometry::roundHalfEven((screenWidth - kOuterWidth) / 2.0L));
}

} // namespace Window

namespace {

// The status bar, 19 high at y 684, ends exactly on the lower edge of 703 and spans the full 626;
// a change here has to move it too.
constexpr QSize kClientSize(626, 703);
constexpr int kItemHeight = 16;

// Returns the pointer with its own type, so a control can be created, named, placed and assigned
// in one expression.
template <typename W> W *place(W *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    return place(new QLabel(text, parent), name, geometry);
}

PictureLabel *picture(QWidget *parent, const char *name, QRect geometry, const QString &resource)
{
    return place(new PictureLabel(resource, parent), name, geometry);
}

EditField *edit(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    EditField *field = place(new EditField(parent), name, geometry);
    // Set while the window is still being built, before connectHandlers, so this first text runs
    // no change handler of the window.
    field->setText(text);
    return field;
}

// The margin's name, which a result field shows as long as it holds no result; resetResultFields
// writes the same label back.
QString captionOf(Geometry::Margin margin)
{
    return QString::fromUtf16(Geometry::marginName(margin).label);
}

// Read-only result fields: no standard border, a soft raised bevel instead.
EditField *resultField(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    EditField *field = edit(parent, name, geometry, text);
    field->setReadOnly(true);
    field->setSoftBevel(true);
    return field;
}

SpeedButton *speedButton(QWidget *parent, const char *name, QRect geometry, const char *glyph)
{
    SpeedButton *button = place(new SpeedButton(parent), name, geometry);
    // One name yields both pictures: "arrow_left" gives ":/glyphs/arrow_left" and
    // ":/glyphs/arrow_left_disabled", so both resources must exist under these names.
    const QString base = QStringLiteral(":/glyphs/%1").arg(QLatin1String(glyph));
    button->setGlyph(base, base + QStringLiteral("_disabled"), QColor(128, 128, 0));
    button->hide();
    return button;
}

void setBold(QWidget *widget)
{
    // Works on a copy of the widget's present font, so face and size stay and only the weight
    // changes.
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Verdana where it is installed, else Arial. Asked once: the answer costs a search through
// the font configuration, and the face chosen at start-up holds for the whole run.
QString interfaceFace()
{
    static const QString face = fontFaceAvailable(QStringLiteral("Verdana"))
                                    ? QStringLiteral("Verdana")
                                    : QStringLiteral("Arial");
    return face;
}

QFont interfaceFont(const QString &family)
{
    QFont font(family);
    // In pixels, not points: the controls have fixed pixel rectangles, and text sized by the
    // screen's resolution could outgrow them.
    font.setPixelSize(13);
    return font;
}

} // namespace

// CustomizeWindowHint switches the default title bar off, so each part wanted is named. Maximising
// is not among them, in keeping with the fixed size.
TFormat::TFormat(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_hint(
          QStringLiteral("Rechte Maustaste: Transfer der Ergebnisse in Zwischenablage oder Datei"))
{
    setObjectName(QStringLiteral("Format"));
    setWindowTitle(
        QStringLiteral("Paginor [Satzspiegelberechnung n. Paginor de Lunvercott und Dravenholt]"));
    setWindowIcon(Window::paginorIcon());
    setFixedSize(kClientSize);
    setPalette(lightPalette()); // white, as every control in it inherits
    setAutoFillBackground(true);
    // The face FormCreate settles on, from the start: no control lays out its text twice.
    setFont(interfaceFont(interfaceFace()));

    // The order matters: the later steps use the pointers set here, and connectHandlers also needs
    // the actions that buildMenus creates.
    buildControls();
    nameControls();
    buildMenus();
    setTabOrder();
    connectHandlers();
    openContextMenuWithShiftF10();
    Seitenbreite->setFocus();

    guarded([this] { FormCreate(); });
}

// Defined here, where SaveDialog is a complete type, as destroying the dialog held by SaveDialog1
// requires.
TFormat::~TFormat() = default;

// All positions are fixed pixels within the parent. Siblings created later lie on top, so the
// captions and fields made after the diagrams cover them wherever they overlap; moving a diagram
// further down would hide them.
void TFormat::buildControls()
{
    Label1 = label(this, "Label1", {328, 40, 113, 16}, QStringLiteral("Seitenhöhe (mm)"));
    Label2 = label(this, "Label2", {196, 40, 119, 16}, QStringLiteral("Seitenbreite (mm)"));
    Image1 = picture(this, "Image1", {Window::kDiagramPosition, QSize(578, 442)},
                     QStringLiteral(":/diagrams/paginor"));
    Image1->readAhead(); // shown with the window
    // This diagram and the next start hidden, because the window opens with the first
    // construction.
    Image2 =
        picture(this, "Image2", {464, 72, 105, 21}, QStringLiteral(":/diagrams/konstruktion_a"));
    Image2->hide();
    Image3 =
        picture(this, "Image3", {352, 68, 105, 21}, QStringLiteral(":/diagrams/konstruktion_b"));
    Image3->hide();
    // The first construction's captions; until the first change of construction the outer
    // one carries a trailing blank.
    const Geometry::DiagramCaptions &captions = Geometry::constructionNames().front().captions;
    Label3 = label(this, "Label3", {136, 448, 127, 16}, QString::fromUtf16(captions.bottom));
    Label4 = label(this, "Label4", {136, 120, 127, 16}, QString::fromUtf16(captions.top));
    Label5 = label(this, "Label5", {56, 268, 27, 16}, QString::fromUtf16(captions.outer) + u' ');
    Label6 = label(this, "Label6", {284, 268, 22, 16}, QString::fromUtf16(captions.inner));
    SpeedButton1 = speedButton(this, "SpeedButton1", {0, 664, 23, 22}, "arrow_left");
    SpeedButton2 = speedButton(this, "SpeedButton2", {600, 664, 27, 22}, "arrow_right");
    Label8 = label(this, "Label8", {136, 268, 106, 16}, QString::fromUtf16(captions.middle));
    // Filled, so that the diagram's lines do not run through the caption.
    Label8->setAutoFillBackground(true);

    Seitenhoehe = edit(this, "Seitenhoehe", {324, 8, 113, 24}, QString());
    Seitenbreite = edit(this, "Seitenbreite", {196, 8, 113, 24}, QString());
    Button1 =
        place(new QPushButton(QStringLiteral("Berechnen"), this), "Button1", {452, 36, 133, 25});
    Panel1 = place(new QWidget(this), "Panel1", {28, 548, 577, 133});
    Panel1->setAutoFillBackground(true);
    // A child of the panel, so its position counts from there: 8, 12 in the panel is 36, 560 in
    // the window.
    Label7 = label(Panel1, "Label7", {8, 12, 561, 109}, QString());
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Edit1 to Edit4 stand for top, inner, bottom and outer. marginField picks a field by the
    // margin's number, so field and margin have to keep matching there.
    Edit1 = resultField(this, "Edit1", {408, 120, 89, 20}, captionOf(Geometry::Margin::Top));
    Edit2 = resultField(this, "Edit2", {316, 265, 89, 20}, captionOf(Geometry::Margin::Inner));
    Edit3 = resultField(this, "Edit3", {408, 448, 89, 20}, captionOf(Geometry::Margin::Bottom));
    Edit4 = resultField(this, "Edit4", {528, 265, 89, 20}, captionOf(Geometry::Margin::Outer));

    StatusBar1 = place(new StatusBar({300}, this), "StatusBar1", {0, 684, 626, 19});
    // Panel 1 keeps the credit text for good; panel 0 is the one clearStatusText empties.
    StatusBar1->setPanelAlignment(1, Qt::AlignRight);
    StatusBar1->setPanelText(1, Output::kCreditText);

    ComboBox1 = place(new ComboList(this), "ComboBox1", {36, 8, 145, 24});
    // The row number is later the key to the proportion, in KindOf, FixedFormatOf and the derived
    // sides. The rows therefore go in unsorted and complete, in the order of the list.
    for (const Geometry::PageProportion &row : Geometry::PageProportionList())
        ComboBox1->addItem(QString::fromUtf16(row.label));
    ComboBox1->setItemHeight(kItemHeight);
    ComboBox1->setMaxVisibleItems(26);
    ComboBox1->showTextWithoutRow(Geometry::LabelOf(Geometry::kFreeProportionRow));

    // The order of the two captions is the meaning of the index: 0 is width given, 1 is height
    // given, as the change handlers of the page sides test it.
    RadioGroup1 = place(
        new RadioGroup({QStringLiteral("Breite gegeben"), QStringLiteral("Höhe gegeben")}, this),
        "RadioGroup1", {36, 32, 145, 61});
    RadioGroup1->hide();

    ComboBox2 = place(new ComboList(this), "ComboBox2", {452, 8, 133, 24});
    // Here too the row number is turned back into a construction later, so the order of the names
    // must be kept.
    for (const Geometry::ConstructionName &c : Geometry::constructionNames())
        ComboBox2->addItem(QString::fromUtf16(c.label));
    ComboBox2->setItemHeight(kItemHeight);
    ComboBox2->showTextWithoutRow(QString::fromUtf16(Geometry::constructionNames().front().label));

    // Never meant to be seen: it carries the result text to the clipboard, which is why it is
    // hidden at once.
    Edit5 = edit(this, "Edit5", {300, 60, 121, 24}, QStringLiteral("Zwischenablage"));
    QFont carrierFont(QStringLiteral("MS Sans Serif"));
    carrierFont.setPixelSize(13);
    Edit5->setFont(carrierFont);
    Edit5->hide();

    Button2 =
        place(new QPushButton(QStringLiteral("Fibonacci +"), this), "Button2", {452, 64, 133, 25});
    Button2->hide();

    Edit6 = edit(this, "Edit6", {24, 664, 577, 24}, QStringLiteral("Edit6"));
    Edit6->setReadOnly(true);
    // Takes the palette's tooltip background as field colour, the same role setDerivedLook gives a
    // page side that is derived.
    QPalette tooltipColours = Edit6->palette();
    tooltipColours.setColor(QPalette::Base, tooltipColours.color(QPalette::ToolTipBase));
    Edit6->setPalette(tooltipColours);
    Edit6->hide();
}

// What a screen reader says for each control. Fields and lists have no text of their own
// that tells what they hold; the diagrams none at all.
void TFormat::nameControls()
{
    // The numbers run crosswise: Label2 stands under the width and Label1 under the height. The
    // buddy lends the field its label as accessible name.
    Label2->setBuddy(Seitenbreite);
    Label1->setBuddy(Seitenhoehe);
    for (const Geometry::MarginName &m : Geometry::marginNames())
        marginField(m.margin)->setAccessibleName(QString::fromUtf16(m.accessibleName));
    ComboBox1->setAccessibleNames(QStringLiteral("Seitenverhältnis"));
    RadioGroup1->setAccessibleName(QStringLiteral("Gegebene Seite"));
    ComboBox2->setAccessibleNames(QStringLiteral("Konstruktion"));
    for (const Geometry::ConstructionName &c : Geometry::constructionNames())
        diagramOf(c.construction)->setAccessibleName(QString::fromUtf16(c.diagram));
    Edit6->setAccessibleName(QStringLiteral("Fibonacci-Reihe"));
    SpeedButton1->setAccessibleName(QStringLiteral("Zum Anfang der Fibonacci-Reihe"));
    SpeedButton2->setAccessibleName(QStringLiteral("Zum Ende der Fibonacci-Reihe"));
}

void TFormat::buildMenus()
{
    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu creates the action and owns it; the pointers kept in the window are for connecting
    // and enabling only.
    const auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    WerteinZwischenablagealsText1 = item(PopupMenu1, "WerteinZwischenablagealsText1",
                                         QStringLiteral("Werte in Zwischenablage als Text"));
    WerteinZwischenablagealsGrafik1 = item(PopupMenu1, "WerteinZwischenablagealsGrafik1",
                                           QStringLiteral("Werte in Zwischenablage als Grafik"));
    GrafikalsDateiabspeichern1 = item(PopupMenu1, "GrafikalsDateiabspeichern1",
                                      QStringLiteral("Werte als Grafikdatei abspeichern"));
    SeitenlayoutVorschauproportional1 =
        item(PopupMenu1, "SeitenlayoutVorschauproportional1",
             QStringLiteral("Seitenlayout Vorschau (proportional)"));
    PopupMenu1->addSeparator();
    Satzspiegelexportieren1 =
        item(PopupMenu1, "Satzspiegelexportieren1", QStringLiteral("Satzspiegel exportieren …"));

    PopupMenu2 = new PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    WerteinZwischenablage1 =
        item(PopupMenu2, "WerteinZwischenablage1", QStringLiteral("Werte in Zwischenablage"));
    SaveDialog1 = std::make_unique<SaveDialog>();
    // Replaces the field's built-in edit menu by PopupMenu2. The signal gives the position within
    // the field, while popup wants screen coordinates, hence the mapping.
    Edit6->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit6, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Edit6->mapToGlobal(at)); });
}

void TFormat::setTabOrder()
{
    const QList<QWidget *> order = {Seitenbreite, Seitenhoehe, Button1,   Edit1,       Edit2,
                                    Edit3,        Edit4,       ComboBox1, RadioGroup1, ComboBox2,
                                    Edit5,        Button2,     Edit6};
    // Each call puts one control behind its predecessor, so the chain is built from the front: 13
    // controls take 12 calls. The qualified name is needed because this member function hides the
    // static one of QWidget.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The lambdas hold a bare this. That lasts long enough because the controls and menus are children
// of the window and go with it.
void TFormat::connectHandlers()
{
    Seitenbreite->setChangeHandler([this] { SeitenbreiteChange(); });
    Seitenhoehe->setChangeHandler([this] { SeitenhoeheChange(); });
    // Both page sides share the one key handler, so Enter starts the calculation from either
    // field.
    for (EditField *side : {Seitenbreite, Seitenhoehe})
        side->setKeyDownHandler(
            [this](int key, Qt::KeyboardModifiers shift) { SeitenhoeheKeyDown(key, shift); });
    onClick(Button1, [this] { Button1Click(); });
    ComboBox1->setSelectHandler([this] { ComboBox1Select(); });
    // ComboBox1Change just calls ComboBox1Select, so both ways a row can be reported lead to the
    // same steps.
    ComboBox1->setChangeHandler([this] { ComboBox1Change(); });
    RadioGroup1->setClickHandler([this] { RadioGroup1Click(); });
    ComboBox2->setChangeHandler([this] { ComboBox2Change(); });
    onClick(Button2, [this] { Button2Click(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    onClick(SpeedButton2, [this] { SpeedButton2Click(); });
    onTriggered(WerteinZwischenablagealsText1, [this] { WerteinZwischenablagealsText1Click(); });
    onTriggered(WerteinZwischenablagealsGrafik1,
                [this] { WerteinZwischenablagealsGrafik1Click(); });
    onTriggered(GrafikalsDateiabspeichern1, [this] { GrafikalsDateiabspeichern1Click(); });
    onTriggered(SeitenlayoutVorschauproportional1,
                [this] { SeitenlayoutVorschauproportional1Click(); });
    onTriggered(Satzspiegelexportieren1, [this] { Satzspiegelexportieren1Click(); });
    onTriggered(WerteinZwischenablage1, [this] { WerteinZwischenablage1Click(); });
}

// Switches the commands that hand results out together. The preview item is not in the list and
// keeps its state.
void TFormat::enableResultItems(bool on)
{
    for (QAction *item : {WerteinZwischenablagealsText1, WerteinZwischenablagealsGrafik1,
                          GrafikalsDateiabspeichern1, Satzspiegelexportieren1})
        item->setEnabled(on);
}

void TFormat::FormCreate()
{
    // The run starts with this row chosen, the list locked and the choice between given width and
    // given height visible.
    ComboBox1->setItemIndex(Geometry::kEightToNineRow);
    ComboBox1->setEnabled(false);
    RadioGroup1->show();
    // Kept beyond the window's own use: the result picture and the preview's page sheet are drawn
    // with this face as well.
    m_uiFontName = interfaceFace();
    setFont(interfaceFont(m_uiFontName));
    for (QWidget *field : {Seitenbreite, Seitenhoehe, Edit1, Edit2, Edit3, Edit4})
        setBold(field);
    // Nothing has been calculated yet, so the result commands, the context menu and the hint
    // pointing to it all start switched off.
    enableResultItems(false);
    PopupMenu1->setAutoPopup(false);
    setShowHint(false);
    move(Window::windowLeftFor(primaryScreenSize().width()), Window::kWindowTop);
    // Has to fit the diagram and captions from buildControls, which also belong to the first
    // construction.
    Label7->setText(QString::fromUtf16(Geometry::constructionNames().front().explanation));
}

void TFormat::contextMenuEvent(QContextMenuEvent *event)
{
    // While the menu is switched off a right click shows nothing, but the event still counts as
    // handled.
    if (PopupMenu1->autoPopup())
        PopupMenu1->popup(event->globalPos());
    event->accept();
}

// The main window's end is the application's end, whatever other window is open.
void TFormat::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only asks the event loop to end; control returns from here normally first.
    QCoreApplication::quit();
}

// The window's one hint shows wherever the pointer rests over it, while hints are on: a
// control without a tip of its own passes the request on to its window.
bool TFormat::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The cast holds because Qt delivers tooltip requests as QHelpEvent. With hints off, a tip
    // still on screen is taken away.
    if (m_showHint)
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_hint, this);
    else
        QToolTip::hideText();
    // Handled in both cases, so the base class does not act on the request as well.
    return true;
}
