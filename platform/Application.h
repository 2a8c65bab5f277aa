#pragma once

// Process-wide facts of the user interface: the application title that names the error
// box, and whether a face is installed.

#include <QString>

namespace Platform {

QString applicationTitle();
void setApplicationTitle(const QString &title);

// True when the face is installed (fontconfig would otherwise quietly substitute it).
bool fontFaceAvailable(const QString &family);

} // namespace Platform
