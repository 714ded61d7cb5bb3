#pragma once

// Reading a list of another process as screen readers and automation tools do: a list box by LB_
// messages, whose buffers the system copies between the processes; a list view by LVM_ messages on
// memory taken in the list's process; the rows' names by the system's accessibility. Shared by the
// list reading test and its second program, list_reader.cpp, which reads a list of the test's own
// process. No test framework here: the second program has none.

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmark::testing {

// The list of many choices in `window` (the file list), of whichever kind it is; null for none.
inline HWND FindManyChoiceList(HWND window) {
  HWND found = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const bool many = _wcsicmp(className, L"ListBox") == 0     ? (style & LBS_MULTIPLESEL) != 0
                          : _wcsicmp(className, WC_LISTVIEWW) == 0 ? (style & LVS_SINGLESEL) == 0
                                                                   : false;
        if (!many) return TRUE;
        *reinterpret_cast<HWND*>(data) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A list of the process `process`, read by the messages of its kind.
class RemoteList {
 public:
  RemoteList(HWND list, HANDLE process) : list_(list), process_(process) {
    wchar_t className[64] = {};
    GetClassNameW(list, className, 64);
    listView_ = _wcsicmp(className, WC_LISTVIEWW) == 0;
    if (listView_) remote_ = VirtualAllocEx(process_, nullptr, kRemoteBytes, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteList() {
    if (remote_ != nullptr) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
  }
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;

  // False when a list view's memory could not be taken in its process.
  bool usable() const { return !listView_ || remote_ != nullptr; }

  std::size_t Count() const {
    const LRESULT count = SendMessageW(list_, listView_ ? LVM_GETITEMCOUNT : LB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  std::u16string Text(std::size_t row) const {
    std::wstring text;
    if (!listView_) {
      const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, row, 0);
      if (length < 0) return u"(no row)";
      text.assign(static_cast<std::size_t>(length) + 1, L'\0');
      const LRESULT got = SendMessageW(list_, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    } else {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(row);
      item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote_) + sizeof(LVITEMW));
      item.cchTextMax = static_cast<int>((kRemoteBytes - sizeof(LVITEMW)) / sizeof(wchar_t));
      if (!WriteProcessMemory(process_, remote_, &item, sizeof(item), nullptr)) return u"(no memory)";
      const LRESULT length = SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_));
      text.assign(static_cast<std::size_t>(std::max<LRESULT>(length, 0)), L'\0');
      ReadProcessMemory(process_, item.pszText, text.data(), text.size() * sizeof(wchar_t), nullptr);
    }
    return std::u16string(text.begin(), text.end());
  }

  bool Selected(std::size_t row) const {
    return listView_ ? (SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0
                     : SendMessageW(list_, LB_GETSEL, row, 0) > 0;
  }
  std::size_t SelectedCount() const {
    const LRESULT count = SendMessageW(list_, listView_ ? LVM_GETSELECTEDCOUNT : LB_GETSELCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  // The selected rows in order: a list view's asked one after another, a list box's all at once.
  std::vector<std::size_t> SelectedRows() const {
    std::vector<std::size_t> rows;
    if (listView_) {
      for (LRESULT row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); row >= 0;
           row = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
        rows.push_back(static_cast<std::size_t>(row));
      }
      return rows;
    }
    std::vector<int> selected(SelectedCount());
    SendMessageW(list_, LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
    for (const int row : selected) rows.push_back(static_cast<std::size_t>(row));
    return rows;
  }

 private:
  static constexpr std::size_t kRemoteBytes = 4096;
  HWND list_;
  HANDLE process_;
  bool listView_ = false;
  void* remote_ = nullptr;
};

// The names the system's accessibility gives the rows of `list` for which `wanted` holds, by row;
// none where the system gives the list's rows no names of their own (Wine names the list alone).
// The thread must have opened COM.
inline std::optional<std::map<std::size_t, std::u16string>> AccessibleRowNames(
    HWND list, std::size_t rows, const std::function<bool(std::size_t)>& wanted) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))))
    return std::nullopt;
  long children = 0;
  std::optional<std::map<std::size_t, std::u16string>> names;
  if (SUCCEEDED(accessible->get_accChildCount(&children)) && static_cast<std::size_t>(children) == rows && rows > 0) {
    names.emplace();
    for (long child = 1; child <= children; ++child) {
      const auto row = static_cast<std::size_t>(child - 1);
      if (!wanted(row)) continue;
      VARIANT which;
      VariantInit(&which);
      which.vt = VT_I4;
      which.lVal = child;
      BSTR name = nullptr;
      if (SUCCEEDED(accessible->get_accName(which, &name)) && name != nullptr) {
        (*names)[row].assign(reinterpret_cast<const char16_t*>(name), SysStringLen(name));
        SysFreeString(name);
      } else {
        (*names)[row] = u"(no name)";
      }
    }
  }
  accessible->Release();
  return names;
}

}  // namespace quillmark::testing
