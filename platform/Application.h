#pragma once

// Process-wide facts of the user interface: the application title that names the error
// box, the face the interface settled on at start-up, and the German standard dialogs.

#include <QString>

class QCoreApplication;

namespace Platform {

QString applicationTitle();
void setApplicationTitle(const QString &title);

// "Verdana", or "Arial" where Verdana cannot be set; empty until start-up chooses.
extern QString UiFontName;

// True when the face is installed (fontconfig would otherwise quietly substitute it).
bool fontFaceAvailable(const QString &family);

// Qt's own texts of standard dialogs in German, where the translations are installed.
void installGermanTranslations(QCoreApplication &app);

} // namespace Platform
