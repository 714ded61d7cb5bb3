#include "ui/win32/virtual_list_view.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "ui/model/control_rules.h"

#include "ui/win32/jpeg_picture.h"
#include "ui/win32/screen_units.h"

namespace quillmark {

namespace {

constexpr UINT_PTR kSubclassId = 21;
// The picture before a row's text is drawn at the size of a small icon, and this far from the text.
constexpr int kPicturePoints = 16;
constexpr int kPictureGap = 3;

int PictureSide(HWND list) { return MulDiv(kPicturePoints, WindowDpi(list), 96); }

}  // namespace

VirtualListView::~VirtualListView() {
  if (list_ != nullptr && IsWindow(list_)) RemoveWindowSubclass(list_, Subclass, kSubclassId);
}

void VirtualListView::Attach(HWND list, Choosing choosing, Typed typed, RowText text) {
  list_ = list;
  choosing_ = choosing;
  typed_ = std::move(typed);
  text_ = std::move(text);
  if (list_ == nullptr) return;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  FitColumn();
  SetWindowSubclass(list_, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void VirtualListView::SetRowHeight(int extra, int atLeast) {
  if (list_ == nullptr) return;
  const HDC dc = GetDC(list_);
  const HGDIOBJ previous = SelectObject(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(list_, dc);
  rowHeight_ = std::max<int>(metrics.tmHeight + extra, atLeast);
  // An owner-drawn list view asks its window for the row height when its size changes: changed by
  // a pixel and back.
  RECT box;
  GetWindowRect(list_, &box);
  for (const int wider : {1, 0}) {
    SetWindowPos(list_, nullptr, 0, 0, box.right - box.left + wider, box.bottom - box.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void VirtualListView::ShowRows(std::size_t rows) {
  if (list_ == nullptr) return;
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  // Emptied first: a count that shrinks drops the selection and focus of the rows it cuts off,
  // at once, where clearing them row by row would visit every row.
  SendMessageW(list_, LVM_SETITEMCOUNT, 0, 0);
  SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOINVALIDATEALL);
  // The focus stands on the first row, as a list box's caret does: the space bar acts on it.
  if (rows > 0) {
    SetState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  }
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  FitColumn();
  InvalidateRect(list_, nullptr, TRUE);
}

void VirtualListView::Choose(std::size_t row) {
  if (list_ == nullptr || row >= Rows()) return;
  // Only the row chosen before is cleared: clearing every row would visit each of them.
  for (LRESULT other = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); other >= 0;
       other = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(other), LVNI_SELECTED)) {
    if (static_cast<std::size_t>(other) != row) SetState(static_cast<std::size_t>(other), 0, LVIS_SELECTED);
  }
  SetState(row, LVIS_SELECTED, LVIS_SELECTED);
  MoveTo(row);
}

void VirtualListView::MoveFocusTo(std::size_t row) {
  if (list_ == nullptr || row >= Rows()) return;
  if (choosing_ == Choosing::One) {
    Choose(row);
  } else {
    MoveTo(row);
  }
}

void VirtualListView::SelectAll(bool selected) {
  if (list_ != nullptr) SetState(std::nullopt, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void VirtualListView::Select(std::size_t row, bool selected) {
  if (list_ != nullptr && choosing_ == Choosing::Toggle && row < Rows())
    SetState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

std::optional<std::size_t> VirtualListView::Current() const {
  if (list_ == nullptr) return std::nullopt;
  const LRESULT row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                   choosing_ == Choosing::One ? LVNI_SELECTED : LVNI_FOCUSED);
  return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

void VirtualListView::SetNote(std::u16string_view note) {
  if (note == note_) return;
  note_ = note;
  if (list_ != nullptr) InvalidateRect(list_, nullptr, TRUE);
}

std::optional<LRESULT> VirtualListView::Notify(const NMHDR& header) const {
  if (list_ == nullptr || header.hwndFrom != list_) return std::nullopt;
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      // Asked by the list for painting, by its accessibility and by other programs through
      // LVM_GETITEMTEXT: the whole name, or as much of it as the asker has room for.
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
      if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return 0;
      item.pszText[0] = L'\0';
      if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= Rows() || item.iSubItem != 0) return 0;
      const std::u16string name = text_(static_cast<std::size_t>(item.iItem));
      const std::size_t length = std::min<std::size_t>(name.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
      std::copy_n(name.data(), length, reinterpret_cast<char16_t*>(item.pszText));
      item.pszText[length] = L'\0';
      return 0;
    }
    case LVN_ODFINDITEMW:
      return -1;  // a typed letter is answered by the list's own rule, not the list view's
    default:
      return std::nullopt;
  }
}

bool VirtualListView::ShowsNote() const { return !note_.empty() && Rows() == 0; }

// The empty list's background, in the colours its window gives it as for a row, and the note at
// the place of the first row's text.
void VirtualListView::PaintNote(HDC dc) const {
  RECT client;
  GetClientRect(list_, &client);
  const auto given = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(list_), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list_)));
  FillRect(dc, &client, given != nullptr ? given : GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ previousFont = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  if (given == nullptr) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT place{client.left + 1, client.top, client.right, client.top + std::max(rowHeight_, 1)};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(note_.data()), static_cast<int>(note_.size()), &place,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, previousFont);
}

std::size_t VirtualListView::Rows() const {
  const LRESULT count = list_ != nullptr ? SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) : 0;
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool VirtualListView::Selected(std::size_t row) const {
  return (SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void VirtualListView::SetState(std::optional<std::size_t> row, UINT state, UINT mask) const {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessageW(list_, LVM_SETITEMSTATE, row ? static_cast<WPARAM>(*row) : static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&item));
  // The list view repaints the row from where it sets it in; the edge before it is the row's too.
  RECT box{};
  box.left = LVIR_BOUNDS;
  if (row && SendMessageW(list_, LVM_GETITEMRECT, *row, reinterpret_cast<LPARAM>(&box))) {
    box.left = 0;
    InvalidateRect(list_, &box, FALSE);
  }
}

void VirtualListView::Draw(const DRAWITEMSTRUCT& item, COLORREF background, COLORREF text, int indent,
                           const JpegPicture* picture) const {
  // The list view sets its rows a little way in from the left edge; a row is painted from the edge,
  // as in a list box, so that a selected row's colour reaches it (SetState repaints that far).
  RECT box = item.rcItem;
  box.left = std::min<LONG>(box.left, 0);
  if (item.itemID != static_cast<UINT>(-1) && item.itemID < Rows()) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0 || !IsWindowEnabled(list_);
    const std::u16string name = text_(item.itemID);
    const HGDIOBJ previousFont = SelectObject(item.hDC, Font());
    SetBkColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHT) : background);
    SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    // The whole row is painted in one call, its background with it.
    ExtTextOutW(item.hDC, box.left, box.top, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    int left = box.left + 1 + indent;
    if (picture != nullptr && !picture->empty()) {
      const int side = PictureSide(list_);
      const int top = box.top + (box.bottom - box.top - side) / 2;
      picture->Draw(item.hDC, RECT{left, top, left + side, top + side});
      left += side + kPictureGap;
    }
    RECT place{left, box.top, box.right, box.bottom};
    DrawTextW(item.hDC, reinterpret_cast<const wchar_t*>(name.data()), static_cast<int>(name.size()), &place,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(item.hDC, previousFont);
  }
  // Every call draws the whole row, so the focus mark is drawn anew rather than switched.
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

int VirtualListView::PictureRowHeight(HWND list) { return PictureSide(list); }

// The font the list was last given: a change of dots per inch gives it a new one.
HFONT VirtualListView::Font() const {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The one column is as wide as the list, so that no row runs under a horizontal scroll bar. Set
// only when it changes: each setting lays the list out again, and the list is fitted at every
// size, row height and reading.
void VirtualListView::FitColumn() const {
  RECT client;
  GetClientRect(list_, &client);
  const LONG width = std::max<LONG>(client.right - client.left, 1);
  if (SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0) == width) return;
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, width);
}

std::optional<std::size_t> VirtualListView::RowAt(int y) const {
  const std::size_t rows = Rows();
  if (rows == 0) return std::nullopt;
  const LRESULT top = SendMessageW(list_, LVM_GETTOPINDEX, 0, 0);
  RECT first{};
  first.left = LVIR_BOUNDS;
  if (top < 0 || !SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)))
    return std::nullopt;
  const int height = std::max<int>(first.bottom - first.top, 1);
  if (y < first.top) return std::nullopt;
  const std::size_t row = static_cast<std::size_t>(top) + static_cast<std::size_t>((y - first.top) / height);
  return row < rows ? std::optional<std::size_t>(row) : std::nullopt;
}

void VirtualListView::MoveTo(std::size_t row) {
  SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  SendMessageW(list_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(row));
  SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
}

void VirtualListView::Tell(int notification) const {
  SendMessageW(GetParent(list_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list_), notification),
               reinterpret_cast<LPARAM>(list_));
}

// A click acts on the row under the pointer and on nothing else; a click under the last row only
// takes the focus. The second click of a double click acts as the first did, as in a list box.
void VirtualListView::Click(LPARAM at, bool twice) {
  if (GetFocus() != list_) ::SetFocus(list_);
  const std::optional<std::size_t> row = RowAt(static_cast<short>(HIWORD(at)));
  if (!row) return;
  if (choosing_ == Choosing::Toggle) {
    SetState(*row, Selected(*row) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    MoveTo(*row);
  } else if (!Selected(*row)) {
    Choose(*row);
  } else {
    MoveTo(*row);
  }
  if (twice) Tell(LBN_DBLCLK);
}

namespace {

// The key that moves the current row, as a list box takes it: left and right move as up and down.
std::optional<ListKey> ListKeyOf(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return ListKey::Up;
    case VK_RIGHT:
    case VK_DOWN:
      return ListKey::Down;
    case VK_PRIOR:
      return ListKey::PageUp;
    case VK_NEXT:
      return ListKey::PageDown;
    case VK_HOME:
      return ListKey::Home;
    case VK_END:
      return ListKey::End;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The keys of a list box: the arrows, Page Up and Down, Home and End move the focus where the
// window model's rule puts it (and in a list of one choice the choice with it); the space bar
// switches the focused row of a list of many. True when the key was answered.
bool VirtualListView::Key(WPARAM key) {
  const std::size_t rows = Rows();
  const LRESULT focused = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  const int current = focused >= 0 && static_cast<std::size_t>(focused) < rows ? static_cast<int>(focused) : -1;
  if (key == VK_SPACE) {
    if (choosing_ == Choosing::Toggle && rows > 0) {
      const std::size_t row = current < 0 ? 0 : static_cast<std::size_t>(current);
      SetState(row, Selected(row) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      MoveTo(row);
    }
    return true;
  }
  const std::optional<ListKey> move = ListKeyOf(key);
  if (!move) return false;
  const int shown = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  const int to = RowForKey(*move, current, static_cast<int>(std::min<std::size_t>(rows, INT_MAX)), shown);
  if (to < 0) return true;
  const auto row = static_cast<std::size_t>(to);
  if (choosing_ == Choosing::One && !Selected(row)) {
    Choose(row);
  } else {
    MoveTo(row);
  }
  return true;
}

LRESULT VirtualListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Click(lParam, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return 0;  // the right button chooses nothing
    case WM_KEYDOWN:
      if (Key(wParam)) return 0;
      break;
    case WM_CHAR:
      // The list view would look a typed name up itself; the window model decides instead. The
      // space bar was answered as a key.
      if (wParam != L' ' && typed_) typed_(static_cast<char16_t>(wParam));
      return 0;
    case WM_SIZE: {
      const LRESULT result = DefSubclassProc(list_, message, wParam, lParam);
      FitColumn();
      return result;
    }
    case WM_ERASEBKGND:
      if (ShowsNote()) return 1;  // painted whole with the note
      break;
    case WM_PAINT:
      if (ShowsNote()) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(list_, &paint);
        PaintNote(dc);
        EndPaint(list_, &paint);
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (ShowsNote()) {
        PaintNote(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      const HWND list = std::exchange(list_, nullptr);
      RemoveWindowSubclass(list, Subclass, kSubclassId);
      return DefSubclassProc(list, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefSubclassProc(list_, message, wParam, lParam);
}

LRESULT CALLBACK VirtualListView::Subclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                           DWORD_PTR self) {
  auto* view = reinterpret_cast<VirtualListView*>(self);
  if (view == nullptr || view->list_ != list) return DefSubclassProc(list, message, wParam, lParam);
  return view->Handle(message, wParam, lParam);
}

}  // namespace quillmark
