#pragma once

#include <QString>

namespace Window {

// The explanatory text under the diagram, one paragraph per construction.
QString explanationOfNinePart();
QString explanationOfConstructionA();
QString explanationOfConstructionB();

} // namespace Window
