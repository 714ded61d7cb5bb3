#include "ui/win32/rename.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "platform/current_folder.h"
#include "ui/model/control_rules.h"
#include "ui/model/file_list_snapshot.h"
#include "ui/model/folder_chain.h"
#include "ui/model/shown_name.h"
#include "ui/model/window_layout.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/application.h"
#include "ui/win32/screen_units.h"
#include "ui/win32/win32_text.h"
#include "ui/win32/windows_paths.h"

namespace quillmark {

namespace {

constexpr wchar_t kClassName[] = L"QuillmarkRename";
constexpr int kIndentStep = 8;
// Deep paths would push the names out of a narrow list; past this depth rows stop moving right.
constexpr int kDeepestIndent = 6;

// What the engine reads of filList: the names of the last reading and the selection, read once.
FileListSnapshot SnapshotOf(HWND list, std::shared_ptr<const BrowsedFolder::Names> names) {
  RowSet selected(names ? names->size() : 0);
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count > 0) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    const LRESULT got = SendMessageW(list, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    for (int index = 0; index < got; ++index) {
      const int row = rows[static_cast<std::size_t>(index)];
      if (row >= 0) selected.Mark(static_cast<std::size_t>(row), static_cast<std::size_t>(row), true);
    }
  }
  return FileListSnapshot(std::move(names), std::move(selected));
}

// A typed letter would send the list's caret to the next name that starts with it; in this list
// only a click or the space bar acts on an entry, so letters are dropped before the list sees them.
LRESULT CALLBACK IgnoreTypedLetters(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                    DWORD_PTR /*data*/) {
  if (message == WM_CHAR && wParam != L' ') return 0;
  return DefSubclassProc(list, message, wParam, lParam);
}

void RegisterWindowClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

Rename::Rename(Platform& platform, const std::u16string& startFolder, FileOperations& files)
    : platform_(platform), files_(files), background_(RenameLayout().backgroundPicture) {
  // The first folder is read while the window is built, which takes longer than reading it.
  const std::u16string start = CleanFolderPath(startFolder.empty() ? CurrentFolder() : startFolder);
  folder_.ReadAhead(start);
  RegisterWindowClass(WindowProc);
  const WindowLayout& layout = RenameLayout();
  // A fixed frame with minimise and close but no maximise button.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame = PixelsOf({0, 0, layout.clientWidth, layout.clientHeight});
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  CreateWindowExW(0, kClassName, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                  frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return;

  built_.Build(window_, layout);
  drvList_ = built_.Control("drvList");
  dirList_ = built_.Control("dirList");
  filList_ = built_.Control("filList");
  chrA_ = built_.Control("chrA");
  chrB_ = built_.Control("chrB");
  convopt_ = built_.Control("convopt");
  delopt_ = built_.Control("delopt");
  batxt_ = built_.Control("batxt");
  chkCopy_ = built_.Control("chkCopy");
  SetWindowSubclass(filList_, IgnoreTypedLetters, 1, 0);

  MeasureFolderRows();

  SetStartState(start);
  savedFocus_ = built_.Control("cmdFilter");
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetFocus(savedFocus_);
}

Rename::~Rename() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK Rename::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Rename*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Rename*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Rename::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_;
  switch (message) {
    case WM_CREATE:
      TopLevelWindowOpened();
      return 0;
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
    case WM_NOTIFY:
      if (const auto drawn = built_.CustomDraw(*reinterpret_cast<const NMHDR*>(lParam))) return *drawn;
      break;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
      return TRUE;
    case WM_DRAWITEM:
      DrawFolderRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (lParam == 0 || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // Enter and Esc, as the dialog manager passes them on. No button is the window's default:
        // Enter presses the button that has the focus, and in the folder list opens the chosen
        // folder, as a double-click does.
        if (LOWORD(wParam) == IDOK) OnEnter();
        return 0;
      }
      if (const BuiltControl* control = built_.ById(LOWORD(wParam)); control != nullptr) {
        OnCommand(*control, HIWORD(wParam));
      }
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_HELP:
      // F1, wherever the focus is in the window: the system sends it up from the focused control.
      if (MainWindowKey(WindowKey::Help, FocusedControl::Other) == KeyVerdict::OpenAbout) ShowAboutQuillmark();
      return TRUE;
    case WM_DPICHANGED:
      built_.OnDpiChanged(wParam, lParam);
      MeasureFolderRows();
      return 0;
    case WM_SETFOCUS:
      if (savedFocus_ != nullptr && IsWindow(savedFocus_)) SetFocus(savedFocus_);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      TopLevelWindowClosed();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Rename::OnEnter() {
  const HWND focus = GetFocus();
  if (focus == dirList_) {
    OpenChosenFolder();
    return;
  }
  const BuiltControl* control = built_.ByWindow(focus);
  const FocusedControl focused = control != nullptr && control->layout->kind == ControlKind::PushButton
                                     ? FocusedControl::PushButton
                                     : FocusedControl::Other;
  // Pressed as a click presses it: the button shows it, then tells the window.
  if (MainWindowKey(WindowKey::Enter, focused) == KeyVerdict::PressFocusedButton) SendMessageW(focus, BM_CLICK, 0, 0);
}

void Rename::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window_, focus)) savedFocus_ = focus;
    return;
  }
  if (IsIconic(window_) || savedFocus_ == nullptr || !IsWindow(savedFocus_)) return;
  // Handing the focus back is no move of the focus: batxt keeps a typed name.
  restoringFocus_ = true;
  SetFocus(savedFocus_);
  restoringFocus_ = false;
}

void Rename::OnCommand(const BuiltControl& control, int code) {
  const std::string_view name = control.layout->name;
  if (name == "drvList" && code == CBN_SELCHANGE) {
    const LRESULT index = SendMessageW(drvList_, CB_GETCURSEL, 0, 0);
    // A drive that cannot be read leaves both lists where they were.
    if (index >= 0 && static_cast<std::size_t>(index) < drives_.size()) {
      OpenFolder(drives_[static_cast<std::size_t>(index)].root);
    }
  } else if (name == "dirList" && code == LBN_DBLCLK) {
    OpenChosenFolder();
  } else if (name == "refrsh" && code == BN_CLICKED) {
    RereadFileList();
  } else if ((name == "chrA" || name == "chrB") && code == EN_CHANGE) {
    CheckFilterBoxText(control.window);
  } else if (name == "batxt" && code == EN_SETFOCUS) {
    const FocusCause cause = restoringFocus_ ? FocusCause::WindowActivated : FocusCause::Moved;
    if (CommonNameOnFocus(cause) == FocusVerdict::Empty) SetText(batxt_, u"");
  } else if (name == "convopt" && code == BN_CLICKED) {
    // A click on a chosen option button leaves it chosen, as in an exclusive group.
    SendMessageW(convopt_, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(delopt_, BM_SETCHECK, BST_UNCHECKED, 0);
    EnableWindow(chrB_, TRUE);
  } else if (name == "delopt" && code == BN_CLICKED) {
    SendMessageW(delopt_, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(convopt_, BM_SETCHECK, BST_UNCHECKED, 0);
    EnableWindow(chrB_, FALSE);
  } else if (name == "cmdFilter" && code == BN_CLICKED) {
    RunFilter();
  } else if (name == "cmdBatchRename" && code == BN_CLICKED) {
    RunBatch();
  } else if (name == "lblAbout" && code == STN_CLICKED) {
    ShowAboutQuillmark();
  }
}

void Rename::SetStartState(const std::u16string& startFolder) {
  const std::u16string start = CleanFolderPath(startFolder);
  drives_ = BrowsableDrives(start);
  for (const Drive& drive : drives_) {
    SendMessageW(drvList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(drive.label).c_str()));
  }
  const std::optional<std::size_t> holder = DriveHolding(drives_, start);
  SendMessageW(drvList_, CB_SETCURSEL, holder ? static_cast<WPARAM>(*holder) : static_cast<WPARAM>(-1), 0);
  OpenFolder(start);
}

bool Rename::OpenFolder(const std::u16string& path) {
  if (!folder_.Open(path)) return false;
  const std::vector<ChainStep> chain = FolderChain(folder_.path());
  folderRows_.clear();
  SendMessageW(dirList_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(dirList_, LB_RESETCONTENT, 0, 0);
  const auto addRow = [this](const std::u16string& label, std::u16string rowPath, int depth) {
    folderRows_.push_back({std::move(rowPath), depth});
    const LRESULT row = SendMessageW(dirList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(label).c_str()));
    SendMessageW(dirList_, LB_SETITEMDATA, static_cast<WPARAM>(row), depth);
  };
  for (const ChainStep& step : chain) {
    addRow(NativeFolderPath(step.label), step.path, static_cast<int>(folderRows_.size()));
  }
  const int childDepth = static_cast<int>(chain.size());
  const BrowsedFolder::Names& children = folder_.folders();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::u16string child(children[i]);
    addRow(child, ChildPath(folder_.path(), child), childDepth);
  }
  const int current = static_cast<int>(chain.size()) - 1;
  SendMessageW(dirList_, LB_SETCURSEL, static_cast<WPARAM>(std::max(current, 0)), 0);
  SendMessageW(dirList_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(dirList_, nullptr, TRUE);
  // The directory list read the folder; the file list shows the files of that same reading.
  ShowFiles();
  return true;
}

void Rename::OpenChosenFolder() {
  const LRESULT row = SendMessageW(dirList_, LB_GETCURSEL, 0, 0);
  if (row < 0 || static_cast<std::size_t>(row) >= folderRows_.size()) return;
  OpenFolder(folderRows_[static_cast<std::size_t>(row)].path);
}

void Rename::ShowFiles() {
  shownFiles_ = folder_.files();
  std::size_t characters = 0;
  const BrowsedFolder::Names& names = *shownFiles_;
  for (std::size_t i = 0; i < names.size(); ++i) characters += names[i].size() + 1;
  SendMessageW(filList_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(filList_, LB_RESETCONTENT, 0, 0);
  SendMessageW(filList_, LB_INITSTORAGE, shownFiles_->size(), static_cast<LPARAM>(characters * sizeof(wchar_t)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    SendMessageW(filList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(ShownName(names[i])).c_str()));
  }
  SendMessageW(filList_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(filList_, nullptr, TRUE);
}

void Rename::RereadFileList() {
  if (folder_.RereadFiles()) ShowFiles();
}

void Rename::MeasureFolderRows() {
  // The folder rows are drawn by the window, as high as their font needs.
  const BuiltControl* folders = built_.ByWindow(dirList_);
  if (folders == nullptr) return;
  const HDC dc = GetDC(dirList_);
  const HGDIOBJ previous = SelectObject(dc, folders->font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(dirList_, dc);
  SendMessageW(dirList_, LB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
}

void Rename::DrawFolderRow(const DRAWITEMSTRUCT& item) const {
  if (item.hwndItem != dirList_) return;
  RECT box = item.rcItem;
  if (item.itemID != static_cast<UINT>(-1)) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const BuiltControl* control = built_.ByWindow(dirList_);
    const HBRUSH fill = selected                                               ? GetSysColorBrush(COLOR_HIGHLIGHT)
                        : control != nullptr && control->background != nullptr ? control->background
                                                                               : GetSysColorBrush(COLOR_WINDOW);
    FillRect(item.hDC, &box, fill);
    const LRESULT length = SendMessageW(dirList_, LB_GETTEXTLEN, item.itemID, 0);
    if (length >= 0) {
      std::wstring label(static_cast<std::size_t>(length) + 1, L'\0');
      label.resize(static_cast<std::size_t>(std::max<LRESULT>(
          SendMessageW(dirList_, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(label.data())), 0)));
      const HGDIOBJ previous = control != nullptr ? SelectObject(item.hDC, control->font) : nullptr;
      SetBkMode(item.hDC, TRANSPARENT);
      SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      RECT text = box;
      text.left += 2 + std::min(static_cast<int>(item.itemData), kDeepestIndent) * kIndentStep;
      DrawTextW(item.hDC, label.c_str(), static_cast<int>(label.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (previous != nullptr) SelectObject(item.hDC, previous);
    }
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &box);
}

void Rename::PaintBackground(HDC dc) const {
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Unscaled at 96 dots per inch, its right and bottom edges cut off by the client area.
  const int dpi = built_.dpi();
  const RECT picture{0, 0, MulDiv(background_.width(), dpi, 96), MulDiv(background_.height(), dpi, 96)};
  background_.Draw(dc, picture);
}

void Rename::CheckFilterBoxText(HWND box) {
  // Emptying the box is a change too: it comes back here, and the empty text is kept.
  if (CheckFilterBox(WindowText(box), platform_) == FilterBoxVerdict::Empty) SetText(box, u"");
}

bool Rename::IsChecked(HWND button) const { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

ApplyMode Rename::ChosenApplyMode() const { return IsChecked(chkCopy_) ? ApplyMode::Copy : ApplyMode::Rename; }

std::u16string Rename::DirPath() const { return NativeFolderPath(folder_.path()); }

void Rename::RunFilter() {
  std::optional<FilterMode> mode;
  if (IsChecked(convopt_)) mode = FilterMode::Convert;
  if (IsChecked(delopt_)) mode = FilterMode::Delete;
  const FileListSnapshot files = SnapshotOf(filList_, shownFiles_);
  const FilterRequest request{.chrA = WindowText(chrA_),
                              .chrB = WindowText(chrB_),
                              .mode = mode,
                              .apply = ChosenApplyMode(),
                              .fileList = files,
                              .dirPath = DirPath()};
  CarryOut(RunFilterCommand(request, platform_, files_));
}

void Rename::RunBatch() {
  const FileListSnapshot files = SnapshotOf(filList_, shownFiles_);
  const BatchRequest request{
      .commonName = WindowText(batxt_), .apply = ChosenApplyMode(), .fileList = files, .dirPath = DirPath()};
  CarryOut(RunBatchCommand(request, platform_, files_));
}

void Rename::CarryOut(CommandOutcome outcome) {
  switch (outcome) {
    case CommandOutcome::Nothing:
      break;
    case CommandOutcome::EmptyFilterBoxes:
      SetText(chrA_, u"");
      SetText(chrB_, u"");
      break;
    case CommandOutcome::FocusCommonName:
      SetFocus(batxt_);
      // Already focused, or in a window that is not active: no focus notice comes, yet the box
      // must end up empty all the same.
      SetText(batxt_, u"");
      break;
    case CommandOutcome::RereadFileList:
      RereadFileList();
      break;
  }
}

}  // namespace quillmark
