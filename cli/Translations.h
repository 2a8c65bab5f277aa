#pragma once

class QCoreApplication;

namespace Translations {

// Qt's own texts (standard dialogs, the command-line parser) in German, where the
// translations are installed.
void installGerman(QCoreApplication &app);

} // namespace Translations
