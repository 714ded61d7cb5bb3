#pragma once

#include "ui/win32/jpeg_picture.h"
#include "ui/win32/top_level_window.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// The About window: the product's title and version, a picture, a few lines about the maker and
// the read-only help text. Built from the window model's layout like the main window; it has no
// behaviour of its own beyond what its controls do by themselves. It lives only as long as its
// window: closing the window deletes it.
class AboutQuillmark final : public TopLevelWindow {
 private:
  friend HWND ShowAboutQuillmark();
  AboutQuillmark();
  ~AboutQuillmark() override;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Rescaled() override { FitHelpText(); }
  void Destroyed() override;
  void FitHelpText();

  JpegPicture picture_;
  HFONT helpFont_ = nullptr;  // the help text's
};

// Shows the one About window, modeless and without an owner: creates it in its first state when
// none is open, else brings the open one to the front. Returns its window, or null when it could
// not be created.
HWND ShowAboutQuillmark();

}  // namespace quillmark
