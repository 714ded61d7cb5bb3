// The Windows rows of the performance table, run under Wine by scripts/bench-windows: the start of
// Quillmark-2000.exe in a big folder until its file list is painted, against a minimal Win32 window
// that shows the same names in a virtual list (plain_virtual_list.cpp), and the memory a million
// names cost the program against what they cost the reference.
//
//   quillmark_windows_bench <ours.exe> <reference.exe> <tiny folder> <big folder> <huge folder>
//
// Samples of ours and of the reference take turns, so a slow spell of the shared machine hits both.
// A sample whose window shows another number of rows than the folder holds fails its row.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Folder {
  std::wstring path;
  std::size_t files = 0;
  std::size_t utf16Bytes = 0;  // the names' own size, without terminators
};

Folder Survey(const std::wstring& path) {
  Folder folder{path};
  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return folder;
  do {
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    ++folder.files;
    folder.utf16Bytes += wcslen(data.cFileName) * sizeof(wchar_t);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return folder;
}

struct Sample {
  double seconds = -1;   // from the start of the process to its list painted
  double peakMiB = -1;   // the process's peak working set
  std::size_t rows = 0;  // the rows its file list holds
};

struct Search {
  DWORD process;
  HWND window = nullptr;
};

BOOL CALLBACK FindTopWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.process || !IsWindowVisible(window)) return TRUE;
  search.window = window;
  return FALSE;
}

// The list view of multiple selection: the file list in ours, the only list in the reference.
BOOL CALLBACK FindFileList(HWND child, LPARAM data) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  if (_wcsicmp(className, WC_LISTVIEWW) != 0 || (GetWindowLongW(child, GWL_STYLE) & LVS_SINGLESEL)) return TRUE;
  *reinterpret_cast<HWND*>(data) = child;
  return FALSE;
}

double Now() {
  LARGE_INTEGER counter;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Sample Start(const std::wstring& program, const Folder& folder) {
  Sample sample;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  const double start = Now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path.c_str(),
                      &startup, &process)) {
    std::fwprintf(stderr, L"cannot start %ls\n", program.c_str());
    return sample;
  }
  // Idle: the window is built and filled, and its message loop waits.
  WaitForInputIdle(process.hProcess, 600'000);
  Search search{process.dwProcessId};
  for (int attempt = 0; attempt < 60'000 && search.window == nullptr; ++attempt) {
    EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&search));
    if (search.window == nullptr) Sleep(1);
  }
  HWND list = nullptr;
  if (search.window != nullptr) {
    EnumChildWindows(search.window, FindFileList, reinterpret_cast<LPARAM>(&list));
    const auto rows = [&] {
      return list == nullptr
                 ? 0
                 : static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0));
    };
    // Ours shows its window while a long first reading is still under way, with no rows but how far
    // the reading has got: the start is over once the list holds the folder's rows. A window that
    // never shows them is given up after a while, and its row fails.
    const double giveUp = Now() + 120;
    while (list != nullptr && rows() != folder.files && Now() < giveUp) Sleep(1);
    // Paints what is still to be painted, the list included, and returns when it is done.
    RedrawWindow(search.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    sample.seconds = Now() - start;
    sample.rows = rows();
  }
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory))) {
    sample.peakMiB = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 60'000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return sample;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Measured {
  std::vector<double> seconds;
  std::vector<double> peakMiB;
  bool rowsRight = true;
};

void Print(const char* measure, double ours, double reference, double target, const char* unit, int& missed) {
  const double ratio = reference > 0 ? ours / reference : -1;
  const bool ok = ratio >= 0 && ratio <= target;
  if (!ok) ++missed;
  std::printf("%-58s %10.1f %10.1f %s %7.2fx  <= %.1fx  %s\n", measure, ours, reference, unit, ratio, target,
              ok ? "ok" : "MISSED");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fwprintf(stderr, L"usage: %ls <ours.exe> <reference.exe> <tiny folder> <big folder> <huge folder>\n", argv[0]);
    return 2;
  }
  const std::wstring ours = argv[1];
  const std::wstring reference = argv[2];
  const Folder tiny = Survey(argv[3]);
  const Folder big = Survey(argv[4]);
  const Folder huge = Survey(argv[5]);
  std::printf("folders: %zu, %zu and %zu files; the huge one's names are %.1f MiB in UTF-16\n", tiny.files, big.files,
              huge.files, static_cast<double>(huge.utf16Bytes) / (1024.0 * 1024.0));

  int missed = 0;
  const auto measure = [&](const Folder& folder, int samples, Measured& oursFigures, Measured& referenceFigures) {
    for (int i = 0; i < samples; ++i) {
      for (auto [program, figures] : {std::pair{&ours, &oursFigures}, std::pair{&reference, &referenceFigures}}) {
        const Sample sample = Start(*program, folder);
        std::fwprintf(stderr, L"%ls in %ls: %.2f s, %.1f MiB, %zu rows\n", program->c_str(), folder.path.c_str(),
                      sample.seconds, sample.peakMiB, sample.rows);
        figures->seconds.push_back(sample.seconds * 1000.0);
        figures->peakMiB.push_back(sample.peakMiB);
        if (sample.rows != folder.files || sample.seconds < 0) figures->rowsRight = false;
      }
    }
  };

  Measured oursTiny, referenceTiny, oursBig, referenceBig, oursHuge, referenceHuge;
  measure(tiny, 3, oursTiny, referenceTiny);
  measure(big, 5, oursBig, referenceBig);
  measure(huge, 3, oursHuge, referenceHuge);

  std::printf("\n%-58s %10s %10s\n", "measure (median; Wine)", "ours", "reference");
  Print("start in 100,000 files until the list is painted", Median(oursBig.seconds), Median(referenceBig.seconds), 1.3,
        "ms", missed);
  Print("start in 1,000,000 files until the list is painted", Median(oursHuge.seconds), Median(referenceHuge.seconds),
        1.3, "ms", missed);
  // What the names cost: the peak with a million files less the peak with ten. Wine keeps a whole
  // folder's entries while it is listed (long and short names, sizes, times), about five times the
  // names' own size, so the floor is the reference's growth; the names' size is printed beside it.
  const double namesMiB = static_cast<double>(huge.utf16Bytes) / (1024.0 * 1024.0);
  const double oursGrowth = Median(oursHuge.peakMiB) - Median(oursTiny.peakMiB);
  const double referenceGrowth = Median(referenceHuge.peakMiB) - Median(referenceTiny.peakMiB);
  Print("peak memory growth, 10 to 1,000,000 files", oursGrowth, referenceGrowth, 1.3, "MiB", missed);
  std::printf("%-58s %10.1f %10.1f MiB  %5.2fx the names' UTF-16 (reference %.2fx)\n",
              "  peak with 10 files, with 1,000,000 files (ours)", Median(oursTiny.peakMiB), Median(oursHuge.peakMiB),
              oursGrowth / namesMiB, referenceGrowth / namesMiB);
  for (const auto& [name, figures] : {std::pair{"ours", &oursTiny}, std::pair{"ours", &oursBig},
                                      std::pair{"ours", &oursHuge}, std::pair{"reference", &referenceTiny},
                                      std::pair{"reference", &referenceBig}, std::pair{"reference", &referenceHuge}}) {
    if (!figures->rowsRight) {
      std::printf("FAILED: a window of %s showed another number of rows than its folder holds\n", name);
      ++missed;
    }
  }
  return missed == 0 ? 0 : 1;
}
