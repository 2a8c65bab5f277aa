#include <QApplication>

#include "Application.h"
#include "Seitenproportionen.h"
#include "Vorschau.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Platform::installGermanTranslations(app);
    Platform::setApplicationTitle(QStringLiteral("Paginor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/paginor.png")));

    TFormat format;
    TAbbildungsrahmen preview;
    format.show();
    return app.exec();
}
