#pragma once

#include <QPalette>

namespace Platform {

// The colours the windows were laid out in: black text on white, the given page side in the
// window colour and the derived one in the light yellow of tooltips, disabled text a grey
// still legible on both. Set on a window, it keeps the window's look whatever palette the
// desktop hands the application, at start and when it changes while the program runs.
QPalette lightPalette();

} // namespace Platform
