#include "ui/win32/rename.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "platform/current_folder.h"
#include "ui/model/window_layout.h"
#include "ui/win32/application.h"
#include "ui/win32/screen_units.h"
#include "ui/win32/win32_text.h"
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
    : controls_(built_),
      // The first folder is read while the window is built, which takes longer than reading it.
      controller_(controls_, platform, files, Native, StartFolder(startFolder), std::move(lister)),
      background_(RenameLayout().backgroundPicture),
      openFolder_("folder-open.png"),
      closedFolder_("folder-closed.png") {
  if (!Create(kClassName, RenameLayout())) return;
  built_.Build(window(), RenameLayout());
  controls_.AttachLists();
  // The progress window's Stop comes here, as if it were one of this window's controls.
  controls_.ReportEventsTo(
      [this](std::string_view control, const ControlEvent& event) { return controller_.Handle(control, event); });

  controls_.MeasureListRows();

  controller_.Start();
  savedFocus_ = GetFocus();
  ShowWindow(window(), SW_SHOW);
  UpdateWindow(window());
  SetFocus(savedFocus_);
}

Rename::~Rename() {
  if (window() != nullptr) DestroyWindow(window());
}

LRESULT Rename::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      return 1;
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
    case WM_TIMER:
      if (controls_.Tick(wParam)) return 0;
      break;
    case WM_CLOSE:
      // The close box, Alt+F4, the task bar or the system: the window model may keep the window
      // open for now, while work it cannot leave half done ends.
      if (controller_.Handle(RenameLayout().name, {EventKind::Close})) return 0;
      break;
    case WM_NOTIFY:
      if (const auto answer = controls_.ListNotify(*reinterpret_cast<const NMHDR*>(lParam))) return *answer;
      if (const auto drawn = built_.CustomDraw(*reinterpret_cast<const NMHDR*>(lParam))) return *drawn;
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
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_HELP:
      // F1, wherever the focus is in the window: the system sends it up from the focused control.
      controller_.Handle(FocusedName(), {EventKind::Help});
      return TRUE;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      controls_.MeasureListRows();
      return 0;
    case WM_SETFOCUS:
      if (savedFocus_ != nullptr && IsWindow(savedFocus_)) {
        restoringFocus_ = true;
        SetFocus(savedFocus_);
        restoringFocus_ = false;
      }
      return 0;
    default:
      break;
  }
  return TopLevelWindow::Handle(message, wParam, lParam);
}

void Rename::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
    // Enter and Esc, as the dialog manager passes them on: Enter for the focused control, Esc for
    // the window.
    if (LOWORD(wParam) == IDOK) controller_.Handle(FocusedName(), {EventKind::Enter});
    if (LOWORD(wParam) == IDCANCEL) controller_.Handle(RenameLayout().name, {EventKind::Escape});
    return;
  }
  const BuiltControl* control = built_.ById(LOWORD(wParam));
  if (control == nullptr) return;
  const std::optional<EventKind> kind = EventOf(control->layout->kind, HIWORD(wParam));
  if (!kind) return;
  const FocusCause cause =
      restoringFocus_ || controls_.restoringFocus() ? FocusCause::WindowActivated : FocusCause::Moved;
  controller_.Handle(control->layout->name, {*kind, cause});
}

std::string_view Rename::FocusedName() const {
  const BuiltControl* focused = built_.ByWindow(GetFocus());
  return focused != nullptr ? focused->layout->name : std::string_view();
}

void Rename::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window(), focus)) savedFocus_ = focus;
    return;
  }
  if (IsIconic(window()) || savedFocus_ == nullptr || !IsWindow(savedFocus_)) return;
  // Handing the focus back is no move of the focus: batxt keeps a typed name.
  restoringFocus_ = true;
  SetFocus(savedFocus_);
  restoringFocus_ = false;
}

void Rename::DrawRow(const DRAWITEMSTRUCT& item) const { controls_.DrawRow(item, openFolder_, closedFolder_); }

void Rename::PaintBackground(HDC dc) const {
  RECT client;
  GetClientRect(window(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Unscaled at 96 dots per inch, its right and bottom edges cut off by the client area.
  const int dpi = built_.dpi();
  const RECT picture{0, 0, MulDiv(background_.width(), dpi, 96), MulDiv(background_.height(), dpi, 96)};
  background_.Draw(dc, picture);
}

}  // namespace quillmark
