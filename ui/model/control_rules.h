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

}  // namespace quillmark
