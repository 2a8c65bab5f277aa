#include "SaveFileDialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

#include "SaveDialog.h"

namespace Platform {

SaveFileDialog::SaveFileDialog(const SaveDialog &settings, QWidget *parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilter(settings.filterName + QStringLiteral(" (") + settings.filterPattern +
                  QLatin1Char(')'));
    setOption(QFileDialog::HideNameFilterDetails);
    setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    setDefaultSuffix(settings.defaultExtension);
    selectFile(settings.fileName);
}

void SaveFileDialog::accept()
{
    // A platform's native dialog has closed by now and shows no name field of Qt's;
    // SaveDialog::execute() asks again when it answered with a pattern.
    const auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = nameField && nameField->isVisible() ? nameField->text() : QString();
    if (!isFilePattern(typed))
        return QFileDialog::accept();
    // The list only: the file type shown below the name stays as it was chosen.
    if (auto *files = findChild<QFileSystemModel *>())
        files->setNameFilters({QFileInfo(typed).fileName()});
}

} // namespace Platform
