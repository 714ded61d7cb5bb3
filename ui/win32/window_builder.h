#pragma once

#include "ui/win32/windows_api.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <string_view>
#include <tuple>
#include <vector>

#include "ui/model/window_layout.h"

namespace quillmark {

// One control as built: its row of the layout table, its window, its command identifier and the
// font and brush it is drawn with.
struct BuiltControl {
  const ControlLayout* layout = nullptr;
  HWND window = nullptr;
  int id = 0;
  HFONT font = nullptr;
  HBRUSH background = nullptr;  // null: the platform's own colour
};

// The controls of one window, created from the window model's layout table by one loop: kind,
// place (twips scaled by the window's own dots per inch), caption, font, colours and keyboard
// order. It owns the fonts and brushes, answers the colour messages of its controls and lays the
// window out again when it moves to a screen of other dots per inch; it wires no behaviour, which
// is the window's business, and draws no window background.
//
// Every control is a direct child of the window, so that the Tab key can follow the table's order
// across the frames: controls are created in that order (the order of the dialog manager), a
// control inside a frame is placed at the frame's place plus its own, and the frames are then put
// beneath everything so that the controls inside them stay on top.
class BuiltWindow {
 public:
  BuiltWindow() = default;
  ~BuiltWindow();
  BuiltWindow(const BuiltWindow&) = delete;
  BuiltWindow& operator=(const BuiltWindow&) = delete;

  // Creates the controls of `layout` in `window`, sizes the window to the layout's client area at
  // its dots per inch, sets its title and remembers the built controls on the window, where
  // FindNamedControl finds them. `layout` must outlive this object.
  void Build(HWND window, const WindowLayout& layout);

  // The answer to WM_DPICHANGED: the window takes the place the system proposes, at the size of
  // its client area at the new dots per inch, and every control its place and font at it.
  void OnDpiChanged(WPARAM wParam, LPARAM lParam);
  // The dots per inch the window is laid out for.
  int dpi() const { return dpi_; }

  // The window the controls were built in.
  HWND window() const { return window_; }
  HWND Control(std::string_view name) const;
  const BuiltControl* ById(int id) const;
  const BuiltControl* ByWindow(HWND control) const;
  HFONT windowFont() const { return windowFont_; }

  // The answer to WM_CTLCOLORSTATIC, EDIT, LISTBOX or BTN for `control`; none when the platform's
  // default answer applies.
  std::optional<LRESULT> Colour(HDC dc, HWND control) const;
  // The answer to NM_CUSTOMDRAW from a coloured check box or option button, which this object then
  // draws itself; none for other controls.
  std::optional<LRESULT> CustomDraw(const NMHDR& header) const;

 private:
  HFONT FontFor(const Font& font);
  HFONT FontOf(const ControlLayout& control);
  HFONT CaptionFont(const BuiltControl& built);
  void Rescale(int dpi);
  void Place(const BuiltControl& built) const;
  void FitWindow(const RECT* proposed, int dpi) const;
  void DrawChoice(const BuiltControl& control, const NMCUSTOMDRAW& draw) const;

  HWND window_ = nullptr;
  const WindowLayout* layout_ = nullptr;
  int dpi_ = 96;
  std::vector<BuiltControl> controls_;
  std::map<HWND, std::size_t> aliases_;  // the parts of a drop-down list that ask for colours
  std::map<std::tuple<std::u16string_view, double, FontStyle>, HFONT> fonts_;
  std::vector<HFONT> fitted_;  // the smaller copies that captions fit in
  HFONT windowFont_ = nullptr;
};

// `font` where `fits` holds for it; else the largest copy of it, a whole pixel smaller each, down to
// two thirds of its height, for which `fits` holds (the smallest tried where none does). The copies
// it makes are added to `made`, whose owner deletes them.
HFONT FittingFont(HFONT font, const std::function<bool(HFONT)>& fits, std::vector<HFONT>& made);

// Gives `control` the description a screen reader tells with it (MSAA's, as the names are given);
// an empty one takes it away.
void SetAccessibleDescription(HWND control, std::u16string_view description);

// The control called `name` in a window built by BuiltWindow, or null.
HWND FindNamedControl(HWND window, std::string_view name);

// Whether `window` is a top-level window of this program (one built by BuiltWindow).
bool IsBuiltWindow(HWND window);

}  // namespace quillmark
