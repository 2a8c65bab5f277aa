#include "SaveDialog.h"

#include <QFileInfo>

#include "Dialogs.h"

namespace Platform {

std::optional<QString> SaveDialog::execute()
{
    std::optional<QString> chosen = dialogs().chooseSaveFileName(*this);
    if (!chosen)
        return std::nullopt;
    if (QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QLatin1Char('.') + defaultExtension;
    fileName = *chosen;
    return chosen;
}

} // namespace Platform
