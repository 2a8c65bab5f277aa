#pragma once

// The formats drawn with cairo live in a module of their own, loaded only when a run asks
// for one of them, so that every other calculation stays with Qt Core.

#include <QByteArray>
#include <QString>

#include "Format.h"
#include "PageCalculation.h"

// The format's bytes, written without a display; empty where the format cannot be drawn.
using WriteWithGui = QByteArray(const QString &format, const Geometry::PageCalculation &,
                                const Formats::FormatOptions &);
inline constexpr char kWriteWithGuiSymbol[] = "paginorWriteWithGui";
