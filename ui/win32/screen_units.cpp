#include "ui/win32/screen_units.h"

#include <cmath>

namespace quillmark {

int ScreenDpi() {
  static const int dpi = [] {
    const HDC screen = GetDC(nullptr);
    const int found = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return found > 0 ? found : 96;
  }();
  return dpi;
}

int PixelsOfTwips(int twips) { return MulDiv(twips, ScreenDpi(), 1440); }

RECT PixelsOf(Twips place) {
  const int left = PixelsOfTwips(place.left);
  const int top = PixelsOfTwips(place.top);
  return {left, top, left + PixelsOfTwips(place.width), top + PixelsOfTwips(place.height)};
}

int FontHeight(double points) { return -static_cast<int>(std::lround(points * ScreenDpi() / 72.0)); }

}  // namespace quillmark
