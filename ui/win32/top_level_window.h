#pragma once

#include "ui/model/window_layout.h"
#include "ui/win32/window_background.h"
#include "ui/win32/window_builder.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// What every top-level window of the program shares: its class, registered once under its name,
// a fixed frame (caption, system menu and minimise button, no maximise) around a client area of
// the layout's size where the layout places it, its controls built from the layout, the window
// procedure that hands each message to the object, and the count of open windows (application.h).
//
// It answers what every window answers alike: its background and its controls' colours from the
// layout, the busy cursor while the window model says the program works, a move to a screen of
// other dots per inch, and the focus, handed back on return to the control that had it when the
// window was left (to the layout's first control where none had it). A window handles what is its
// own in Handle and leaves the rest to this class.
class TopLevelWindow {
 public:
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  // Null before Create succeeded and once the window is gone.
  HWND window() const { return window_; }
  // The window's controls.
  const BuiltWindow& built() const { return built_; }

 protected:
  // `layout` must outlive the object.
  explicit TopLevelWindow(const WindowLayout& layout);
  virtual ~TopLevelWindow() = default;

  // Creates the window of class `className` and its controls, where the layout places it; false
  // when it could not be created. A window with an `owner` stays above it and goes with it; it has
  // a close box but no minimise button, as a dialog box has.
  bool Create(const wchar_t* className, HWND owner = nullptr);
  // Moves the window where the layout places it, over `owner` where it stands now.
  void Place(HWND owner) const;

  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The window and its controls were laid out again for other dots per inch.
  virtual void Rescaled() {}
  // The window is gone (its last message); the object may delete itself here.
  virtual void Destroyed() {}

  // Takes the control that has the focus now as the one to hand it back to.
  void KeepFocus();
  // Whether the focus is being handed back, which is no move of the focus by the user.
  bool restoringFocus() const { return restoringFocus_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Activated(bool active);
  void RestoreFocus();

  const WindowLayout& layout_;
  WindowBackground background_;
  BuiltWindow built_;
  HWND window_ = nullptr;
  // The control that had the focus when the window was last left; it gets it back on return.
  HWND savedFocus_ = nullptr;
  bool restoringFocus_ = false;
};

}  // namespace quillmark
