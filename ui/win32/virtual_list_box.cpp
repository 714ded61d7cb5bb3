#include "ui/win32/virtual_list_box.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <utility>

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

VirtualListBox::~VirtualListBox() {
  if (list_ != nullptr && IsWindow(list_)) RemoveWindowSubclass(list_, Subclass, kSubclassId);
}

void VirtualListBox::Attach(HWND list, Typed typed, RowText text) {
  list_ = list;
  typed_ = std::move(typed);
  text_ = std::move(text);
  if (list_ != nullptr) SetWindowSubclass(list_, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void VirtualListBox::SetRowHeight(int extra, int atLeast) {
  if (list_ == nullptr) return;
  const HDC dc = GetDC(list_);
  const HGDIOBJ previous = SelectObject(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(list_, dc);
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, std::max<LONG>(metrics.tmHeight + extra, atLeast));
}

void VirtualListBox::ShowRows(std::size_t rows) {
  if (list_ == nullptr) return;
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  // Emptied first: a new count alone would keep the selection marks of the rows that stay.
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  SendMessageW(list_, LB_SETCOUNT, rows, 0);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
}

void VirtualListBox::SetNote(std::u16string_view note) {
  if (note == note_) return;
  note_ = note;
  if (list_ != nullptr) InvalidateRect(list_, nullptr, TRUE);
}

bool VirtualListBox::ShowsNote() const { return !note_.empty() && Rows() == 0; }

// The empty list's background, in the colours its window gives it as for a row, and the note at
// the place of the first row's text.
void VirtualListBox::PaintNote(HDC dc) const {
  RECT client;
  GetClientRect(list_, &client);
  const auto given = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(list_), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list_)));
  FillRect(dc, &client, given != nullptr ? given : GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ previousFont = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  if (given == nullptr) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const LRESULT rowHeight = SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0);
  RECT place{client.left + 1, client.top, client.right,
             client.top + static_cast<LONG>(std::max<LRESULT>(rowHeight, 1))};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(note_.data()), static_cast<int>(note_.size()), &place,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, previousFont);
}

std::size_t VirtualListBox::Rows() const {
  const LRESULT count = SendMessageW(list_, LB_GETCOUNT, 0, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void VirtualListBox::Draw(const DRAWITEMSTRUCT& item, COLORREF background, COLORREF text, int indent,
                          const JpegPicture* picture) const {
  RECT box = item.rcItem;
  if (item.itemID != static_cast<UINT>(-1) && item.itemID < Rows()) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const std::u16string name = text_(item.itemID);
    const HGDIOBJ previousFont = SelectObject(item.hDC, Font());
    SetBkColor(item.hDC, selected ? GetSysColor(COLOR_HIGHLIGHT) : background);
    SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    // The whole row is painted in one call, its background with it, as a list box of strings does.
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
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &box);
}

int VirtualListBox::PictureRowHeight(HWND list) { return PictureSide(list); }

// The font the list was last given: a change of dots per inch gives it a new one.
HFONT VirtualListBox::Font() const {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT VirtualListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_GETTEXTLEN:
      if (wParam >= Rows()) return LB_ERR;
      return static_cast<LRESULT>(text_(wParam).size());
    case LB_GETTEXT: {
      if (wParam >= Rows() || lParam == 0) return LB_ERR;
      const std::u16string name = text_(wParam);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      std::memcpy(buffer, name.data(), name.size() * sizeof(wchar_t));
      buffer[name.size()] = L'\0';
      return static_cast<LRESULT>(name.size());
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
    case WM_CHAR:
      // The space bar stays the list box's own.
      if (wParam == L' ') break;
      if (typed_) typed_(static_cast<char16_t>(wParam));
      return 0;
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

LRESULT CALLBACK VirtualListBox::Subclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                          DWORD_PTR self) {
  auto* box = reinterpret_cast<VirtualListBox*>(self);
  if (box == nullptr || box->list_ != list) return DefSubclassProc(list, message, wParam, lParam);
  return box->Handle(message, wParam, lParam);
}

}  // namespace quillmark
