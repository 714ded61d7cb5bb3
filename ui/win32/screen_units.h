#pragma once

#include "ui/win32/windows_api.h"

#include "ui/model/window_layout.h"

namespace quillmark {

// The screen's dots per inch, as the system gives it to a program that declares itself aware of
// them: the figure a window starts with before it knows its own monitor.
int ScreenDpi();

// The dots per inch `window` is drawn at: that of its monitor where the system keeps one per
// monitor (Windows 10 and later), otherwise the screen's.
int WindowDpi(HWND window);

// Twips to pixels at `dpi`: 15 twips to the pixel at 96 dots per inch.
int PixelsOfTwips(int twips, int dpi);
RECT PixelsOf(Twips place, int dpi);
// A font's cell height for CreateFontW at `dpi`: negative, so that it names the character height.
int FontHeight(double points, int dpi);

// The same at the screen's dots per inch.
int PixelsOfTwips(int twips);
RECT PixelsOf(Twips place);
int FontHeight(double points);

// The outer size of a top-level window of `style` whose client area is `client` at `dpi`, its
// borders and title bar as the system draws them at that `dpi`.
SIZE WindowSizeFor(RECT client, DWORD style, int dpi);

}  // namespace quillmark
