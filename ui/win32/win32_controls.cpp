#include "ui/win32/win32_controls.h"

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
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const ListRow& row : rows) {
    const LRESULT added = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row.label).c_str()));
    // The owner-drawn rows keep their indent beside their text.
    SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(added), row.indent);
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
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
  if (found == nullptr || names == nullptr) return;
  const HWND list = found->window;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < names->size(); ++i) characters += (*names)[i].size() + 1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_INITSTORAGE, names->size(), static_cast<LPARAM>(characters * sizeof(wchar_t)));
  for (std::size_t i = 0; i < names->size(); ++i)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(ShownName((*names)[i])).c_str()));
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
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
