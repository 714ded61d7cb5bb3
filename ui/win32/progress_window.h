#pragma once

#include <functional>
#include <string_view>

#include "ui/model/window_controls.h"
#include "ui/win32/top_level_window.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// The small window a long command shows over the main window (ProgressLayout): what is being
// done, the file in hand, a bar, how many of how many, and Stop. It has no behaviour of its own: a
// click of Stop and its close box are reported to the window that owns it (its keys too, by the
// owner's wait: Win32Controls::WaitModal), whose window model decides what stops the command.
// Closing it only hides it.
class ProgressWindow final : public TopLevelWindow {
 public:
  // Creates the window, hidden, owned by `owner`.
  ProgressWindow(HWND owner, EventReport report);
  ~ProgressWindow() override;

  // Shows the window centred over its owner, active and with the focus on Stop; leaves it as it
  // is when it is already shown.
  void Show();
  void Hide();
  bool shown() const { return window() != nullptr && IsWindowVisible(window()); }

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  HWND owner_;
  EventReport report_;
};

}  // namespace quillmark
