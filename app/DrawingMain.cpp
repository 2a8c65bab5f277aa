#include <QGuiApplication>

#include <type_traits>

#include "DrawingModule.h"
#include "PdfFormat.h"

namespace {

// Qt's notices (a missing runtime directory, say) are not the user's business on a command
// line that prints a file; what goes wrong is said by the program's own message.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The bytes `write` makes, drawn under an application of the module's own.
QByteArray drawnWithGui(Formats::Writer write, const Geometry::PageCalculation &c,
                        const Formats::FormatOptions &options)
{
    const QtMessageHandler previous = qInstallMessageHandler(keepQtQuiet);
    // No display needed: fonts come from fontconfig, pages are painted in memory.
    char program[] = "paginor", platform[] = "-platform", offscreen[] = "offscreen";
    char *arguments[] = {program, platform, offscreen, nullptr};
    int count = 3;
    QByteArray bytes;
    {
        QGuiApplication app(count, arguments);
        bytes = write(c, options);
    }
    qInstallMessageHandler(previous);
    return bytes;
}

} // namespace

extern "C" Q_DECL_EXPORT QByteArray paginorWritePdf(const Geometry::PageCalculation &c,
                                                    const Formats::FormatOptions &options)
{
    return drawnWithGui(Drawing::writePdf, c, options);
}

static_assert(std::is_same_v<decltype(paginorWritePdf), WriteWithGui>);
