#include "Modules.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// There is no application object to ask for the program's directory.
QString besideTheProgram(const QString &relativePath)
{
    return QFileInfo(u"/proc/self/exe"_s).canonicalPath() + u'/' + relativePath;
}

} // namespace

QFunctionPointer moduleEntry(const QString &relativePath, const char *symbol,
                             QLibrary::LoadHints hints, QString &why)
{
    QLibrary module(besideTheProgram(relativePath));
    module.setLoadHints(hints | QLibrary::PreventUnloadHint);
    const QFunctionPointer entry = module.resolve(symbol);
    if (!entry)
        // Qt tells why a library does not load, but not that a symbol is missing.
        why = module.isLoaded()
                  ? u"%1 fehlt in %2"_s.arg(QLatin1StringView(symbol), module.fileName())
                  : module.errorString();
    return entry;
}

QFunctionPointer drawingModuleEntry(const char *symbol, QString &why)
{
    return moduleEntry(QStringLiteral(PAGINOR_DRAWING_MODULE), symbol,
                       QLibrary::ResolveAllSymbolsHint, why);
}

} // namespace CommandLine
