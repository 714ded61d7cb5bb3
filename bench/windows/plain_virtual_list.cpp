// The reference of the Windows start rows: the least a Win32 program does to show a folder's files
// in a list people can choose from. It lists its current folder in one FindFirstFileExW pass into
// one 16-bit text, sorts the names in the program's natural order (the same names in the same
// order as ours), and shows them in a virtual, owner-drawn list view of one column and multiple
// selection (the control kind of ours) that draws each row from that text and tells a row's text
// to whoever asks. No other control, no picture, no font of its own.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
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
    case WM_MEASUREITEM: {
      // The rows as high as the list box's were: the font's height.
      TEXTMETRICW metrics{};
      const HDC dc = GetDC(window);
      const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, previous);
      ReleaseDC(window, dc);
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(metrics.tmHeight);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto& info = *reinterpret_cast<NMLVDISPINFOW*>(lParam);
      if (info.hdr.code != LVN_GETDISPINFOW || !(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) break;
      const std::size_t row = static_cast<std::size_t>(info.item.iItem);
      const std::u16string_view name = row < names.size() ? names[row] : std::u16string_view();
      const std::size_t length = std::min<std::size_t>(name.size(), static_cast<std::size_t>(info.item.cchTextMax) - 1);
      std::copy_n(name.data(), length, reinterpret_cast<char16_t*>(info.item.pszText));
      info.item.pszText[length] = L'\0';
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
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
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
                             LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                         168, 8, 169, 230, window, nullptr, instance, nullptr);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 165;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  SendMessageW(list, LVM_SETITEMCOUNT, names.size(), 0);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
