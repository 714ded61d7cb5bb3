/*
 * Converts twips and points to pixels at a given dots per inch. It finds the DPI and outer size of
 * a window, using user32's per-monitor functions where the running system has them and system-wide
 * figures otherwise.
 */
#include "ui/win32/screen_units.h"

#include <cmath>

namespace quillmark {

namespace {

// A function of user32 that older systems lack, looked up once; null where it is missing.
template <typename Function>
Function User32Function(const char* name) {
  // This is null when user32 lacks the function; each caller keeps the result in a static, so the
  // lookup runs once.
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  // Through a plain function pointer, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int ScreenDpi() {
  static const int dpi = [] {
    const HDC screen = GetDC(nullptr);
    const int found = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The figure is read on the first call and then kept; 96 is used only when the device reports
    // no positive value.
    return found > 0 ? found : 96;
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr && window != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

// MulDiv rounds to the nearest pixel: 100 twips at 96 dpi is 6.67, which gives 7.
int PixelsOfTwips(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

RECT PixelsOf(Twips place, int dpi) {
  const int left = PixelsOfTwips(place.left, dpi);
  const int top = PixelsOfTwips(place.top, dpi);
  // Right and bottom come from width and height converted on their own, so the pixel size never
  // depends on the position.
  return {left, top, left + PixelsOfTwips(place.width, dpi), top + PixelsOfTwips(place.height, dpi)};
}

// 9 points at 120 dpi gives 9*120/72 = 15, so the result is -15.
int FontHeight(double points, int dpi) { return -static_cast<int>(std::lround(points * dpi / 72.0)); }

int PixelsOfTwips(int twips) { return PixelsOfTwips(twips, ScreenDpi()); }

RECT PixelsOf(Twips place) { return PixelsOf(place, ScreenDpi()); }

int FontHeight(double points) { return FontHeight(points, ScreenDpi()); }

SIZE WindowSizeFor(RECT client, DWORD style, int dpi) {
  using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  RECT frame = client;
  // Where the per-DPI function is missing or fails, the frame is measured at the system's DPI
  // rather than at `dpi`.
  if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, 0, static_cast<UINT>(dpi))) {
    frame = client;
    AdjustWindowRectEx(&frame, style, FALSE, 0);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace quillmark
