// The other program of ListReadingTest: reads a list of another process as screen readers and
// automation tools do, and writes what it read to a file, in UTF-16, a line each: "count N", then
// "row I<tab>text" for every row whose number is a multiple of `every` and for the last one (each
// message between processes takes Wine a while), then "selected I" for each selected row. A list
// box is read by LB_ messages, whose buffers the system copies between the processes; a list view
// by LVM_ messages on memory taken in the list's process. Last, where the system's accessibility
// gives the list one child a row, "name I<tab>accessible name" for the same rows.
//
//   win32_list_reader <list window, decimal> <output file> <every>
//   win32_list_reader find <output file> <every>   the file list of the first Quillmark window
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

HWND FindFileList() {
  const HWND window = FindWindowExW(nullptr, nullptr, L"QuillmarkRename", nullptr);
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

bool Wanted(long row, long rows, long every) { return row % every == 0 || row == rows - 1; }

void AccessibleNames(HWND list, long rows, long every, std::wstring& out) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))))
    return;
  long children = 0;
  if (SUCCEEDED(accessible->get_accChildCount(&children)) && children == rows && rows > 0) {
    for (long child = 1; child <= children; ++child) {
      if (!Wanted(child - 1, rows, every)) continue;
      VARIANT which;
      VariantInit(&which);
      which.vt = VT_I4;
      which.lVal = child;
      BSTR name = nullptr;
      out += L"name " + std::to_wstring(child - 1) + L"\t";
      if (SUCCEEDED(accessible->get_accName(which, &name)) && name != nullptr) {
        out.append(name, SysStringLen(name));
        SysFreeString(name);
      }
      out += L'\n';
    }
  }
  accessible->Release();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const long every = std::max(std::wcstol(argv[3], nullptr, 10), 1L);
  const HWND list = std::wcscmp(argv[1], L"find") == 0
                        ? FindFileList()
                        : reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(argv[1], nullptr, 10)));
  if (list == nullptr || !IsWindow(list)) return 3;
  wchar_t className[64] = {};
  GetClassNameW(list, className, 64);
  const bool listView = _wcsicmp(className, WC_LISTVIEWW) == 0;

  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  constexpr std::size_t kRemoteBytes = 4096;
  void* remote = listView && process != nullptr
                     ? VirtualAllocEx(process, nullptr, kRemoteBytes, MEM_COMMIT, PAGE_READWRITE)
                     : nullptr;
  if (listView && remote == nullptr) return 4;

  std::wstring out;
  const LRESULT rows = SendMessageW(list, listView ? LVM_GETITEMCOUNT : LB_GETCOUNT, 0, 0);
  std::wstring text;
  out += L"count " + std::to_wstring(rows) + L"\n";
  for (LRESULT row = 0; row < rows; ++row) {
    if (!Wanted(static_cast<long>(row), static_cast<long>(rows), every)) continue;
    if (listView) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(row);
      item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
      item.cchTextMax = static_cast<int>((kRemoteBytes - sizeof(LVITEMW)) / sizeof(wchar_t));
      WriteProcessMemory(process, remote, &item, sizeof(item), nullptr);
      const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
      text.assign(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
      ReadProcessMemory(process, item.pszText, text.data(), text.size() * sizeof(wchar_t), nullptr);
    } else {
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, row, 0);
      text.assign(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
      const LRESULT got = SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    }
    out += L"row " + std::to_wstring(row) + L"\t" + text + L"\n";
  }
  if (listView) {
    for (LRESULT row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); row >= 0;
         row = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) {
      out += L"selected " + std::to_wstring(row) + L"\n";
    }
  } else {
    const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    std::vector<int> selected(static_cast<std::size_t>(count > 0 ? count : 0));
    SendMessageW(list, LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
    for (const int row : selected) out += L"selected " + std::to_wstring(row) + L"\n";
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  if (process != nullptr) CloseHandle(process);

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  AccessibleNames(list, static_cast<long>(rows), every, out);
  CoUninitialize();

  FILE* file = _wfopen(argv[2], L"wb");
  if (file == nullptr) return 5;
  std::fwrite(out.data(), sizeof(wchar_t), out.size(), file);
  std::fclose(file);
  return 0;
}
