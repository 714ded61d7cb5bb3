#pragma once

#include "ui/model/window_layout.h"
#include "ui/win32/jpeg_picture.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// A window's client area as its layout paints it beneath the controls: the layout's colour (the
// platform's face colour where the layout leaves it to the system), and over it the layout's
// picture, if it has one. It paints nothing of any control.
class WindowBackground {
 public:
  explicit WindowBackground(const WindowLayout& layout);
  ~WindowBackground();
  WindowBackground(const WindowBackground&) = delete;
  WindowBackground& operator=(const WindowBackground&) = delete;

  // Fills `client` in `dc`; the picture keeps its size at 96 dots per inch, scaled to `dpi`, at the
  // top left, its right and bottom edges cut off by the client area.
  void Paint(HDC dc, const RECT& client, int dpi) const;

 private:
  HBRUSH brush_ = nullptr;  // null: the platform's face colour
  JpegPicture picture_;
};

}  // namespace quillmark
