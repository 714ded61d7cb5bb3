#include "ui/win32/progress_window.h"

#include <commctrl.h>

#include <utility>

#include "ui/model/window_layout.h"

namespace quillmark {

namespace {

constexpr wchar_t kClassName[] = L"QuillmarkProgress";

// The bar is a common control: its class exists once the library registered it.
void RegisterProgressBarClass() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  (void)registered;
}

}  // namespace

ProgressWindow::ProgressWindow(HWND owner, Report report) : owner_(owner), report_(std::move(report)) {
  RegisterProgressBarClass();
  if (Create(kClassName, ProgressLayout(), Placement::CentredOnOwner, owner_)) built_.Build(window(), ProgressLayout());
}

ProgressWindow::~ProgressWindow() {
  if (window() != nullptr) DestroyWindow(window());
}

void ProgressWindow::Show() {
  const HWND window = this->window();
  if (window == nullptr || IsWindowVisible(window)) return;
  // Over the owner where it stands now, which may not be where it stood when this was created.
  RECT over;
  RECT own;
  GetWindowRect(owner_, &over);
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  SetWindowPos(window, nullptr, over.left + (over.right - over.left - width) / 2,
               over.top + (over.bottom - over.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetFocus(built_.Control("cmdStop"));
}

void ProgressWindow::Hide() {
  const HWND window = this->window();
  if (window == nullptr || !IsWindowVisible(window)) return;
  // The owner takes the activation back before the window goes, as at the end of a dialog box;
  // otherwise the system hands it to whatever window comes next, perhaps another program's.
  if (GetActiveWindow() == window) SetActiveWindow(owner_);
  ShowWindow(window, SW_HIDE);
}

void ProgressWindow::ReportStop() const {
  if (report_) report_("cmdStop", {EventKind::Click});
}

LRESULT ProgressWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (const auto brush = built_.Colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return *brush;
      break;
    case WM_COMMAND: {
      // Esc and Enter as the dialog manager passes them on (Stop is the one control that takes the
      // focus, so Enter is always meant for it), and the button itself.
      const int id = LOWORD(wParam);
      const BuiltControl* control = built_.ById(id);
      if (id == IDCANCEL || id == IDOK ||
          (control != nullptr && control->layout->name == "cmdStop" && HIWORD(wParam) == BN_CLICKED)) {
        ReportStop();
      }
      return 0;
    }
    case WM_CLOSE:
      // The close box, Alt+F4 or the system: a request to stop, not to hide the window.
      ReportStop();
      return 0;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
      if (message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) SetFocus(built_.Control("cmdStop"));
      return 0;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      return 0;
    default:
      break;
  }
  return TopLevelWindow::Handle(message, wParam, lParam);
}

}  // namespace quillmark
