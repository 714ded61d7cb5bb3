#include "ui/win32/about_quillmark.h"

#include "ui/model/window_layout.h"
#include "ui/win32/application.h"

namespace quillmark {

namespace {

constexpr wchar_t kClassName[] = L"QuillmarkAbout";

AboutQuillmark* openWindow = nullptr;

COLORREF BackgroundOf(const WindowLayout& layout) {
  const Rgb rgb = layout.background.rgb;
  return layout.background.source == Colour::Source::Given ? RGB(rgb.red, rgb.green, rgb.blue)
                                                           : GetSysColor(COLOR_BTNFACE);
}

std::string_view PictureOf(const WindowLayout& layout) {
  for (const ControlLayout& control : layout.controls) {
    if (control.kind == ControlKind::Picture) return control.picture;
  }
  return {};
}

}  // namespace

AboutQuillmark::AboutQuillmark()
    : picture_(PictureOf(AboutQuillmarkLayout())), background_(CreateSolidBrush(BackgroundOf(AboutQuillmarkLayout()))) {
  if (Create(kClassName, AboutQuillmarkLayout())) built_.Build(window(), AboutQuillmarkLayout());
}

AboutQuillmark::~AboutQuillmark() { DeleteObject(background_); }

LRESULT AboutQuillmark::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = this->window();
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (const auto brush = built_.Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return *brush;
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      picture_.Draw(item.hDC, item.rcItem);
      return TRUE;
    }
    case WM_ACTIVATE:
    case WM_SETFOCUS:
      // The help text is the only control that takes the focus, so it holds it whenever the
      // window is active.
      if ((message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) && !IsIconic(window)) {
        SetFocus(built_.Control(FirstFocus(AboutQuillmarkLayout())->name));
      }
      return 0;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      return 0;
    case WM_SETCURSOR:
      if (AnswerBusyCursor()) return TRUE;
      break;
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
    const HWND text = created->built_.Control(FirstFocus(AboutQuillmarkLayout())->name);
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
