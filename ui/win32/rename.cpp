#include "ui/win32/rename.h"

#include <commctrl.h>

#include <utility>

#include "platform/current_folder.h"
#include "ui/model/window_layout.h"
#include "ui/win32/application.h"
#include "ui/win32/windows_paths.h"

namespace quillmark {

namespace {

constexpr wchar_t kClassName[] = L"QuillmarkRename";

std::u16string StartFolder(const std::u16string& given) {
  return CleanFolderPath(given.empty() ? CurrentFolder() : given);
}

std::u16string Native(std::u16string_view cleanPath) { return NativeFolderPath(cleanPath); }

}  // namespace

Rename::Rename(Platform& platform, const std::u16string& startFolder, FileOperations& files, FolderLister lister)
    : TopLevelWindow(RenameLayout()),
      controls_(built()),
      // The first folder is read while the window is built, which takes longer than reading it.
      controller_(controls_, platform, files, Native, StartFolder(startFolder), std::move(lister)),
      openFolder_("folder-open.png"),
      closedFolder_("folder-closed.png") {
  if (!Create(kClassName)) return;
  controls_.AttachLists();
  // Everything the user does goes this way, the progress window's Stop too, as if it were one of
  // this window's controls.
  controls_.ReportEventsTo(
      [this](std::string_view control, const ControlEvent& event) { return controller_.Handle(control, event); });

  controls_.MeasureListRows();

  controller_.Start();
  const HWND focus = GetFocus();
  KeepFocus();
  ShowWindow(window(), SW_SHOW);
  UpdateWindow(window());
  SetFocus(focus);
}

Rename::~Rename() {
  if (window() != nullptr) DestroyWindow(window());
}

LRESULT Rename::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (controls_.Tick(wParam)) return 0;
      break;
    case WM_CLOSE:
      // The close box, Alt+F4, the task bar or the system: the window model may keep the window
      // open for now, while work it cannot leave half done ends.
      if (controls_.Report(RenameLayout().name, {EventKind::Close})) return 0;
      break;
    case WM_NOTIFY:
      if (const auto answer = controls_.ListNotify(*reinterpret_cast<const NMHDR*>(lParam))) return *answer;
      if (const auto drawn = built().CustomDraw(*reinterpret_cast<const NMHDR*>(lParam))) return *drawn;
      break;
    case WM_MEASUREITEM: {
      // Asked while a list is created, before its font is known, and again whenever it is placed.
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      item.itemHeight = controls_.RowHeight(item).value_or(16);
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_HELP:
      // F1, wherever the focus is in the window: the system sends it up from the focused control.
      controls_.Report(FocusedName(), {EventKind::Help});
      return TRUE;
    default:
      break;
  }
  return TopLevelWindow::Handle(message, wParam, lParam);
}

void Rename::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
    // Enter and Esc, as the dialog manager passes them on: Enter for the focused control, Esc for
    // the window, each pressed now or held down.
    if (LOWORD(wParam) == IDOK) controls_.Report(FocusedName(), {.kind = EventKind::Enter, .press = DialogKeyPress()});
    if (LOWORD(wParam) == IDCANCEL)
      controls_.Report(RenameLayout().name, {.kind = EventKind::Escape, .press = DialogKeyPress()});
    return;
  }
  const BuiltControl* control = built().ById(LOWORD(wParam));
  if (control == nullptr) return;
  const std::optional<EventKind> kind = EventOf(control->layout->kind, HIWORD(wParam));
  if (!kind) return;
  const FocusCause cause =
      restoringFocus() || controls_.restoringFocus() ? FocusCause::WindowActivated : FocusCause::Moved;
  controls_.Report(control->layout->name, {*kind, cause});
}

std::string_view Rename::FocusedName() const {
  const BuiltControl* focused = built().ByWindow(GetFocus());
  return focused != nullptr ? focused->layout->name : std::string_view();
}

void Rename::Rescaled() { controls_.MeasureListRows(); }

void Rename::DrawRow(const DRAWITEMSTRUCT& item) const { controls_.DrawRow(item, openFolder_, closedFolder_); }

}  // namespace quillmark
