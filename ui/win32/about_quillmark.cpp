#include "ui/win32/about_quillmark.h"

#include <string_view>

#include "ui/model/help_text.h"
#include "ui/model/window_layout.h"
#include "ui/win32/screen_units.h"

namespace quillmark {

namespace {

constexpr wchar_t kClassName[] = L"QuillmarkAbout";

AboutQuillmark* openWindow = nullptr;

const ControlLayout* FirstOfKind(const WindowLayout& layout, ControlKind kind) {
  for (const ControlLayout& control : layout.controls) {
    if (control.kind == kind) return &control;
  }
  return nullptr;
}

std::string_view PictureOf(const WindowLayout& layout) {
  const ControlLayout* picture = FirstOfKind(layout, ControlKind::Picture);
  return picture != nullptr ? picture->picture : std::string_view();
}

// Whether `text`, in `font`, shows each line of the opening help on a line of its own, as the box
// itself lays the lines out: none of them then wraps a word short.
bool OpeningFits(HWND text, HFONT font) {
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Where each line after the first begins, the one after the opening included.
  WPARAM line = 1;
  for (std::size_t end = kHelpOpening.find(u"\r\n");; end = kHelpOpening.find(u"\r\n", end + 2), ++line) {
    const std::size_t next = end == std::u16string_view::npos ? kHelpOpening.size() + 2 : end + 2;
    if (SendMessageW(text, EM_LINEINDEX, line, 0) != static_cast<LRESULT>(next)) return false;
    if (end == std::u16string_view::npos) return true;
  }
}

}  // namespace

AboutQuillmark::AboutQuillmark() : TopLevelWindow(AboutQuillmarkLayout()), picture_(PictureOf(AboutQuillmarkLayout())) {
  if (Create(kClassName)) FitHelpText();
}

AboutQuillmark::~AboutQuillmark() {
  if (helpFont_ != nullptr) DeleteObject(helpFont_);
}

// The help text has no font of its own: the platform's interface font, at the window's dots per
// inch. The opening help was broken into lines for a narrow interface font; where this one is
// wider, it is made a pixel smaller as often as needed, so that no line of it wraps a word short.
void AboutQuillmark::FitHelpText() {
  const ControlLayout* help = FirstOfKind(AboutQuillmarkLayout(), ControlKind::MultiLineTextBox);
  const HWND text = help != nullptr ? built().Control(help->name) : nullptr;
  LOGFONTW face{};
  if (text == nullptr || GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face) == 0) return;
  // The stock font is made for the screen's dots per inch, not for this window's.
  face.lfHeight = MulDiv(face.lfHeight, built().dpi(), ScreenDpi());
  std::vector<HFONT> made{CreateFontIndirectW(&face)};
  const HFONT font = FittingFont(
      made.front(), [text](HFONT font) { return OpeningFits(text, font); }, made);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  for (const HFONT tried : made) {
    if (tried != font) DeleteObject(tried);
  }
  if (helpFont_ != nullptr) DeleteObject(helpFont_);
  helpFont_ = font;
}

LRESULT AboutQuillmark::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      picture_.Draw(item.hDC, item.rcItem);
      return TRUE;
    }
    case WM_COMMAND:
      return 0;
    default:
      break;
  }
  return TopLevelWindow::Handle(message, wParam, lParam);
}

void AboutQuillmark::Destroyed() {
  // A window that failed while being created is deleted by the one who asked for it.
  if (openWindow != this) return;
  openWindow = nullptr;
  delete this;
}

HWND ShowAboutQuillmark() {
  if (openWindow == nullptr) {
    auto* created = new AboutQuillmark();
    if (created->window() == nullptr) {
      delete created;
      return nullptr;
    }
    openWindow = created;
    ShowWindow(created->window(), SW_SHOW);
    UpdateWindow(created->window());
    const HWND text = created->built().Control(FirstFocus(AboutQuillmarkLayout())->name);
    SendMessageW(text, EM_SETSEL, 0, 0);
    SendMessageW(text, EM_SCROLLCARET, 0, 0);
    SetFocus(text);
    return created->window();
  }
  const HWND window = openWindow->window();
  ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(window);
  SetForegroundWindow(window);
  return window;
}

}  // namespace quillmark
