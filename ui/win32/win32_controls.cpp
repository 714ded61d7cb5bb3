/*
 * Answers a window model's requests, made by control name, on the program's Win32 windows: each
 * request looks the control up, the main window first and then the progress window's controls, and
 * reads or sets it with the matching control messages. The file and folder virtual list views are
 * attached once to the layout's lists. They read each row's text from names_ or folders_, which
 * SetNames and SetRows replace before calling ShowRows; DrawRow, RowHeight and ListNotify answer
 * the owner-draw and notify messages the parent passes on. Typed characters and progress-window
 * keys go out through report_. WaitModal runs a message loop with the program's windows disabled,
 * calling tick every interval until finished says so, and WakeWait sets the wake_ event to end its
 * sleep early.
 */
#include "ui/win32/win32_controls.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "ui/model/shown_name.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/application.h"
#include "ui/win32/progress_window.h"
#include "ui/win32/win32_text.h"

namespace quillmark {

// wake_ is an auto-reset event, created unsignalled: each SetEvent ends one wait and then clears
// itself.
Win32Controls::Win32Controls(const BuiltWindow& built)
    : built_(built), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

Win32Controls::~Win32Controls() {
  // The progress window goes first, while this object, which its report callback captures, is
  // still whole.
  progress_.reset();
  if (wake_ != nullptr) CloseHandle(wake_);
}

const BuiltControl* Win32Controls::Find(std::string_view control) const {
  // When both windows have a control of the same name, the main window's wins.
  if (const BuiltControl* found = built_.ByWindow(built_.Control(control))) return found;
  // The progress window's controls, by the same names, while it exists.
  if (progress_ != nullptr) return progress_->built().ByWindow(progress_->built().Control(control));
  return nullptr;
}

std::u16string Win32Controls::Text(std::string_view control) const {
  const BuiltControl* found = Find(control);
  return found == nullptr ? std::u16string() : WindowText(found->window);
}

void Win32Controls::SetText(std::string_view control, std::u16string_view text) {
  if (const BuiltControl* found = Find(control)) quillmark::SetText(found->window, text);
}

bool Win32Controls::Checked(std::string_view control) const {
  const BuiltControl* found = Find(control);
  return found != nullptr && SendMessageW(found->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Controls::SetChecked(std::string_view control, bool checked) {
  if (const BuiltControl* found = Find(control))
    SendMessageW(found->window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Controls::SetEnabled(std::string_view control, bool enabled) {
  if (const BuiltControl* found = Find(control)) EnableWindow(found->window, enabled ? TRUE : FALSE);
}

void Win32Controls::SetFocus(std::string_view control) {
  if (const BuiltControl* found = Find(control)) ::SetFocus(found->window);
}

void Win32Controls::Press(std::string_view control) {
  if (const BuiltControl* found = Find(control)) SendMessageW(found->window, BM_CLICK, 0, 0);
}

void Win32Controls::SetRows(std::string_view control, std::vector<ListRow> rows, int current) {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return;
  const HWND list = found->window;
  // The drive list is a combo box that holds its own strings, so it is refilled one string at a
  // time; a current of -1 leaves it with no selection.
  if (found->layout->kind == ControlKind::DriveList) {
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const ListRow& row : rows)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row.label).c_str()));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    return;
  }
  // Only the folder list view takes other rows. folders_ is replaced before ShowRows because the
  // view reads each row's label from it as soon as it has the new count.
  if (list != folderRows_.window()) return;
  folders_ = std::move(rows);
  folderRows_.ShowRows(folders_.size());
  // A negative current leaves no row chosen, since ShowRows has already cleared the selection.
  if (current >= 0) folderRows_.Choose(static_cast<std::size_t>(current));
}

int Win32Controls::CurrentRow(std::string_view control) const {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return -1;
  switch (found->layout->kind) {
    case ControlKind::DriveList:
      return static_cast<int>(SendMessageW(found->window, CB_GETCURSEL, 0, 0));
    case ControlKind::DirectoryList:
    case ControlKind::FileList: {
      // Current gives the selected row of a list of one choice and the focused row of a list of
      // many.
      const VirtualListView& rows = found->window == fileRows_.window() ? fileRows_ : folderRows_;
      const std::optional<std::size_t> current = rows.Current();
      return current ? static_cast<int>(*current) : -1;
    }
    default:
      return -1;
  }
}

void Win32Controls::SetCurrentRow(std::string_view control, int row) {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return;
  // MoveFocusTo already ignores rows past the end, so only negative rows are caught here.
  if (row < 0) return;
  if (found->window == fileRows_.window()) fileRows_.MoveFocusTo(static_cast<std::size_t>(row));
  if (found->window == folderRows_.window()) folderRows_.MoveFocusTo(static_cast<std::size_t>(row));
}

void Win32Controls::SetNames(std::string_view control, std::shared_ptr<const NameList> names) {
  const BuiltControl* found = Find(control);
  // A null list or a control other than the file list changes nothing. names_ is replaced before
  // ShowRows for the same reason folders_ is in SetRows.
  if (found == nullptr || names == nullptr || found->window != fileRows_.window()) return;
  names_ = std::move(names);
  fileRows_.ShowRows(names_->size());
}

// Ctrl+A comes as its own character (SUB's neighbour, 1); other characters below the blank are
// keys no list answers.
void Win32Controls::ReportTyped(std::string_view list, char16_t character) const {
  if (!report_) return;
  if (character == 1) {
    report_(list, {.kind = EventKind::SelectAll});
  } else if (character > u' ') {
    report_(list, {.kind = EventKind::Letter, .letter = character});
  }
}

namespace {

// A colour the layout gives is used as its RGB value; otherwise the system colour is read afresh
// at each call.
COLORREF SystemOr(const Colour& colour, int systemColour) {
  return colour.source == Colour::Source::Given ? RGB(colour.rgb.red, colour.rgb.green, colour.rgb.blue)
                                                : GetSysColor(systemColour);
}

}  // namespace

void Win32Controls::AttachLists() {
  // Each view is attached to the first layout control of its kind. A layout without one leaves
  // that view unattached, and its window() stays null.
  for (VirtualListView* rows : {&fileRows_, &folderRows_}) {
    const bool files = rows == &fileRows_;
    const ControlKind kind = files ? ControlKind::FileList : ControlKind::DirectoryList;
    const auto list = std::find_if(built_.layout().controls.begin(), built_.layout().controls.end(),
                                   [kind](const ControlLayout& control) { return control.kind == kind; });
    if (list == built_.layout().controls.end()) continue;
    const std::string_view name = list->name;
    // The typed callback captures a string_view into the layout's name, not a copy. The row-text
    // callback indexes names_ or folders_, and the views ask only for rows below the count that
    // ShowRows took from that same container's size.
    rows->Attach(
        built_.Control(name),
        list->selection == ListSelection::Toggle ? VirtualListView::Choosing::Toggle : VirtualListView::Choosing::One,
        [this, name](char16_t character) { ReportTyped(name, character); },
        [this, files](std::size_t row) { return files ? ShownName((*names_)[row]) : folders_[row].label; });
  }
  // The list view paints what no row covers in its own colour: the layout's, as the rows.
  for (const VirtualListView* rows : {&fileRows_, &folderRows_}) {
    if (const BuiltControl* control = built_.ByWindow(rows->window()))
      SendMessageW(rows->window(), LVM_SETBKCOLOR, 0, SystemOr(control->layout->background, COLOR_WINDOW));
  }
}

void Win32Controls::MeasureListRows() {
  // File rows are the font's height. Folder rows are two pixels taller and never shorter than the
  // folder picture: at 144 dots per inch the picture is MulDiv(16, 144, 96) = 24 pixels, so the
  // rows are at least 24.
  fileRows_.SetRowHeight(0);
  folderRows_.SetRowHeight(2, VirtualListView::PictureRowHeight(folderRows_.window()));
}

std::optional<UINT> Win32Controls::RowHeight(const MEASUREITEMSTRUCT& item) const {
  // Only owner-drawn list views are answered. The match is by control ID, since MEASUREITEMSTRUCT
  // carries no window handle.
  if (item.CtlType != ODT_LISTVIEW) return std::nullopt;
  for (const VirtualListView* rows : {&fileRows_, &folderRows_}) {
    if (rows->window() != nullptr && GetDlgCtrlID(rows->window()) == static_cast<int>(item.CtlID))
      return static_cast<UINT>(rows->rowHeight());
  }
  return std::nullopt;
}

std::optional<LRESULT> Win32Controls::ListNotify(const NMHDR& header) const {
  // Each view answers only notices from its own window, so the file view's empty answer hands the
  // header on to the folder view.
  if (const auto answer = fileRows_.Notify(header)) return answer;
  return folderRows_.Notify(header);
}

void Win32Controls::DrawRow(const DRAWITEMSTRUCT& item, const JpegPicture& openFolder,
                            const JpegPicture& closedFolder) const {
  const BuiltControl* control = built_.ByWindow(item.hwndItem);
  if (control == nullptr) return;
  const COLORREF background = SystemOr(control->layout->background, COLOR_WINDOW);
  const COLORREF text = SystemOr(control->layout->text, COLOR_WINDOWTEXT);
  if (item.hwndItem == fileRows_.window()) {
    fileRows_.Draw(item, background, text);
  } else if (item.hwndItem == folderRows_.window() && item.itemID < folders_.size()) {
    const ListRow& row = folders_[item.itemID];
    const JpegPicture* picture = row.icon == RowIcon::OpenFolder     ? &openFolder
                                 : row.icon == RowIcon::ClosedFolder ? &closedFolder
                                                                     : nullptr;
    folderRows_.Draw(item, background, text, row.indent, picture);
  } else if (item.hwndItem == folderRows_.window()) {
    folderRows_.Draw(item, background, text);
  }
}

void Win32Controls::SetSelectedRows(std::string_view control, const RowSet& rows) {
  const BuiltControl* found = Find(control);
  if (found == nullptr || found->window != fileRows_.window()) return;
  const HWND list = found->window;
  // Redrawing is off while the states change, so the list paints once at the end instead of row by
  // row.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // With 3 rows all marked, one SelectAll(true) call does it. With 2 of 3 marked, SelectAll(false)
  // clears everything in one call and then Select sets each marked row, which it does only in a
  // list of many.
  const bool all = rows.size() > 0 && rows.Count() == rows.size();
  fileRows_.SelectAll(all);
  if (!all) {
    // The loop runs while Next returns a row below size(), starting each search one past the row
    // just set.
    for (std::size_t row = rows.Next(0); row < rows.size(); row = rows.Next(row + 1)) fileRows_.Select(row, true);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

RowSet Win32Controls::SelectedRows(std::string_view control) const {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return RowSet();
  const HWND list = found->window;
  // The set is sized to the list's count; a negative answer gives an empty set.
  const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  RowSet selected(static_cast<std::size_t>(std::max<LRESULT>(count, 0)));
  // When nothing is selected, the answer comes back without walking the rows.
  if (SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) <= 0) return selected;
  // What the list view holds, read as anyone else reads it.
  for (LRESULT row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
       row >= 0 && row < count; row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
    // Marks a range that starts and ends at this one row.
    selected.Mark(static_cast<std::size_t>(row), static_cast<std::size_t>(row), true);
  }
  return selected;
}

namespace {

// Shows the cursor the window under it now asks for: the system asks again only when the mouse
// moves.
void RefreshCursor() {
  POINT at;
  if (!GetCursorPos(&at)) return;
  const HWND under = WindowFromPoint(at);
  // Only windows of this thread are asked, so both sends run here at once and never go to another
  // program's window.
  if (under == nullptr || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  // lParam carries the hit-test code and a mouse-move message, as the system sends them when the
  // mouse moves.
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

bool IsUserInput(UINT message) {
  // Key messages, client and non-client mouse messages, and the hover and leave messages all count
  // as input.
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER ||
         message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
}

// The program's windows on this thread that take input now: the ones a wait makes deaf.
std::vector<HWND> EnabledProgramWindows(HWND except) {
  struct Found {
    HWND except;
    std::vector<HWND> windows;
  } found{except, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<Found*>(data);
        // Windows already disabled are skipped, so the wait enables again only the windows it
        // disabled itself.
        if (window != found.except && IsBuiltWindow(window) && IsWindowEnabled(window)) found.windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

}  // namespace

void Win32Controls::SetBusy(Busy busy) {
  if (busy == busy_) return;
  busy_ = busy;
  SetProgramBusy(busy);
  // The cursor is refreshed at once, instead of changing only at the next mouse move.
  RefreshCursor();
}

void Win32Controls::OpenAboutWindow() { ShowAboutQuillmark(); }

void Win32Controls::ShowMainWindow() {
  // A window already visible is left as it is.
  if (IsWindowVisible(built_.window())) return;
  ShowWindow(built_.window(), SW_SHOW);
  UpdateWindow(built_.window());
}

// A modal loop of the kind a message box runs: the program's windows are disabled, so that the
// system gives them no input, yet their messages are dispatched, so that they paint; input already
// queued for them is dropped. The progress window alone stays enabled. The loop sleeps until a
// message comes, WakeWait is called, or the next tick is due.
void Win32Controls::WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                              std::chrono::milliseconds interval) {
  using Clock = std::chrono::steady_clock;
  // One tick runs before anything is disabled, so work that is already finished returns without
  // touching any window.
  tick();
  if (finished()) return;

  // The active window and the focus are recorded before the windows are disabled, because
  // disabling them takes the focus away.
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  const HWND progress = progress_ != nullptr ? progress_->window() : nullptr;
  const std::vector<HWND> disabled = EnabledProgramWindows(progress);
  for (const HWND window : disabled) EnableWindow(window, FALSE);

  std::optional<WPARAM> quit;
  const Clock::time_point started = Clock::now();
  Clock::time_point nextTick = started + interval;
  for (bool done = false; !done;) {
    // The time left to the next tick is clamped at zero when the tick is overdue, so the wait then
    // returns at once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count();
    // MWMO_INPUTAVAILABLE also wakes the wait for input that is queued but was already seen. The
    // result is WAIT_OBJECT_0 for wake_, WAIT_OBJECT_0 + 1 for messages, and a timeout when the
    // tick is due.
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &wake_, static_cast<DWORD>(std::max<long long>(left, 0)),
                                                   QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) {
      // Woken by WakeWait, the loop asks finished at once; the tick below still waits for its own
      // time.
      done = finished();
      continue;
    }
    if (woke == WAIT_OBJECT_0 + 1) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          // Handed on to the loop outside once the work is over, as a modal loop does.
          quit = message.wParam;
          continue;
        }
        const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        const HWND shownProgress = progress_ != nullptr && progress_->shown() ? progress_->window() : nullptr;
        // Input is dropped unless it is for the shown progress window, and input with no window at
        // all is dropped too.
        if (IsUserInput(message.message) && (root == nullptr || root != shownProgress)) continue;
        // Enter and Esc are reported before IsDialogMessageW could turn them into commands.
        if (root != nullptr && root == shownProgress && ReportProgressKey(message)) continue;
        if (root != nullptr && root == shownProgress && IsDialogMessageW(root, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    if (Clock::now() >= nextTick) {
      tick();
      done = finished();
      // The next tick is counted from after this one ends, so a slow tick delays the ticks that
      // follow instead of letting them run back to back.
      nextTick = Clock::now() + interval;
    }
  }

  // Windows destroyed during the wait are skipped.
  for (const HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  RestoreFocusAfterWait(active, focus);
  // The quit is posted only after the windows are enabled again and the focus is restored, so the
  // outer loop ends with the window as it was.
  if (quit) PostQuitMessage(static_cast<int>(*quit));
}

// A disabled window loses the focus and, when the progress window went away meanwhile, maybe the
// activation: both go back where they were, as when a dialog box ends. The user may have gone to
// another program meanwhile; the window is then made the active one of this program without
// coming to the front.
void Win32Controls::RestoreFocusAfterWait(HWND active, HWND focus) {
  // While the progress window is still shown, it keeps the activation and the focus.
  if (progress_ != nullptr && progress_->shown()) return;
  if (active == nullptr || !IsWindow(active) || !IsWindowEnabled(active)) return;
  if (GetActiveWindow() != active) SetActiveWindow(active);
  // Nothing more is done when the window did not become active or the focus is already back.
  if (GetActiveWindow() != active || GetFocus() == focus) return;
  // The focus is restored only to the active window itself or to one of its children.
  if (focus == nullptr || !IsWindow(focus) || (focus != active && !IsChild(active, focus))) return;
  // restoringFocus_ is raised only while SetFocus runs, and SetFocus sends its focus messages
  // before it returns.
  restoringFocus_ = true;
  ::SetFocus(focus);
  restoringFocus_ = false;
}

// Enter and Esc on the progress window, reported as they are pressed, before the dialog manager
// would turn them into commands and lose whether the key was pressed here or held down from before
// (bit 30: the key was already down).
bool Win32Controls::ReportProgressKey(const MSG& message) const {
  if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE)) return false;
  // Without a reporter the key is still swallowed, so the dialog manager never makes it a command.
  if (!report_) return true;
  const KeyPress press = (message.lParam & (1 << 30)) != 0 ? KeyPress::Repeat : KeyPress::First;
  if (message.wParam == VK_ESCAPE) {
    report_(ProgressLayout().name, {.kind = EventKind::Escape, .press = press});
  } else {
    // Enter is reported under the name of the focused progress control, or under the progress
    // window's name when the focus is on none of its controls.
    const BuiltControl* focused = progress_->built().ByWindow(GetFocus());
    report_(focused != nullptr ? focused->layout->name : ProgressLayout().name,
            {.kind = EventKind::Enter, .press = press});
  }
  return true;
}

namespace {
// The main window's timer of the ticker; a WakeWait posts its message too, to tick at once.
constexpr UINT_PTR kTickerTimer = 0x5154;
}  // namespace

void Win32Controls::WakeWait() {
  // The event ends a WaitModal's sleep. The timer message ticks the ticker through the main
  // window's own loop when no wait is running.
  if (wake_ != nullptr) SetEvent(wake_);
  PostMessageW(built_.window(), WM_TIMER, kTickerTimer, 0);
}

void Win32Controls::SetTicker(std::function<void()> tick, std::chrono::milliseconds interval) {
  tick_ = std::move(tick);
  // An empty function stops the timer. The interval is raised to at least 1 millisecond, so an
  // interval of 0 becomes 1.
  if (tick_)
    SetTimer(built_.window(), kTickerTimer, static_cast<UINT>(std::max<long long>(interval.count(), 1)), nullptr);
  else
    KillTimer(built_.window(), kTickerTimer);
}

bool Win32Controls::Tick(WPARAM timer) {
  if (timer != kTickerTimer) return false;
  // A copy: the tick may stop or replace the ticker while it runs.
  if (const std::function<void()> tick = tick_) tick();
  return true;
}

void Win32Controls::OpenProgressWindow() {
  // A progress window whose window was destroyed is built anew; one that still exists is shown
  // again.
  if (progress_ == nullptr || progress_->window() == nullptr) {
    progress_.reset();
    progress_ = std::make_unique<ProgressWindow>(
        built_.window(),
        [this](std::string_view control, const ControlEvent& event) { return report_ && report_(control, event); });
  }
  progress_->Show();
}

void Win32Controls::CloseProgressWindow() {
  if (progress_ != nullptr) progress_->Hide();
}

void Win32Controls::SetValue(std::string_view control, int value, int maximum) {
  const BuiltControl* found = Find(control);
  if (found == nullptr || found->layout->kind != ControlKind::ProgressBar) return;
  // A negative maximum counts as 0, and the value is clamped into the range: value 150 with
  // maximum 100 shows 100, and maximum -5 gives the range 0 to 0 at position 0.
  SendMessageW(found->window, PBM_SETRANGE32, 0, std::max(maximum, 0));
  SendMessageW(found->window, PBM_SETPOS, static_cast<WPARAM>(std::clamp(value, 0, std::max(maximum, 0))), 0);
}

void Win32Controls::SetListNote(std::string_view control, std::u16string_view note) {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return;
  if (found->window == fileRows_.window()) fileRows_.SetNote(note);
  if (found->window == folderRows_.window()) folderRows_.SetNote(note);
  // A screen reader tells it with the list, which it cannot find among the list's rows.
  SetAccessibleDescription(found->window, note);
}

// Maps a control's kind and its WM_COMMAND notification to an event. The list views send
// LBN_DBLCLK themselves on a double click, and any other pair gives no event.
std::optional<EventKind> EventOf(ControlKind kind, int notification) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      if (notification == BN_CLICKED) return EventKind::Click;
      break;
    case ControlKind::ClickableLabel:
      if (notification == STN_CLICKED) return EventKind::Click;
      break;
    case ControlKind::TextBox:
      if (notification == EN_CHANGE) return EventKind::Change;
      if (notification == EN_SETFOCUS) return EventKind::Focus;
      break;
    case ControlKind::DriveList:
      if (notification == CBN_SELCHANGE) return EventKind::Change;
      break;
    case ControlKind::DirectoryList:
    case ControlKind::FileList:
      if (notification == LBN_DBLCLK) return EventKind::DoubleClick;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace quillmark
