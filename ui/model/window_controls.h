#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_list.h"
#include "ui/model/control_rules.h"
#include "ui/model/row_set.h"

namespace quillmark {

// What the user did to a control, as every front end reports it: a click (push button, option
// button, check box, clickable label), a change of its text or of its chosen entry, the focus
// moving into it, a double-click on a list entry, a change of a list's selection; a letter typed in
// a list, and Ctrl+A there (SelectAll); and the keys a window answers wherever the focus is,
// reported for the control that has it: Enter, and F1 (Help); Esc, and a request to close a window
// (its close box, Alt+F4, the system), reported for the window's own name. The window model
// decides what each of them does (Esc on the main window takes the user back from a folder being
// opened); the front end moves, selects and closes nothing by itself.
enum class EventKind { Click, Change, Focus, DoubleClick, Letter, SelectAll, Enter, Escape, Help, Close };

struct ControlEvent {
  EventKind kind;
  FocusCause cause = FocusCause::Moved;  // for Focus only
  KeyPress press = KeyPress::First;      // for Enter and Escape
  char16_t letter = 0;                   // for Letter
};

// Where a window's controls report what the user did: the control's name and the event. True when
// the window model answered it; a key it leaves goes on to the control, which handles it as usual.
using EventReport = std::function<bool(std::string_view control, const ControlEvent& event)>;

// What the mouse pointer says over the program's windows.
enum class Busy {
  No,         // the usual pointer: the program waits for the user
  Working,    // the wait cursor: nothing the user does is taken
  Stoppable,  // the program works, yet the progress window's Stop listens
};

// The picture beside a list entry.
enum class RowIcon { None, OpenFolder, ClosedFolder };

// One entry of a drive or directory list as the window model hands it to the front end.
struct ListRow {
  std::u16string label;
  std::u16string tip;  // a longer description (a folder's whole path); empty for none
  int indent = 0;      // pixels at 96 dots per inch, before the icon and label
  RowIcon icon = RowIcon::None;
  bool operator==(const ListRow&) const = default;
};

// A wait this long is one the user sees: a main window not yet shown is shown for it, and a command
// opens its progress window.
inline constexpr std::chrono::milliseconds kLongWait{500};

// The controls of one window, named by their objectName, as the window model reads and writes
// them. Each front end implements it over its own toolkit; the window model decides what each
// control does and never learns how it is drawn. A name the window does not have, or a control of
// another kind, is ignored (and reads as empty).

class WindowControls {
 public:
  virtual ~WindowControls() = default;

  virtual std::u16string Text(std::string_view control) const = 0;
  virtual void SetText(std::string_view control, std::u16string_view text) = 0;
  virtual bool Checked(std::string_view control) const = 0;
  virtual void SetChecked(std::string_view control, bool checked) = 0;
  virtual void SetEnabled(std::string_view control, bool enabled) = 0;
  virtual void SetFocus(std::string_view control) = 0;
  // Presses a push button as a click does: the button shows it, then reports the click.
  virtual void Press(std::string_view control) = 0;

  // A drive or directory list: its entries, and the one that is current (-1: none).
  virtual void SetRows(std::string_view control, std::vector<ListRow> rows, int current) = 0;
  virtual int CurrentRow(std::string_view control) const = 0;
  // Makes `row` the current row of a list and brings it into view. In a list of one choice that
  // chooses it, as a keyboard move does; in the file list the selection stays as it is.
  virtual void SetCurrentRow(std::string_view control, int row) = 0;
  // The file list: the names it shows, shared with the window model; the selection is dropped.
  virtual void SetNames(std::string_view control, std::shared_ptr<const NameList> names) = 0;
  // The file list's selected rows, read at once; its size is the number of names shown.
  virtual RowSet SelectedRows(std::string_view control) const = 0;
  // Selects exactly `rows` of the file list (a set of its number of rows).
  virtual void SetSelectedRows(std::string_view control, const RowSet& rows) = 0;

  // The pointer over the program's windows, while the window model reads or runs a command.
  virtual void SetBusy(Busy busy) = 0;
  // Shows the About window, or brings it to the front when it is open.
  virtual void OpenAboutWindow() = 0;
  // Shows this window, painted, if the program has not shown it yet; else does nothing.
  virtual void ShowMainWindow() = 0;

  // Keeps the program's windows painted but deaf to the user's input, as while a message box is
  // open (only the progress window, when it is open, takes its Stop), until `finished` returns true;
  // returns at once when it already does. `tick` runs on the window's thread first and then about
  // every `interval`; `finished` is asked after each tick and whenever WakeWait is called. Work
  // that runs meanwhile runs on another thread: this is how the window waits for it.
  virtual void WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                         std::chrono::milliseconds interval) = 0;
  // Makes a WaitModal under way ask `finished` again now, or else runs the ticker soon. Safe to call
  // from any thread, at any time.
  virtual void WakeWait() = 0;
  // Runs `tick` on the window's thread about every `interval`, and soon after each WakeWait, while
  // the window takes input as ever: how the window model follows work that does not hold the
  // user. An empty `tick` stops it; `tick` may stop or replace itself.
  virtual void SetTicker(std::function<void()> tick, std::chrono::milliseconds interval) = 0;

  // The progress window (ProgressLayout), owned by this window and modal to it: opening shows it (or
  // keeps it shown), closing hides it. While it is open its controls are reached through this object
  // by name, like the window's own. Its events (a click of Stop, Enter, Esc, its close box) go to
  // this window's event report like the window's own.
  virtual void OpenProgressWindow() = 0;
  virtual void CloseProgressWindow() = 0;
  // A progress bar's position: `value` of `maximum` (0 to maximum).
  virtual void SetValue(std::string_view control, int value, int maximum) = 0;

  // A line shown in a list's place while the list has no rows, such as how far a reading has come;
  // empty for none. It is not a row: nothing can select it, and SelectedRows does not count it.
  virtual void SetListNote(std::string_view control, std::u16string_view note) = 0;
};

}  // namespace quillmark
