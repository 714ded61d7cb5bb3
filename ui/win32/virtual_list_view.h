#pragma once

#include "ui/win32/windows_api.h"

#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

class JpegPicture;

// A list of rows the window already holds, shown in a virtual list view (LVS_OWNERDATA, report
// view with one column, owner-drawn). Filling it costs one count whatever the number of rows, where
// a list box of strings copies each name into the control (a million names took the list box under
// Wine close to a minute). Unlike a list box without strings, whose text another process cannot
// read, the list view answers LVM_GETITEMTEXT with the whole name of a row (through LVN_GETDISPINFO)
// to whoever asks, and the system's accessibility names each row by it; LVM_GETITEMSTATE tells
// whether a row is selected. The control keeps the selection itself.
//
// The list view's own mouse and key handling (ranges by Shift, a click that clears the other
// rows) is not the list box's the window was made with: the user's clicks and keys are answered
// here as a list box answers them, and the window hears of a double click as from a list box
// (WM_COMMAND with LBN_DBLCLK); a command reads the selection when it runs.
class VirtualListView {
 public:
  using RowText = std::function<std::u16string(std::size_t row)>;
  enum class Choosing {
    One,     // one row at a time, chosen by a click or moved to by the keys
    Toggle,  // a click or the space bar switches one row; the keys move the focus alone
  };
  // A character typed in the list (a letter, or Ctrl+A's), handed on: what it does is not the
  // list's to decide.
  using Typed = std::function<void(char16_t character)>;

  VirtualListView() = default;
  VirtualListView(const VirtualListView&) = delete;
  VirtualListView& operator=(const VirtualListView&) = delete;
  ~VirtualListView();

  // Takes over `list`, whose rows are then read from `text`; a character typed in it goes to
  // `typed`. The object must stay where it is while the list lives.
  void Attach(HWND list, Choosing choosing, Typed typed, RowText text);
  // Sets the row height from the list's font (WM_SETFONT): the font's height plus `extra`, or
  // `atLeast` pixels when that is more. The list asks its window for it (WM_MEASUREITEM).
  void SetRowHeight(int extra, int atLeast = 0);
  int rowHeight() const { return rowHeight_; }

  // Shows `rows` rows, none selected, scrolled to the top. The names behind them must already be
  // what RowText reads.
  void ShowRows(std::size_t rows);
  // Makes `row` the only selected row and the focused one, in sight; nothing for a row past the end.
  void Choose(std::size_t row);
  // Moves the focus to `row`, in sight, leaving the selection of a list of many as it is; in a list
  // of one choice that chooses it. Nothing for a row past the end.
  void MoveFocusTo(std::size_t row);
  // Selects every row, or none, in one call; then `row` alone, on or off, in a list of many.
  void SelectAll(bool selected);
  void Select(std::size_t row, bool selected);
  // The selected row of a list of one choice, or the focused row of the other.
  std::optional<std::size_t> Current() const;

  // A line drawn in the list's place while it has no rows, such as how far a reading has come; empty
  // for none. It is no row: the list knows nothing of it, so nothing can select it.
  void SetNote(std::u16string_view note);

  // The answer to a WM_NOTIFY from the list; none for one that is not this list's business.
  std::optional<LRESULT> Notify(const NMHDR& header) const;

  // Draws one row of a WM_DRAWITEM: `background` and `text` are the colours of an unselected row;
  // the text stands `indent` pixels in, after `picture` when there is one.
  void Draw(const DRAWITEMSTRUCT& item, COLORREF background, COLORREF text, int indent = 0,
            const JpegPicture* picture = nullptr) const;

  HWND window() const { return list_; }
  std::size_t Rows() const;
  // The height in pixels of the picture Draw puts before a row's text, at the dots per inch of `list`.
  static int PictureRowHeight(HWND list);

 private:
  static LRESULT CALLBACK Subclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool Selected(std::size_t row) const;
  void SetState(std::optional<std::size_t> row, UINT state, UINT mask) const;
  std::optional<std::size_t> RowAt(int y) const;
  void Click(LPARAM at, bool twice);
  bool Key(WPARAM key);
  void MoveTo(std::size_t row);
  void Tell(int notification) const;
  void FitColumn() const;
  bool ShowsNote() const;
  void PaintNote(HDC dc) const;

  HFONT Font() const;

  HWND list_ = nullptr;
  Choosing choosing_ = Choosing::One;
  Typed typed_;
  RowText text_;
  std::u16string note_;
  int rowHeight_ = 16;
};

}  // namespace quillmark
