#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ui/model/natural_order.h"
#include "ui/model/window_layout.h"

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

// A key a window answers by a rule of its own, whichever control has the focus.
enum class WindowKey {
  Enter,   // Return or the keypad's Enter
  Escape,  // Esc
  Help,    // F1
  Other,
};

// A key press as the window got it: the first press of a key, or one the system repeats while the
// key stays down. A repeat may belong to a press another window took (a message box answered by
// Enter, then closed while the key was held), so no rule acts on one.
enum class KeyPress { First, Repeat };

enum class KeyVerdict {
  PressButton,  // as a click on the button named in the answer
  OpenAbout,
  CloseWindow,
  Pass,  // the control, or nobody, handles the key as usual
};

struct KeyAnswer {
  KeyVerdict verdict = KeyVerdict::Pass;
  std::string_view button = {};  // for PressButton
};

// The keys of every window, from its layout: Enter presses the push button that has the focus, as
// the space bar does, or else the window's default button (no window has one, so Enter elsewhere
// presses nothing); Esc presses the cancel button or closes the window, as the window's layout
// says. F1 opens the About window, the program's help, from the main window. Held keys repeat
// nothing. `focused` is the name of the control that has the focus (empty for none).
inline KeyAnswer WindowKeyRule(const WindowLayout& window, WindowKey key, KeyPress press, std::string_view focused) {
  if (press == KeyPress::Repeat) return {};
  switch (key) {
    case WindowKey::Help:
      return window.name == RenameLayout().name ? KeyAnswer{KeyVerdict::OpenAbout} : KeyAnswer{};
    case WindowKey::Enter: {
      if (const ControlLayout* control = FindControl(window, focused);
          control != nullptr && control->kind == ControlKind::PushButton)
        return {KeyVerdict::PressButton, control->name};
      if (const ControlLayout* button = ButtonOf(window, ButtonRole::Default))
        return {KeyVerdict::PressButton, button->name};
      return {};
    }
    case WindowKey::Escape:
      switch (window.escape) {
        case EscapeKey::Nothing:
          return {};
        case EscapeKey::CloseWindow:
          return {KeyVerdict::CloseWindow};
        case EscapeKey::PressCancelButton:
          if (const ControlLayout* button = ButtonOf(window, ButtonRole::Cancel))
            return {KeyVerdict::PressButton, button->name};
          return {};
      }
      return {};
    case WindowKey::Other:
      return {};
  }
  return {};
}

// A key that moves the current row of a list; the selection stays as it is.
enum class ListKey { Up, Down, PageUp, PageDown, Home, End };

// Where `key` moves the current row of a list of `rows` rows that shows `page` whole rows at once
// (at least 1): a row up or down, a page up or down (the rows shown, less one, so that one row
// stays in sight), or to the first or the last row; never past either end. With no current row
// (-1) the keys count from the first row, and End still goes to the last. -1 for an empty list.
constexpr int RowForKey(ListKey key, int current, int rows, int page) {
  if (rows <= 0) return -1;
  const int from = current < 0 ? 0 : current;
  const int step = page > 1 ? page - 1 : 1;
  int to = from;
  switch (key) {
    case ListKey::Up:
      to = current < 0 ? 0 : from - 1;
      break;
    case ListKey::Down:
      to = current < 0 ? 0 : from + 1;
      break;
    case ListKey::PageUp:
      to = from - step;
      break;
    case ListKey::PageDown:
      to = from + step;
      break;
    case ListKey::Home:
      to = 0;
      break;
    case ListKey::End:
      to = rows - 1;
      break;
  }
  return to < 0 ? 0 : to >= rows ? rows - 1 : to;
}

// A letter typed in a list (ListTyping::JumpToLetter): the next row after `current` whose name
// starts with it, in either case, from the top again after the last row; none when no name does.
// `nameOf(row)` gives a row's name as shown.
template <typename NameOf>
std::optional<std::size_t> RowForLetter(std::size_t rows, int current, char16_t letter, const NameOf& nameOf) {
  const char16_t wanted = FoldForOrder(letter);
  const std::size_t from = current < 0 ? 0 : static_cast<std::size_t>(current) + 1;
  for (std::size_t step = 0; step < rows; ++step) {
    const std::size_t row = (from + step) % rows;
    const auto name = nameOf(row);
    if (!name.empty() && FoldForOrder(name.front()) == wanted) return row;
  }
  return std::nullopt;
}

}  // namespace quillmark
