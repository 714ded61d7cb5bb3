/*
 * Builds the base of each top-level window. Create registers the class once, sizes the frame from
 * the layout, and passes the object along so the static WindowProc links handle and object on
 * WM_NCCREATE. WindowProc then forwards every later message to the virtual Handle, which answers
 * the shared messages and leaves the rest to DefWindowProcW. The focus is saved when the window is
 * left and handed back on its return. WM_CREATE and WM_NCDESTROY keep the open-window count.
 */
#include "ui/win32/top_level_window.h"

#include <optional>

#include "ui/win32/application.h"
#include "ui/win32/screen_units.h"

namespace quillmark {

namespace {

// The top left corner of a window of `width` by `height` pixels where `placement` puts it; none
// where the system chooses.
std::optional<POINT> PlacedAt(WindowPlacement placement, HWND owner, int width, int height) {
  RECT area{};
  switch (placement) {
    case WindowPlacement::System:
      return std::nullopt;
    case WindowPlacement::CentredOnOwner:
      // With no owner, or when the owner's rectangle cannot be read, the window is centred on the
      // screen instead.
      if (owner != nullptr && GetWindowRect(owner, &area)) break;
      [[fallthrough]];
    case WindowPlacement::CentredOnScreen:
      // The full screen stays as the area if the work area cannot be read.
      area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
      break;
  }
  // A 1920 by 1040 work area and an 800 by 600 window give 560, 220; a window larger than the area
  // gets a negative offset.
  return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

}  // namespace

TopLevelWindow::TopLevelWindow(const WindowLayout& layout) : layout_(layout), background_(layout) {}

bool TopLevelWindow::Create(const wchar_t* className, HWND owner) {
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
  // The window does not exist yet, so the client size is converted at the screen's DPI and the
  // frame is added at the system's.
  RECT frame = PixelsOf({0, 0, layout_.clientWidth, layout_.clientHeight});
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const std::optional<POINT> at = PlacedAt(layout_.placement, owner, width, height);
  // `this` travels as the creation parameter, and WindowProc sets window_ from it, so success is
  // read from window_ rather than from the returned handle.
  CreateWindowExW(exStyle, className, L"", style, at ? at->x : CW_USEDEFAULT, at ? at->y : CW_USEDEFAULT, width, height,
                  owner, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return false;
  // The controls are built only after creation returns, so the messages sent during creation find
  // none.
  built_.Build(window_, layout_);
  return true;
}

void TopLevelWindow::Place(HWND owner) const {
  RECT own;
  if (window_ == nullptr || !GetWindowRect(window_, &own)) return;
  const std::optional<POINT> at = PlacedAt(layout_.placement, owner, own.right - own.left, own.bottom - own.top);
  if (at) SetWindowPos(window_, nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TopLevelWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window_, &client);
      background_.Paint(reinterpret_cast<HDC>(wParam), client, built_.dpi());
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (const auto brush = built_.Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return *brush;
      break;
    case WM_SETCURSOR:
      if (AnswerBusyCursor()) return TRUE;
      break;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      Rescaled();
      return 0;
    case WM_ACTIVATE:
      // Not passed to DefWindowProcW, so on activation only Activated sets the focus.
      Activated(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_SETFOCUS:
      if (!IsIconic(window_)) RestoreFocus();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TopLevelWindow::KeepFocus() {
  const HWND focus = GetFocus();
  // IsChild accepts any descendant; a focus outside this window leaves the saved control as it
  // was.
  if (focus != nullptr && IsChild(window_, focus)) savedFocus_ = focus;
}

void TopLevelWindow::Activated(bool active) {
  if (!active) {
    KeepFocus();
  } else if (!IsIconic(window_)) {
    RestoreFocus();
  }
}

void TopLevelWindow::RestoreFocus() {
  // The saved handle may name a control destroyed since, and IsWindow drops it then.
  HWND focus = savedFocus_ != nullptr && IsWindow(savedFocus_) ? savedFocus_ : nullptr;
  if (focus == nullptr) {
    const ControlLayout* first = FirstFocus(layout_);
    focus = first != nullptr ? built_.Control(first->name) : nullptr;
  }
  if (focus == nullptr) return;
  // The flag is set only across SetFocus, so whatever is reported meanwhile counts as a return to
  // the window, not a move by the user.
  restoringFocus_ = true;
  SetFocus(focus);
  restoringFocus_ = false;
}

LRESULT CALLBACK TopLevelWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TopLevelWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TopLevelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE find no object yet and get the default handling.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      TopLevelWindowOpened();
      return self->Handle(message, wParam, lParam);
    case WM_NCDESTROY: {
      // The object handles the message first. The link is then cleared so no later message reaches
      // the object, and Destroyed, which may delete the object, is the last call that touches it.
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
