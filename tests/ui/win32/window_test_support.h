#pragma once

// Helpers of the Win32 window tests: a folder of files under the system's temporary folder,
// finding controls by name, reading their texts and places, and running the queued messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/win32/window_builder.h"
#include "ui/win32/windows_api.h"

#include <commctrl.h>

namespace quillmark::testing {

// Runs what is queued for this thread: posted messages, paints, timers.
inline void RunQueuedMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

inline HWND Control(HWND window, const char* name) {
  const HWND control = FindNamedControl(window, name);
  if (control == nullptr) ADD_FAILURE() << "no control " << name;
  return control;
}

inline std::u16string TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return std::u16string(text.begin(), text.end());
}

inline void SetTextOf(HWND window, const std::u16string& text) {
  SetWindowTextW(window, std::wstring(text.begin(), text.end()).c_str());
}

// The lists are virtual list views of one column (ui/win32/virtual_list_view.h), read and set
// here as any program in this process does.
inline int ListCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

inline std::vector<std::u16string> ListRows(HWND list) {
  std::vector<std::u16string> rows;
  const int count = ListCount(list);
  for (int row = 0; row < count; ++row) {
    std::wstring text(1024, L'\0');
    LVITEMW item{};
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    text.resize(static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item))));
    rows.emplace_back(text.begin(), text.end());
  }
  return rows;
}

inline std::vector<int> SelectedRows(HWND list) {
  std::vector<int> rows;
  const int count = ListCount(list);
  for (int row = 0; row < count; ++row) {
    if (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
  }
  return rows;
}

// Sets the state `mask` of one row (-1: every row) to `state`, as another part of the program could.
inline void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}
inline void SelectRow(HWND list, int row) { SetRowState(list, row, LVIS_SELECTED, LVIS_SELECTED); }
// The row of a list of one choice: selected, with the focus.
inline void ChooseRow(HWND list, int row) {
  SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
inline int ChosenRow(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}
inline void FocusRow(HWND list, int row) { SetRowState(list, row, LVIS_FOCUSED, LVIS_FOCUSED); }
inline int FocusedRow(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

inline RECT RowBox(HWND list, int row) {
  RECT box{};
  box.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
  return box;
}

// A click as the mouse gives it, in the middle of the control.
inline void Click(HWND control) {
  RECT box;
  GetClientRect(control, &box);
  const LPARAM middle = MAKELPARAM(box.right / 2, box.bottom / 2);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(control, WM_LBUTTONUP, 0, middle);
  RunQueuedMessages();
}

// The colour of each pixel of `list` as it paints itself.
class Painted {
 public:
  explicit Painted(HWND list) {
    GetClientRect(list, &box_);
    const HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, box_.right, box_.bottom);
    ReleaseDC(nullptr, screen);
    previous_ = SelectObject(dc_, bitmap_);
    SendMessageW(list, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc_), 0);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
  }
  ~Painted() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Painted(const Painted&) = delete;
  Painted& operator=(const Painted&) = delete;

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // Whether some pixel of the row's stretch from `left` to `right` differs from `colour`.
  bool Marked(const RECT& row, int left, int right, COLORREF colour) const {
    for (int y = row.top; y < row.bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (At(x, y) != colour) return true;
      }
    }
    return false;
  }

 private:
  RECT box_{};
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned attempt = GetTickCount(); !created_; ++attempt) {
      path_ = base / ("quillmark-win32-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
      created_ = std::filesystem::create_directory(path_);
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  void Files(std::initializer_list<const char*> names) const {
    for (const char* name : names) std::ofstream(path_ / name) << name;
  }
  void Folder(const char* name) const { std::filesystem::create_directory(path_ / name); }
  std::u16string Path() const { return path_.u16string(); }

  // The names of the files on disk, sorted by code point.
  std::vector<std::u16string> FilesOnDisk() const {
    std::vector<std::u16string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().u16string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
  bool created_ = false;
};

}  // namespace quillmark::testing
