/*
 * Installs Qt's German base catalogue if it loads; otherwise the texts stay as they were.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

void installGerman(QCoreApplication &app)
{
    // installTranslator takes no ownership; the application, as parent, deletes it.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace Translations
