#include "SaveDialog.h"

#include <QFileInfo>

#include "Dialogs.h"

namespace Platform {

std::optional<QString> SaveDialog::execute()
{
    std::optional<QString> chosen;
    // Qt's own dialog keeps itself open on a pattern; any other one is asked again.
    do {
        chosen = dialogs().chooseSaveFileName(*this);
        if (!chosen)
            return std::nullopt;
    } while (isFilePattern(*chosen));
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QLatin1Char('.') + defaultExtension;
    fileName = *chosen;
    return chosen;
}

bool isFilePattern(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace Platform
