#pragma once

// Process-wide facts of the user interface: the application title that names the error
// box and the face the interface settled on at start-up.

#include <QString>

namespace Platform {

QString applicationTitle();
void setApplicationTitle(const QString &title);

// "Verdana", or "Arial" where Verdana cannot be set; empty until start-up chooses.
extern QString UiFontName;

// True when the face is installed (fontconfig would otherwise quietly substitute it).
bool fontFaceAvailable(const QString &family);

} // namespace Platform
