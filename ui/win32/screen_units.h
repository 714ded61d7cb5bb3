#pragma once

#include "ui/win32/windows_api.h"

#include "ui/model/window_layout.h"

namespace quillmark {

// The screen's dots per inch. The process declares itself DPI-aware, so this is the real figure
// and every place and font is scaled by it: 15 twips to the pixel at 96 dots per inch.
int ScreenDpi();

int PixelsOfTwips(int twips);
RECT PixelsOf(Twips place);
// A font's cell height for CreateFontW: negative, so that it names the character height.
int FontHeight(double points);

}  // namespace quillmark
