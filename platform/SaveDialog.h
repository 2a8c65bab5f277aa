#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The window's file-save dialog. It keeps its settings and the last confirmed name for the
// life of the program, and proposes that name the next time it opens.
class SaveDialog
{
public:
    QString filterName = QStringLiteral("JPEG *.jpg");
    QString filterPattern = QStringLiteral("*.jpg");
    QString fileName = QStringLiteral("*.jpg");
    QString defaultExtension = QStringLiteral("jpg");
    bool confirmOverwrite = false;

    // The confirmed name, with the default extension added to a name that has none;
    // nothing when cancelled.
    std::optional<QString> execute();
};

// A name with "*" or "?" is a pattern that picks the files the dialog lists, as the
// proposed "*.jpg" does, and never the name of a file to write.
bool isFilePattern(const QString &fileName);

} // namespace Platform
