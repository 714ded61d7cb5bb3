// The Windows rows of the performance table, run under Wine by scripts/bench-windows: the start of
// Quillmark-2000.exe in a big folder until its file list is painted, against a minimal Win32 window
// that shows the same names in a virtual list (plain_virtual_list.cpp), and the memory a million
// names cost the program against what they cost the reference.
//
//   quillmark_windows_bench <ours.exe> <reference.exe> <tiny folder> <big folder> <huge folder>
//
// Samples of ours and of the reference take turns, so a slow spell of the shared machine hits both.
// A start is judged on the processor time its process took until its list was painted (its Unix
// process's, as Wine runs it), which the load of a shared machine changes far less than the wall
// time; the wall time is printed beside it.
// A sample whose window shows another number of rows than the folder holds fails its row.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <tuple>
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
  double seconds = -1;     // from the start of the process to its list painted
  double cpuSeconds = -1;  // the processor time the process took by then, in user and kernel mode
  double peakMiB = -1;     // the process's peak working set
  std::size_t rows = 0;    // the rows its file list holds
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

// The processor time, user and system, that the running Unix process of `program` has taken, read
// from /proc (the Z: drive): Wine answers GetProcessTimes for another process with the caller's own
// times. The process is the one whose first argument is the program, in its Unix or its Windows
// form; -1 when none is found.
double UnixProcessorSeconds(const std::wstring& program) {
  std::string windowsPath(program.begin(), program.end());
  std::string unixPath = windowsPath.size() > 2 && windowsPath[1] == ':' ? windowsPath.substr(2) : windowsPath;
  std::replace(unixPath.begin(), unixPath.end(), '\\', '/');
  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  double seconds = -1;
  do {
    if (data.cFileName[0] < L'0' || data.cFileName[0] > L'9') continue;
    const std::wstring process = std::wstring(L"Z:\\proc\\") + data.cFileName;
    const auto read = [](const std::wstring& path) {
      std::string text;
      if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        text.assign(buffer, n);
        std::fclose(file);
      }
      return text;
    };
    const std::string command = read(process + L"\\cmdline");
    const std::string first = command.substr(0, command.find('\0'));
    if (_stricmp(first.c_str(), unixPath.c_str()) != 0 && _stricmp(first.c_str(), windowsPath.c_str()) != 0) continue;
    // Fields 14 and 15, after the name in parentheses: user and system time in clock ticks.
    const std::string stat = read(process + L"\\stat");
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) continue;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (std::sscanf(stat.c_str() + nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system) == 2) {
      seconds = static_cast<double>(user + system) / 100.0;  // the kernel's USER_HZ
    }
  } while (seconds < 0 && FindNextFileW(find, &data));
  FindClose(find);
  return seconds;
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
    sample.cpuSeconds = UnixProcessorSeconds(program);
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
  std::vector<double> cpuSeconds;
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
        std::fwprintf(stderr, L"%ls in %ls: %.2f s, %.2f s processor, %.1f MiB, %zu rows\n", program->c_str(),
                      folder.path.c_str(), sample.seconds, sample.cpuSeconds, sample.peakMiB, sample.rows);
        figures->seconds.push_back(sample.seconds * 1000.0);
        figures->cpuSeconds.push_back(sample.cpuSeconds * 1000.0);
        figures->peakMiB.push_back(sample.peakMiB);
        if (sample.rows != folder.files || sample.seconds < 0 || sample.cpuSeconds < 0) figures->rowsRight = false;
      }
    }
  };

  Measured oursTiny, referenceTiny, oursBig, referenceBig, oursHuge, referenceHuge;
  // Seven pairs for each start: one slow spell moves the median of three or five.
  measure(tiny, 3, oursTiny, referenceTiny);
  measure(big, 7, oursBig, referenceBig);
  measure(huge, 7, oursHuge, referenceHuge);

  std::printf("\n%-58s %10s %10s\n", "measure (median; Wine)", "ours", "reference");
  for (const auto& [what, oursFigures, referenceFigures] :
       {std::tuple{"100,000", &oursBig, &referenceBig}, std::tuple{"1,000,000", &oursHuge, &referenceHuge}}) {
    const std::string measure = std::string("start in ") + what + " files until painted, processor time";
    Print(measure.c_str(), Median(oursFigures->cpuSeconds), Median(referenceFigures->cpuSeconds), 1.3, "ms", missed);
    const double oursWall = Median(oursFigures->seconds);
    const double referenceWall = Median(referenceFigures->seconds);
    std::printf("%-58s %10.1f %10.1f ms %7.2fx  (context)\n", "  the same in wall time", oursWall, referenceWall,
                referenceWall > 0 ? oursWall / referenceWall : -1);
  }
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
      std::printf(
          "FAILED: a window of %s showed another number of rows than its folder holds, or its processor time "
          "could not be read\n",
          name);
      ++missed;
    }
  }
  return missed == 0 ? 0 : 1;
}
