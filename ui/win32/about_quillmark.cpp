#include "ui/win32/about_quillmark.h"

#include "ui/model/window_layout.h"
#include "ui/win32/application.h"
#include "ui/win32/screen_units.h"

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
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;

  const WindowLayout& layout = AboutQuillmarkLayout();
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame = PixelsOf({0, 0, layout.clientWidth, layout.clientHeight});
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // No owner to centre over: centred on the screen's work area.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CreateWindowExW(0, kClassName, L"", style, work.left + (work.right - work.left - width) / 2,
                  work.top + (work.bottom - work.top - height) / 2, width, height, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return;
  built_.Build(window_, layout);
}

LRESULT CALLBACK AboutQuillmark::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<AboutQuillmark*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<AboutQuillmark*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT AboutQuillmark::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_;
  switch (message) {
    case WM_CREATE:
      TopLevelWindowOpened();
      return 0;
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
      // Text1 is the only control that takes the focus, so it holds it whenever the window is
      // active.
      if ((message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) && !IsIconic(window)) {
        SetFocus(built_.Control("Text1"));
      }
      return 0;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      return 0;
    case WM_COMMAND:
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      if (openWindow == this) openWindow = nullptr;
      DeleteObject(background_);
      delete this;
      TopLevelWindowClosed();
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND ShowAboutQuillmark() {
  if (openWindow == nullptr) {
    auto* created = new AboutQuillmark();
    if (created->window() == nullptr) {
      DeleteObject(created->background_);
      delete created;
      return nullptr;
    }
    openWindow = created;
    ShowWindow(created->window(), SW_SHOW);
    UpdateWindow(created->window());
    const HWND text = created->built_.Control("Text1");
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
