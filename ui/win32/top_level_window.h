#pragma once

#include "ui/model/window_layout.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// What every top-level window of the program shares: its class, registered once under its name,
// a fixed frame (caption, system menu and minimise button, no maximise) around a client area of
// the layout's size, the window procedure that hands each message to the object, and the count of
// open windows (application.h). A window handles its messages in Handle; whatever it leaves goes
// to the default procedure.
class TopLevelWindow {
 public:
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  // Null before Create succeeded and once the window is gone.
  HWND window() const { return window_; }

 protected:
  TopLevelWindow() = default;
  virtual ~TopLevelWindow() = default;

  // Creates the window of class `className` for `layout`, where the layout places it; false when it
  // could not be created. A window with an `owner` stays above it and goes with it; it has a close
  // box but no minimise button, as a dialog box has.
  bool Create(const wchar_t* className, const WindowLayout& layout, HWND owner = nullptr);
  // Moves the window where `layout` places it, over `owner` where it stands now.
  void Place(const WindowLayout& layout, HWND owner) const;

  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The window is gone (its last message); the object may delete itself here.
  virtual void Destroyed() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

}  // namespace quillmark
