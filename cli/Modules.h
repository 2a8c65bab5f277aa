#pragma once

// The modules beside the program, found by the same relative path in the build tree and in
// an installation, and each loaded only when a run first asks for one of its entries.

#include <QLibrary>
#include <QString>

namespace CommandLine {

// A module's entry, or nullptr and why there is none. The module is never unloaded: the
// window's application leaves objects behind whose code is the module's, destroyed only when
// the process ends.
QFunctionPointer moduleEntry(const QString &relativePath, const char *symbol,
                             QLibrary::LoadHints hints, QString &why);
// An entry of the drawing module, bound at once, so that a function missing fails as the
// module loads, not in the middle of a run.
QFunctionPointer drawingModuleEntry(const char *symbol, QString &why);

template <typename Entry>
Entry *entryOf(const QString &relativePath, const char *symbol, QLibrary::LoadHints hints,
               QString &why)
{
    return reinterpret_cast<Entry *>(moduleEntry(relativePath, symbol, hints, why));
}

template <typename Entry> Entry *drawingEntryOf(const char *symbol, QString &why)
{
    return reinterpret_cast<Entry *>(drawingModuleEntry(symbol, why));
}

} // namespace CommandLine
