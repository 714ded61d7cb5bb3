#include "ui/win32/top_level_window.h"

#include "ui/win32/application.h"
#include "ui/win32/screen_units.h"

namespace quillmark {

bool TopLevelWindow::Create(const wchar_t* className, const WindowLayout& layout, Placement placement, HWND owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // Registered by the first window of its class; the same class again is refused, which is fine.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &windowClass) == 0) {
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
  }
  // An owned window is minimised with its owner, never on its own.
  const DWORD style =
      owner != nullptr ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const DWORD exStyle = owner != nullptr ? WS_EX_DLGMODALFRAME : 0;
  RECT frame = PixelsOf({0, 0, layout.clientWidth, layout.clientHeight});
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  if (placement == Placement::CentredOnScreen) {
    // No owner to centre over: centred on the screen's work area.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    left = work.left + (work.right - work.left - width) / 2;
    top = work.top + (work.bottom - work.top - height) / 2;
  } else if (placement == Placement::CentredOnOwner && owner != nullptr) {
    RECT over;
    GetWindowRect(owner, &over);
    left = over.left + (over.right - over.left - width) / 2;
    top = over.top + (over.bottom - over.top - height) / 2;
  }
  CreateWindowExW(exStyle, className, L"", style, left, top, width, height, owner, nullptr, GetModuleHandleW(nullptr),
                  this);
  return window_ != nullptr;
}

LRESULT TopLevelWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK TopLevelWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TopLevelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TopLevelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      TopLevelWindowOpened();
      return self->Handle(message, wParam, lParam);
    case WM_NCDESTROY: {
      const LRESULT result = self->Handle(message, wParam, lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      self->window_ = nullptr;
      self->Destroyed();
      TopLevelWindowClosed();
      return result;
    }
    default:
      return self->Handle(message, wParam, lParam);
  }
}

}  // namespace quillmark
