// The reference of the Windows start rows: the least a Win32 program does to show a folder's files
// in a list people can choose from. It lists its current folder in one FindFirstFileExW pass into
// one 16-bit text, sorts the names in the program's natural order (the same names in the same
// order as ours), and shows them in a no-data, owner-drawn list box of multiple selection that
// draws each row from that text. No other control, no picture, no font of its own.
#include <windows.h>

#include <cwchar>

#include "platform/name_list.h"
#include "ui/model/natural_order.h"

namespace {

quillmark::NameList names;
HWND list = nullptr;

void ReadCurrentFolder() {
  WIN32_FIND_DATAW data{};
  const HANDLE find =
      FindFirstFileExW(L"*", FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    names.Append(std::u16string_view(reinterpret_cast<const char16_t*>(data.cFileName), wcslen(data.cFileName)));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  quillmark::NaturalSortBuffers buffers;
  quillmark::SortNaturally(names, buffers);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.itemID >= names.size()) return TRUE;
      const std::u16string_view name = names[item.itemID];
      const bool selected = (item.itemState & ODS_SELECTED) != 0;
      SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      ExtTextOutW(item.hDC, item.rcItem.left + 1, item.rcItem.top, ETO_OPAQUE | ETO_CLIPPED, &item.rcItem,
                  reinterpret_cast<const wchar_t*>(name.data()), static_cast<UINT>(name.size()), nullptr);
      return TRUE;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ReadCurrentFolder();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"PlainVirtualList";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, L"PlainVirtualList", L"Plain virtual list", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 560, 420, nullptr, nullptr, instance, nullptr);
  list = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT,
      168, 8, 169, 230, window, nullptr, instance, nullptr);
  SendMessageW(list, LB_SETCOUNT, names.size(), 0);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
