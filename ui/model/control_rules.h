#pragma once

namespace quillmark {

// Why a control received the input focus, as far as its rules care.
enum class FocusCause {
  Moved,            // by a click, the Tab key or the program
  WindowActivated,  // its window became the active one again and handed the focus back
  PopupClosed,      // a context menu or other popup closed and handed the focus back
};

enum class FocusVerdict { Keep, Empty };

// batxt empties itself whenever the focus moves into it. A window that merely becomes active again
// (back from another program or from the About window), or a closed context menu, hands the focus
// back: that is no move of the focus, and emptying the box then would throw away a typed name.
constexpr FocusVerdict CommonNameOnFocus(FocusCause cause) {
  return cause == FocusCause::Moved ? FocusVerdict::Empty : FocusVerdict::Keep;
}

// A key of the main window that a rule of its own answers, whichever control has the focus.
enum class WindowKey {
  Enter,  // Return or the keypad's Enter
  Help,   // F1
  Other,
};

// What the control with the focus is, as far as the keys care.
enum class FocusedControl { PushButton, Other };

enum class KeyVerdict {
  PressFocusedButton,  // as a click on the button that has the focus
  OpenAbout,
  Pass,  // the control, or nobody, handles the key as usual
};

// Enter presses the push button that has the focus, as the space bar does, and no other: no button
// is the window's default, so Enter elsewhere presses nothing. F1 opens the About window, the
// program's help, which no other key reaches (labels never take the focus).
constexpr KeyVerdict MainWindowKey(WindowKey key, FocusedControl focused) {
  if (key == WindowKey::Help) return KeyVerdict::OpenAbout;
  if (key == WindowKey::Enter && focused == FocusedControl::PushButton) return KeyVerdict::PressFocusedButton;
  return KeyVerdict::Pass;
}

}  // namespace quillmark
