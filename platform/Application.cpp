#include "Application.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace Platform {

namespace {
QString &title()
{
    static QString t;
    return t;
}
} // namespace

QString UiFontName;

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &t)
{
    title() = t;
}

bool fontFaceAvailable(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

void installGermanTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace Platform
