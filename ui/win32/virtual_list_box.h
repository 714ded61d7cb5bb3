#pragma once

#include "ui/win32/windows_api.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quillmark {

class JpegPicture;

// A list box that holds no text of its own (LBS_NODATA | LBS_OWNERDRAWFIXED): it knows how many
// rows it has and which are selected, and every row it shows is drawn from names the window
// already holds. Filling it costs one count whatever the number of rows, where a list box of
// strings copies and measures each name. The list box keeps its own keyboard and mouse handling,
// selection included; the text of a row is still there for whoever asks the list box for it
// (LB_GETTEXTLEN, LB_GETTEXT), answered from the same names. A character typed in it (a letter, or
// Ctrl+A's) is handed on and does nothing here: the list box would find no row by it.
class VirtualListBox {
 public:
  using RowText = std::function<std::u16string(std::size_t row)>;
  using Typed = std::function<void(char16_t character)>;

  VirtualListBox() = default;
  VirtualListBox(const VirtualListBox&) = delete;
  VirtualListBox& operator=(const VirtualListBox&) = delete;
  ~VirtualListBox();

  // Takes over `list`, whose rows are then read from `text`; a character typed in it goes to
  // `typed`. The object must stay where it is while the list lives.
  void Attach(HWND list, Typed typed, RowText text);
  // Sets the row height from the list's font (WM_SETFONT): the font's height plus `extra`, or
  // `atLeast` pixels when that is more.
  void SetRowHeight(int extra, int atLeast = 0);

  // Shows `rows` rows, none selected, scrolled to the top. The names behind them must already be
  // what RowText reads.
  void ShowRows(std::size_t rows);

  // A line drawn in the list's place while it has no rows, such as how far a reading has come; empty
  // for none. It is no row: the list box knows nothing of it, so nothing can select it.
  void SetNote(std::u16string_view note);

  // Draws one row of a WM_DRAWITEM: `background` and `text` are the colours of an unselected row;
  // the text stands `indent` pixels in, after `picture` when there is one.
  void Draw(const DRAWITEMSTRUCT& item, COLORREF background, COLORREF text, int indent = 0,
            const JpegPicture* picture = nullptr) const;

  HWND window() const { return list_; }
  // The height in pixels of the picture Draw puts before a row's text, at the dots per inch of `list`.
  static int PictureRowHeight(HWND list);

 private:
  static LRESULT CALLBACK Subclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  std::size_t Rows() const;
  bool ShowsNote() const;
  void PaintNote(HDC dc) const;

  HFONT Font() const;

  HWND list_ = nullptr;
  Typed typed_;
  RowText text_;
  std::u16string note_;
};

}  // namespace quillmark
