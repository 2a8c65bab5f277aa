// The context menus' commands. Each reads the results back from the fields, builds what
// it hands out from scratch and frees it before returning.

#include "Seitenproportionen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "Application.h"
#include "ComboList.h"
#include "Construction.h"
#include "EditField.h"
#include "JpegExport.h"
#include "Environment.h"
#include "MillimetreText.h"
#include "ResultSheet.h"
#include "SaveDialog.h"
#include "PreviewWindow.h"

using namespace Geometry;
using namespace Output;

namespace {

constexpr int kPreviewStrip = 20;
// Distance of the picture from the client area's left and top edge, and of the three labels from
// the left. The 40 added to widths further down is this margin on both sides, so they change
// together.
constexpr int kPreviewMargin = 20;

} // namespace

// Built anew for each command, so the date and time are those of the call, not of the calculation.
SheetContext TFormat::sheetContext() const
{
    return {Platform::primaryScreenSize(), Platform::screenDotsPerInch(), m_uiFontName,
            Platform::currentDateTime()};
}

ResultFields TFormat::resultFields() const
{
    // Filled by position: width, height, the four margins from Edit1 to Edit4, then the two list
    // texts. Reordering the members of ResultFields means reordering these.
    return {Seitenbreite->text(),
            Seitenhoehe->text(),
            Edit1->text(),
            Edit2->text(),
            Edit3->text(),
            Edit4->text(),
            ComboBox1->currentText(),
            ComboBox2->currentText()};
}

void TFormat::WerteinZwischenablagealsText1Click()
{
    const ResultFields fields = resultFields();
    const Geometry::TypeArea t = ReadResultFields(fields);
    // Edit5 is the hidden carrier to the clipboard: copying takes the selection, so the whole text
    // is selected first. The fields were read before this, so a refusal leaves Edit5 and the
    // clipboard untouched.
    Edit5->setText(BuildResultText(fields, t));
    Edit5->selectAll();
    Edit5->copy();
}

void TFormat::WerteinZwischenablage1Click()
{
    Edit6->selectAll();
    Edit6->copy();
    // Drops the selection made for copying and brings the start of the row back into view.
    Edit6->setCursorPosition(0);
}

void TFormat::WerteinZwischenablagealsGrafik1Click()
{
    const ResultFields fields = resultFields();
    const QImage picture = RenderResultSheet(ReadResultFields(fields), fields, sheetContext());
    QGuiApplication::clipboard()->setImage(picture);
}

void TFormat::GrafikalsDateiabspeichern1Click()
{
    const ResultFields fields = resultFields();
    // Drawn before the dialog opens: the legend's time is the moment of the command.
    const QImage picture = RenderResultSheet(ReadResultFields(fields), fields, sheetContext());
    // A cancelled dialog gives no name, and then nothing is written.
    if (const std::optional<QString> fileName = SaveDialog1->execute())
        writeJpegFile(picture, *fileName);
}

void TFormat::Satzspiegelexportieren1Click()
{
    const ResultFields fields = resultFields();
    // The same refusal as every output command's while the fields hold captions.
    ReadResultFields(fields);
    const Construction construction = constructionForListRow(ComboBox2->itemIndex());
    const Window::ExportPage page{fields.seitenbreite, fields.seitenhoehe,
                                  QString::fromUtf16(nameOf(construction).name)};
    // The opener is optional; without one the command ends here, after the check.
    if (exportOpener)
        exportOpener(page, this);
}

void TFormat::SeitenlayoutVorschauproportional1Click()
{
    const ResultFields fields = resultFields();
    const Geometry::TypeArea t = ReadResultFields(fields);
    const QSize screen = Platform::primaryScreenSize();
    const long double scale = PreviewScale(screen, t.seitenbreite, t.seitenhoehe);
    // The loop below reads entries 0 to 2, so the legend must have at least three lines.
    const QStringList legend = LegendLines(fields, t, Platform::currentDateTime());
    const PageSheet sheet{
        t, fields, scale, m_uiFontName, kPreviewStrip, Platform::screenDotsPerInch()};
    const QSize picture = sheet.size();

    // Reading the reference may build the window at this moment, so it is read once and kept.
    TAbbildungsrahmen *preview = Abbildungsrahmen;
    if (!preview)
        return; // there for the whole run; only a bare test lacks it
    preview->move(0, 0);
    preview->Bild->showSheet(sheet);
    preview->Bild->setGeometry(kPreviewMargin, kPreviewMargin, picture.width(), picture.height());
    QLabel *labels[] = {preview->Label1, preview->Label2, preview->Label3};
    for (QLabel *label : labels)
        label->move(kPreviewMargin, label->y());
    // A picture of 300 by 400 gives a client area of 340 by 490: the upper 20 of the 90 are the
    // margin, the other 70 hold the legend.
    QSize client(preview->Bild->width() + 40, preview->Bild->height() + 90);
    preview->setFixedSize(client);
    for (int i = 0; i < 3; ++i) {
        labels[i]->move(labels[i]->x(), legendLineTop(client.height(), i));
        labels[i]->setText(legend[i]);
        labels[i]->adjustSize();
    }
    if (client.width() < preview->Label3->width() + 40) {
        client.setWidth(preview->Label3->width() + 40);
        preview->setFixedSize(client);
    }
    preview->show();
    preview->raise();
    preview->activateWindow();
}
