#include "ui/win32/win32_controls.h"

#include <thread>
#include <vector>

#include "ui/model/shown_name.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/win32_text.h"

namespace quillmark {

const BuiltControl* Win32Controls::Find(std::string_view control) const {
  return built_.ByWindow(built_.Control(control));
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
  if (found->layout->kind == ControlKind::DriveList) {
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const ListRow& row : rows)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row.label).c_str()));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    return;
  }
  if (list != folderRows_.window()) return;
  folders_ = std::move(rows);
  folderRows_.ShowRows(folders_.size());
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

int Win32Controls::CurrentRow(std::string_view control) const {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return -1;
  switch (found->layout->kind) {
    case ControlKind::DriveList:
      return static_cast<int>(SendMessageW(found->window, CB_GETCURSEL, 0, 0));
    case ControlKind::DirectoryList:
      return static_cast<int>(SendMessageW(found->window, LB_GETCURSEL, 0, 0));
    case ControlKind::FileList:
      return static_cast<int>(SendMessageW(found->window, LB_GETCARETINDEX, 0, 0));
    default:
      return -1;
  }
}

void Win32Controls::SetNames(std::string_view control, std::shared_ptr<const NameList> names) {
  const BuiltControl* found = Find(control);
  if (found == nullptr || names == nullptr || found->window != fileRows_.window()) return;
  names_ = std::move(names);
  fileRows_.ShowRows(names_->size());
}

void Win32Controls::AttachLists() {
  // In the file list only a click or the space bar acts on an entry; a letter selects nothing.
  fileRows_.Attach(built_.Control("filList"), VirtualListBox::Typing::Ignored,
                   [this](std::size_t row) { return ShownName((*names_)[row]); });
  folderRows_.Attach(built_.Control("dirList"), VirtualListBox::Typing::JumpToLetter,
                     [this](std::size_t row) { return folders_[row].label; });
}

void Win32Controls::MeasureListRows() {
  fileRows_.SetRowHeight(0);
  folderRows_.SetRowHeight(2, VirtualListBox::PictureRowHeight(folderRows_.window()));
}

namespace {

COLORREF SystemOr(const Colour& colour, int systemColour) {
  return colour.source == Colour::Source::Given ? RGB(colour.rgb.red, colour.rgb.green, colour.rgb.blue)
                                                : GetSysColor(systemColour);
}

}  // namespace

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

RowSet Win32Controls::SelectedRows(std::string_view control) const {
  const BuiltControl* found = Find(control);
  if (found == nullptr) return RowSet();
  const HWND list = found->window;
  RowSet selected(static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(list, LB_GETCOUNT, 0, 0), 0)));
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return selected;
  std::vector<int> rows(static_cast<std::size_t>(count));
  const LRESULT got = SendMessageW(list, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  for (LRESULT index = 0; index < got; ++index) {
    const int row = rows[static_cast<std::size_t>(index)];
    if (row >= 0) selected.Mark(static_cast<std::size_t>(row), static_cast<std::size_t>(row), true);
  }
  return selected;
}

void Win32Controls::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    previous_ = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
  else
    SetCursor(previous_);
}

void Win32Controls::OpenAboutWindow() { ShowAboutQuillmark(); }

// Not yet drawn: the wait runs without painting, and there is no progress window or list note.
void Win32Controls::WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                      std::chrono::milliseconds interval) {
  for (tick(); !finished(); tick()) std::this_thread::sleep_for(interval);
}
void Win32Controls::WakeWait() {}
void Win32Controls::OpenProgressWindow() {}
void Win32Controls::CloseProgressWindow() {}
void Win32Controls::SetValue(std::string_view, int, int) {}
void Win32Controls::SetListNote(std::string_view, std::u16string_view) {}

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
      if (notification == LBN_SELCHANGE) return EventKind::Selection;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace quillmark
