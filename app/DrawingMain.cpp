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

} // namespace

extern "C" Q_DECL_EXPORT QByteArray paginorWriteWithGui(const QString &format,
                                                        const Geometry::PageCalculation &c,
                                                        const Formats::FormatOptions &options)
{
    const QtMessageHandler previous = qInstallMessageHandler(keepQtQuiet);
    // No display needed: fonts come from fontconfig, pages are painted in memory.
    char program[] = "paginor", platform[] = "-platform", offscreen[] = "offscreen";
    char *arguments[] = {program, platform, offscreen, nullptr};
    int count = 3;
    QByteArray bytes;
    try {
        QGuiApplication app(count, arguments);
        if (format == u"pdf")
            bytes = Drawing::writePdf(c, options);
    } catch (...) {
        // Nothing leaves the module: no bytes say that the drawing failed.
        bytes.clear();
    }
    qInstallMessageHandler(previous);
    return bytes;
}

static_assert(std::is_same_v<decltype(paginorWriteWithGui), WriteWithGui>);
