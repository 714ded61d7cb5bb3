// The other program of ListReadingTest: reads a list of another process as screen readers and
// automation tools do (remote_list.h), and writes what it read to a file, in UTF-16, a line each:
// "count N", then "row I<tab>text" for every row whose number is a multiple of `every` and for the
// last one (each message between processes takes Wine a while), then "selected I" for each selected
// row. Last, where the system's accessibility gives the list one child a row, "name I<tab>accessible
// name" for the same rows.
//
//   win32_list_reader <list window, decimal> <output file> <every>
//   win32_list_reader find <output file> <every>   the file list of the first Quillmark window
#include "tests/ui/win32/remote_list.h"

#include <cstdio>
#include <cwchar>
#include <string>

using quillmark::testing::AccessibleRowNames;
using quillmark::testing::FindManyChoiceList;
using quillmark::testing::RemoteList;

namespace {

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::size_t every = static_cast<std::size_t>(std::max(std::wcstol(argv[3], nullptr, 10), 1L));
  const HWND list = std::wcscmp(argv[1], L"find") == 0
                        ? FindManyChoiceList(FindWindowExW(nullptr, nullptr, L"QuillmarkRename", nullptr))
                        : reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(argv[1], nullptr, 10)));
  if (list == nullptr || !IsWindow(list)) return 3;

  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  std::wstring out;
  std::size_t rows = 0;
  const auto wanted = [&](std::size_t row) { return row % every == 0 || row + 1 == rows; };
  {
    const RemoteList remote(list, process);
    if (!remote.usable()) return 4;
    rows = remote.Count();
    out += L"count " + std::to_wstring(rows) + L"\n";
    for (std::size_t row = 0; row < rows; ++row) {
      if (wanted(row)) out += L"row " + std::to_wstring(row) + L"\t" + Wide(remote.Text(row)) + L"\n";
    }
    for (const std::size_t row : remote.SelectedRows()) out += L"selected " + std::to_wstring(row) + L"\n";
  }
  if (process != nullptr) CloseHandle(process);

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (const auto names = AccessibleRowNames(list, rows, wanted)) {
    for (const auto& [row, name] : *names) out += L"name " + std::to_wstring(row) + L"\t" + Wide(name) + L"\n";
  }
  CoUninitialize();

  FILE* file = _wfopen(argv[2], L"wb");
  if (file == nullptr) return 5;
  std::fwrite(out.data(), sizeof(wchar_t), out.size(), file);
  std::fclose(file);
  return 0;
}
