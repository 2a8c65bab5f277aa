/*
 * Keeps the application title in one string local to a function, which setter and getter share by
 * reference.
 */
#include "Application.h"

#include <QFontDatabase>

namespace Platform {

namespace {
QString &title()
{
    static QString t;
    return t;
}
} // namespace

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

} // namespace Platform
