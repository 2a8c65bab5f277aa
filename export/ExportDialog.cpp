/*
 * Lets the user choose an output and its settings, previews the page and saves or copies the
 * result. Changes to the controls lead to showChoices(), which greys out what the output does not
 * take, rewrites the command line, prepares the calculation and draws the preview. The figures and
 * the side-by-side pages are prepared on a worker thread and arrive later in showFiguresOf().
 * save() and copyToClipboard() prepare afresh from the fields instead of keeping an earlier
 * result. The rows stand in the order of settings() and switches(), so that one index serves both.
 */
#include "ExportDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "BackgroundWork.h"
#include "CommandLine.h"
#include "FontFamilyList.h"
#include "Failure.h"
#include "LightPalette.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "SideBySidePages.h"

using namespace Qt::StringLiterals;

namespace Export {

namespace {

constexpr int kFieldWidth = 110;
constexpr QSize kPreviewSize(260, 320);
// The figures' most lines: the type area, the lines, the characters per line and the DIV chosen
// from the font.
constexpr int kMostFigureLines = 4;

// Starts hidden, so it takes no room in the layout until showMessage() gives it a text. Word wrap
// lets a long message grow downwards instead of widening the dialog.
QLabel *messageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    label->setPalette(red);
    label->hide();
    return label;
}

void showMessage(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

ExportDialog::ExportDialog(const Window::ExportPage &page, QWidget *parent)
    : QDialog(parent), m_page(page), m_outputs(offeredOutputs())
{
    setObjectName(u"Satzspiegelexportieren"_s);
    setWindowTitle(u"Satzspiegel exportieren"_s);
    setPalette(Platform::lightPalette());
    setAutoFillBackground(true);
    buildControls();
    // Connected only once everything is built: filling the unit boxes changes their current index,
    // which would otherwise call showChoices() while rows are still missing.
    connectControls();
    outputs->setCurrentRow(0);
    outputs->setFocus();
    // Called outright, so the first state is shown even if setting the row emitted no signal.
    showChoices();
}

void ExportDialog::buildControls()
{
    auto *columns = new QHBoxLayout;

    auto *left = new QVBoxLayout;
    auto *outputsLabel = new QLabel(u"&Ausgabe"_s, this);
    outputs = new QListWidget(this);
    outputs->setObjectName(u"outputs"_s);
    outputs->setAccessibleName(u"Ausgabe"_s);
    for (const Formats::Format *f : std::as_const(m_outputs))
        outputs->addItem(
            u"%1 (.%2)"_s.arg(QString::fromUtf16(f->label), QString::fromUtf16(f->suffix)));
    // Every label whole, without a scroll bar.
    outputs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves room for a vertical scroll bar too, so that one appearing does not cut the labels: a
    // widest label of 150, a frame of 1 and a bar of 16 make 168.
    outputs->setMinimumWidth(outputs->sizeHintForColumn(0) + 2 * outputs->frameWidth() +
                             outputs->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    outputsLabel->setBuddy(outputs);
    message = messageLabel(this);
    message->setObjectName(u"message"_s);
    left->addWidget(outputsLabel);
    left->addWidget(outputs, 1);
    left->addWidget(message);
    columns->addLayout(left);

    auto *grid = new QGridLayout;
    int row = 0;
    for (const CommandLine::Option *s : settings()) {
        // The font's row gets a list of families, and its line edit serves as the row's value, so
        // choices() reads the row like the others. The list has to be editable from its
        // construction, as lineEdit() is null otherwise.
        const QString name = s->termText();
        QComboBox *families =
            settings().indexOf(s) == fontSetting() ? new FontFamilyList(this) : nullptr;
        SettingRow r{new QLabel(name, this), families ? families->lineEdit() : new QLineEdit(this),
                     nullptr, messageLabel(this), families};
        QWidget *field = families ? static_cast<QWidget *>(families) : r.value;
        r.value->setAccessibleName(name);
        field->setAccessibleName(name);
        field->setMinimumWidth(kFieldWidth);
        r.label->setBuddy(field);
        grid->addWidget(r.label, row, 0);
        grid->addWidget(field, row, 1);
        if (const QStringList units = unitsFor(*s); !units.isEmpty()) {
            r.unit = new QComboBox(this);
            r.unit->addItems(units);
            r.unit->setCurrentText(QString::fromUtf16(s->dialogUnit));
            r.unit->setAccessibleName(u"Einheit: "_s + name);
            grid->addWidget(r.unit, row, 2);
        }
        // Each setting takes two grid rows, its fields and below them its message across all three
        // columns: the setting at index 2 stands in rows 4 and 5.
        grid->addWidget(r.message, ++row, 0, 1, 3);
        ++row;
        settingRows.append(r);
    }
    for (const CommandLine::Option *s : switches()) {
        SwitchRow r{new QCheckBox(s->termText(), this), messageLabel(this)};
        grid->addWidget(r.box, row++, 0, 1, 3);
        grid->addWidget(r.message, row++, 0, 1, 3);
        switchRows.append(r);
    }
    // The empty last row takes up spare height, which keeps the fields together at the top.
    grid->setRowStretch(row, 1);
    columns->addLayout(grid);

    preview = new Drawing::PagePreview(this);
    preview->setObjectName(u"preview"_s);
    preview->setAccessibleName(u"Vorschau"_s);
    previewPane = new Drawing::PreviewPane(preview, this);
    previewPane->setMinimumSize(kPreviewSize);
    columns->addWidget(previewPane, 1);
    sideBySide = new SideBySidePages(this);
    sideBySide->setObjectName(u"sideBySide"_s);
    // Needs the switch rows built above, since it borrows the text of the side-by-side box.
    sideBySide->setAccessibleName(switchRows.at(sideBySideSwitch()).box->text());
    sideBySide->hide();
    columns->addWidget(sideBySide, 1);

    // Under settings and preview alike, each figure on a line of its own, as the text has it.
    figures = new QLabel(this);
    figures->setObjectName(u"figures"_s);
    figures->setAccessibleName(u"Kennzahlen"_s);
    figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // They arrive after the settings' preview is asked for: room for the most of them keeps
    // the preview from being resized, and drawn again, when they do.
    figures->setMinimumHeight(figures->fontMetrics().lineSpacing() * kMostFigureLines);
    // A child of the dialog and deleted with it, which waits for work under way; answers not yet
    // delivered are dropped.
    figuresWork = new BackgroundWork(this);

    commandLine = new QLineEdit(this);
    commandLine->setObjectName(u"commandLine"_s);
    commandLine->setReadOnly(true);
    commandLine->setAccessibleName(u"Befehlszeile"_s);
    auto *commandLabel = new QLabel(u"&Befehlszeile"_s, this);
    commandLabel->setBuddy(commandLine);

    saveButton = new QPushButton(u"Speichern …"_s, this);
    saveButton->setDefault(true);
    clipboardButton = new QPushButton(u"In die Zwischenablage"_s, this);
    closeButton = new QPushButton(u"Schließen"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {saveButton, clipboardButton, closeButton})
        buttons->addWidget(b);

    auto *all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addWidget(figures);
    all->addWidget(commandLabel);
    all->addWidget(commandLine);
    all->addLayout(buttons);
}

void ExportDialog::connectControls()
{
    connect(outputs, &QListWidget::currentRowChanged, this, [this] { showChoices(); });
    for (const SettingRow &r : std::as_const(settingRows)) {
        connect(r.value, &QLineEdit::textChanged, this, [this] { showChoices(); });
        if (r.unit)
            connect(r.unit, &QComboBox::currentIndexChanged, this, [this] { showChoices(); });
    }
    for (const SwitchRow &r : std::as_const(switchRows))
        connect(r.box, &QCheckBox::toggled, this, [this] { showChoices(); });
    // A plain callback rather than a signal, called when a page of the comparison is chosen.
    sideBySide->chosen = [this](const Geometry::PageRequest &r) { takeConstruction(r); };
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(clipboardButton, &QPushButton::clicked, this, [this] { copyToClipboard(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

const Formats::Format &ExportDialog::chosenOutput() const
{
    // The current row is -1 while nothing is selected; the first output then counts as chosen. The
    // list of outputs must not be empty.
    return *m_outputs.at(std::max(0, outputs->currentRow()));
}

Choices ExportDialog::choices() const
{
    Choices c;
    c.format = chosenOutput().nameText();
    for (const SettingRow &r : settingRows) {
        c.values.append(r.value->text());
        // A row without a unit box still adds an empty string, so that units and values keep the
        // same indexes.
        c.units.append(r.unit ? r.unit->currentText() : QString());
    }
    for (const SwitchRow &r : switchRows)
        c.flags.append(r.box->isChecked());
    return c;
}

void ExportDialog::clearRefusals()
{
    showMessage(message, {});
    for (const SettingRow &r : std::as_const(settingRows))
        showMessage(r.message, {});
    for (const SwitchRow &r : std::as_const(switchRows))
        showMessage(r.message, {});
}

void ExportDialog::showRefusal(const CommandLine::Refusal &refusal)
{
    // The index counts settings first, then switches: with 8 settings, 3 is the setting row at
    // index 3 and 9 the switch row at index 1. A negative one goes to the message under the
    // outputs.
    const int cause = fieldOf(refusal);
    const qsizetype settingCount = settingRows.size();
    QLabel *where = cause < 0              ? message
                    : cause < settingCount ? settingRows[cause].message
                                           : switchRows[cause - settingCount].message;
    showMessage(where, refusal.message);
    // Both buttons stay disabled until showChoices() next finds the settings valid.
    saveButton->setEnabled(false);
    clipboardButton->setEnabled(false);
    preview->showRefused();
}

// Clears the messages of the last attempt first, so that what stands there afterwards belongs to
// this one. Where the calculation is refused, the refusal is already shown when nothing is
// returned, and callers just stop.
std::optional<CommandLine::PreparedCalculation> ExportDialog::prepared(bool countCharacters)
{
    clearRefusals();
    try {
        return CommandLine::prepareCalculation(argumentsFor(m_page, choices()), countCharacters);
    } catch (...) {
        // Has to be called inside the handler, where the exception is still the current one.
        showRefusal(CommandLine::refusalOfCurrentException());
    }
    return std::nullopt;
}

void ExportDialog::showChoices()
{
    const Formats::Format &format = chosenOutput();
    const Choices c = choices();
    for (qsizetype i = 0; i < settingRows.size(); ++i) {
        const bool taken = takes(format, *settings()[i], c);
        // Rows without units or without a family list hold null there, which the loop skips.
        for (QWidget *w : {static_cast<QWidget *>(settingRows[i].label),
                           static_cast<QWidget *>(settingRows[i].value),
                           static_cast<QWidget *>(settingRows[i].unit),
                           static_cast<QWidget *>(settingRows[i].families)})
            if (w)
                w->setEnabled(taken);
    }
    for (qsizetype i = 0; i < switchRows.size(); ++i)
        switchRows[i].box->setEnabled(takes(format, *switches()[i]));

    // Set before the calculation is prepared, so the command line follows the fields even when
    // they are refused.
    commandLine->setText(commandText(argumentsFor(m_page, c)));
    // Runs on the dialog's own thread at each keystroke, so the characters are not counted here;
    // the figures' work on the other thread provides them.
    const std::optional<CommandLine::PreparedCalculation> p = prepared(false);
    showFigures(c, !p);
    if (!p)
        return;
    saveButton->setEnabled(true);
    // A binary output cannot go to the clipboard as text.
    clipboardButton->setEnabled(!format.has(Formats::Binary));
    // The table stands in the preview until the worker's answer puts the side-by-side pages in its
    // place.
    if (p->everyConstruction) {
        preview->showTable(sideBySideTable(*p));
        return;
    }
    // A format that draws nothing still writes a page no drawing holds. The sheet without the
    // proof's text, which is set off this thread.
    Geometry::DrawingRequest sheet =
        Formats::drawingRequest(format, p->options).value_or(Formats::drawingRequest(p->options));
    sheet.text = false;
    try {
        preview->showPage({p->calculation, p->options, format.has(Formats::ProofText)},
                          Geometry::describePage(p->calculation, sheet));
    } catch (const Geometry::UndrawablePage &) {
        // Only the drawing fails here, not the calculation, so the buttons enabled above stay
        // enabled.
        preview->showNothing();
    }
}

void ExportDialog::showFigures(const Choices &choices, bool refused)
{
    figures->setEnabled(!refused);
    sideBySide->setEnabled(!refused);
    if (refused) {
        // Drops an answer still on its way, which would describe settings no longer in the fields.
        // The old figures stay, greyed out, until valid settings bring new ones.
        figuresWork->cancel();
        return;
    }
    // The page and the choices are captured as copies: the work runs on another thread, where
    // widgets and m_page must not be touched. A newer request supersedes this one, so typing
    // quickly does not bring up figures for each keystroke.
    figuresWork->run([page = m_page, choices] { return preparedAsText(page, choices); },
                     [this, choices](const std::optional<CommandLine::PreparedCalculation> &text) {
                         showFiguresOf(choices, text);
                     });
}

// Runs on the dialog's thread when the worker answers. Without a prepared text the figures are
// emptied and the single preview is shown.
void ExportDialog::showFiguresOf(const Choices &choices,
                                 const std::optional<CommandLine::PreparedCalculation> &text)
{
    const bool everyConstruction = text && text->everyConstruction;
    figures->setText(text && !everyConstruction
                         ? Formats::figureLines(text->calculation, text->options).join(u'\n')
                         : QString());
    // The one that goes first: both at once would widen the dialog for good.
    (everyConstruction ? static_cast<QWidget *>(previewPane) : sideBySide)->hide();
    (everyConstruction ? static_cast<QWidget *>(sideBySide) : previewPane)->show();
    if (!everyConstruction)
        return;
    // The page in force: the DIV typed or chosen from the font, else the window's construction.
    bool typed = false;
    // A typed 9 marks DIV 9. With "calc" or an empty field toInt() fails, and the DIV worked out
    // from the font counts, if there is one; without either, the construction's name decides
    // below.
    const int div = choices.values.value(divSetting()).trimmed().toInt(&typed);
    const std::optional<int> inForce = typed ? std::optional(div) : text->options.divFromFont;
    std::vector<SideBySidePages::Page> pages = SideBySidePages::pagesOf(*text);
    int current = -1;
    for (int i = 0; i < int(pages.size()); ++i) {
        const Geometry::PageRequest &r = pages[std::size_t(i)].request;
        // With a DIV in force only a page of that DIV matches; otherwise only a page without one
        // whose construction has the window's name, upper and lower case alike. If none matches,
        // current stays -1. m_page is read now, not when the work was asked for, so a change to it
        // has to be followed by showChoices(), which supersedes or cancels the earlier request.
        if (inForce ? r.div == inForce
                    : !r.div && Geometry::constructionName(r).compare(m_page.construction,
                                                                      Qt::CaseInsensitive) == 0)
            current = i;
    }
    sideBySide->showPages(std::move(pages), current);
}

// Takes over the page chosen in the comparison. A DIV goes into its field and leaves m_page alone,
// so clearing the field later brings back the earlier construction. A named construction is stored
// in m_page and the DIV cleared, because argumentsFor() ignores the page's construction while a
// DIV is typed.
void ExportDialog::takeConstruction(const Geometry::PageRequest &request)
{
    // The command line takes one construction or one DIV: the comparison ends.
    QLineEdit *div = settingRows[divSetting()].value;
    QCheckBox *all = switchRows[sideBySideSwitch()].box;
    // Both controls would call showChoices() as they change, the first time with the box already
    // unchecked but the old DIV still in its field. Blocked, they leave it to the single call at
    // the end.
    const QSignalBlocker quiet(div), quietSwitch(all);
    all->setChecked(false);
    if (request.div) {
        div->setText(QString::number(*request.div));
    } else {
        m_page.construction = Geometry::constructionName(request);
        div->clear();
    }
    showChoices();
}

void ExportDialog::save()
{
    // Prepared again from the fields, since showChoices() keeps no result and leaves the
    // characters uncounted.
    const std::optional<CommandLine::PreparedCalculation> p = prepared();
    if (!p)
        return;
    const Formats::Format &o = chosenOutput();
    const QString suffix = QString::fromUtf16(o.suffix);
    m_saveDialog.filterName = QString::fromUtf16(o.fileType);
    m_saveDialog.filterPattern = u"*."_s + suffix;
    // In the folder saved in last.
    const QString &last = m_saveDialog.fileName;
    // Keeps the folder with its slash: /tmp/a.pdf has its last slash at 4, so the first 5
    // characters, /tmp/, remain. Without a slash lastIndexOf() gives -1 and the name stands alone.
    m_saveDialog.fileName = last.left(last.lastIndexOf(u'/') + 1) + proposedFileName(m_page, o, *p);
    m_saveDialog.defaultExtension = suffix;
    m_saveDialog.confirmOverwrite = true;
    // Without a file name nothing is written.
    const std::optional<QString> fileName = m_saveDialog.execute();
    if (!fileName)
        return;
    // A failed write leaves the settings as they were: another name may do.
    try {
        CommandLine::writeOutput(CommandLine::writtenOrDrawn(*p), *fileName);
    } catch (...) {
        // Not through showRefusal(), which would disable saving until a setting changes. The next
        // call of prepared() clears the message.
        showMessage(message, CommandLine::refusalOfCurrentException().message);
    }
}

void ExportDialog::copyToClipboard()
{
    const std::optional<CommandLine::PreparedCalculation> p = prepared();
    // The format is checked here as well as through the button's state, so binary data is never
    // turned into text.
    if (!p || p->format->has(Formats::Binary))
        return;
    try {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(CommandLine::written(*p)));
    } catch (...) {
        // Unlike a failed save, this disables both buttons until a control changes, as there is no
        // other name to try.
        showRefusal(CommandLine::refusalOfCurrentException());
    }
}

} // namespace Export
