#include "ui/win32/progress_window.h"

#include <commctrl.h>

#include <optional>
#include <utility>

#include "ui/model/window_layout.h"
#include "ui/win32/win32_controls.h"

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

ProgressWindow::ProgressWindow(HWND owner, EventReport report)
    : TopLevelWindow(ProgressLayout()), owner_(owner), report_(std::move(report)) {
  RegisterProgressBarClass();
  Create(kClassName, owner_);
}

ProgressWindow::~ProgressWindow() {
  if (window() != nullptr) DestroyWindow(window());
}

void ProgressWindow::Show() {
  const HWND window = this->window();
  if (window == nullptr || IsWindowVisible(window)) return;
  // Over the owner where it stands now, which may not be where it stood when this was created.
  Place(owner_);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetFocus(built().Control(FirstFocus(ProgressLayout())->name));
}

void ProgressWindow::Hide() {
  const HWND window = this->window();
  if (window == nullptr || !IsWindowVisible(window)) return;
  // The owner takes the activation back before the window goes, as at the end of a dialog box;
  // otherwise the system hands it to whatever window comes next, perhaps another program's.
  if (GetActiveWindow() == window) SetActiveWindow(owner_);
  ShowWindow(window, SW_HIDE);
}

LRESULT ProgressWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // The keys never come this way: the owner's wait reports them as they are pressed.
      const BuiltControl* control = lParam != 0 ? built().ById(LOWORD(wParam)) : nullptr;
      if (control == nullptr || !report_) return 0;
      if (const std::optional<EventKind> kind = EventOf(control->layout->kind, HIWORD(wParam)))
        report_(control->layout->name, {*kind});
      return 0;
    }
    case WM_CLOSE:
      // The close box, Alt+F4 or the system: reported, not obeyed; the window model hides it.
      if (report_) report_(ProgressLayout().name, {EventKind::Close});
      return 0;
    default:
      break;
  }
  return TopLevelWindow::Handle(message, wParam, lParam);
}

}  // namespace quillmark
