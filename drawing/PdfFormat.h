#pragma once

// The page's drawing as a one-page vector PDF at true size. Needs a QGuiApplication.

#include <QByteArray>

#include "Format.h"

namespace Drawing {

QByteArray writePdf(const Geometry::PageCalculation &calculation,
                    const Formats::FormatOptions &options);

} // namespace Drawing
