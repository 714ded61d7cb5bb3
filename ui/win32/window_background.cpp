/*
 * Fills a window's client area with a brush made once from the layout's given colour, or the
 * system face brush, then draws the layout's picture at the top left; the destructor deletes only
 * the brush it made.
 */
#include "ui/win32/window_background.h"

namespace quillmark {

namespace {

JpegPicture PictureOf(const WindowLayout& layout) {
  return layout.backgroundPicture.empty() ? JpegPicture() : JpegPicture(layout.backgroundPicture);
}

}  // namespace

WindowBackground::WindowBackground(const WindowLayout& layout) : picture_(PictureOf(layout)) {
  if (layout.background.source == Colour::Source::Given) {
    const Rgb rgb = layout.background.rgb;
    brush_ = CreateSolidBrush(RGB(rgb.red, rgb.green, rgb.blue));
  }
}

WindowBackground::~WindowBackground() {
  if (brush_ != nullptr) DeleteObject(brush_);
}

void WindowBackground::Paint(HDC dc, const RECT& client, int dpi) const {
  FillRect(dc, &client, brush_ != nullptr ? brush_ : GetSysColorBrush(COLOR_BTNFACE));
  if (picture_.empty()) return;
  // Scaled from 96 dpi: a 200 by 100 picture at 144 dpi covers 300 by 150 pixels.
  const RECT place{0, 0, MulDiv(picture_.width(), dpi, 96), MulDiv(picture_.height(), dpi, 96)};
  picture_.Draw(dc, place);
}

}  // namespace quillmark
