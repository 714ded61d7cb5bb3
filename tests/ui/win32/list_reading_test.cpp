// Another program reads the lists of a running Quillmark-2000.exe as screen readers and automation
// tools do, from its own process: each row's whole name and whether it is selected, by the standard
// messages of the list's kind, and each row's accessible name where the system gives rows one.
// Inside the program's own process a list can answer what it cannot answer to another process, so
// only a second process shows what they read.
#include <oleacc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/name_list.h"
#include "ui/model/natural_order.h"
#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/remote_list.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/rename.h"

namespace quillmark::testing {
namespace {

using Names = std::vector<std::u16string>;
using Clock = std::chrono::steady_clock;

// The program built with the tests, or the one QUILLMARK_PROGRAM_UNDER_TEST names (another build
// of it, to compare).
std::wstring ProgramPath() {
  if (const wchar_t* given = _wgetenv(L"QUILLMARK_PROGRAM_UNDER_TEST"); given != nullptr && *given != L'\0')
    return given;
  return std::filesystem::path(QUILLMARK_PROGRAM_PATH).wstring();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds patience = std::chrono::seconds(60)) {
  const Clock::time_point giveUp = Clock::now() + patience;
  while (!condition()) {
    if (Clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The names as the program orders them.
Names InProgramOrder(const Names& names) {
  NameList list;
  for (const std::u16string& name : names) list.Append(name);
  NaturalSortBuffers buffers;
  SortNaturally(list, buffers);
  Names ordered;
  for (std::size_t row = 0; row < list.size(); ++row) ordered.emplace_back(list[row]);
  return ordered;
}

void MakeFiles(const std::u16string& folder, const Names& names) {
  for (const std::u16string& name : names) {
    const std::wstring path = std::filesystem::path(folder + u"\\" + name).wstring();
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot make a file";
    CloseHandle(file);
  }
}

// Quillmark-2000.exe started in a folder, in a process of its own; ended with the test.
class RunningProgram {
 public:
  explicit RunningProgram(const std::u16string& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const std::wstring program = ProgramPath();
    std::wstring commandLine = L"\"" + program + L"\"";
    const std::wstring where(folder.begin(), folder.end());
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, where.c_str(),
                        &startup, &process_)) {
      ADD_FAILURE() << "cannot start the program";
      return;
    }
    WaitForInputIdle(process_.hProcess, 60'000);
    WaitFor([&] {
      EnumWindows(
          [](HWND window, LPARAM data) -> BOOL {
            auto& self = *reinterpret_cast<RunningProgram*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            if (owner != self.process_.dwProcessId || !IsWindowVisible(window) ||
                std::wstring(className) != L"QuillmarkRename")
              return TRUE;
            self.window_ = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(this));
      return window_ != nullptr;
    });
    if (window_ == nullptr) ADD_FAILURE() << "the program shows no window";
  }
  ~RunningProgram() {
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 60'000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  HANDLE process() const { return process_.hProcess; }

  // The list of many choices, of whichever kind it is.
  HWND FileList() const {
    const HWND found = FindManyChoiceList(window_);
    if (found == nullptr) ADD_FAILURE() << "no file list";
    return found;
  }

  HWND Button(const wchar_t* caption) const { return FindWindowExW(window_, nullptr, L"Button", caption); }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// Every row's name, read from another process; the first rows that differ from `expected` are
// told, the rest counted.
void ExpectRows(const RemoteList& list, const Names& expected) {
  ASSERT_EQ(list.Count(), expected.size());
  std::size_t wrong = 0;
  for (std::size_t row = 0; row < expected.size(); ++row) {
    const std::u16string text = list.Text(row);
    if (text == expected[row]) continue;
    if (++wrong <= 3) {
      ADD_FAILURE() << "row " << row << " reads \"" << std::filesystem::path(text).string() << "\" for \""
                    << std::filesystem::path(expected[row]).string() << "\"";
    }
  }
  EXPECT_EQ(wrong, 0u) << "rows read wrong from another process";
}

// What a user does on the keyboard, as the system hands it to a list of another process.
void PressIn(HWND list, UINT key, UINT scanCode) {
  const LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
  PostMessageW(list, WM_KEYDOWN, key, down);
  PostMessageW(list, WM_KEYUP, key, down | (static_cast<LPARAM>(3) << 30));
}

constexpr UINT kSpace = 0x39;
constexpr UINT kDown = 0x50;
constexpr UINT kEnd = 0x4F;

TEST(ListReadingTest, AnotherProgramReadsEveryNameTheSelectionAndTheNamesAfterARereading) {
  TempFolder folder;
  const Names names{u"a", u"my old file.txt", u"Makefile", u"\u00dcberraschung \u2013 \u65e5\u672c\u8a9e \u00f1.txt",
                    std::u16string(u"a very long name that goes on ") + std::u16string(150, u'x') + u".txt"};
  MakeFiles(folder.Path(), names);
  const Names expected = InProgramOrder(names);

  RunningProgram program(folder.Path());
  const HWND list = program.FileList();
  const RemoteList files(list, program.process());
  ASSERT_TRUE(WaitFor([&] { return files.Count() == expected.size(); })) << files.Count() << " rows";
  ExpectRows(files, expected);
  if (const auto accessible = AccessibleRowNames(list, expected.size(), [](std::size_t) { return true; })) {
    Names read;
    for (const auto& [row, name] : *accessible) read.push_back(name);
    EXPECT_EQ(read, expected) << "the accessible names of the rows";
  } else {
    std::printf("This system gives the file list's rows no accessible names; only the messages were read.\n");
  }

  // The first, third and last rows switched on by the space bar, as a user does.
  PressIn(list, VK_SPACE, kSpace);
  PressIn(list, VK_DOWN, kDown);
  PressIn(list, VK_DOWN, kDown);
  PressIn(list, VK_SPACE, kSpace);
  PressIn(list, VK_END, kEnd);
  PressIn(list, VK_SPACE, kSpace);
  ASSERT_TRUE(WaitFor([&] { return files.Selected(expected.size() - 1); }));
  EXPECT_EQ(files.SelectedRows(), (std::vector<std::size_t>{0, 2, expected.size() - 1}));

  // Read again with one more file: the new rows, none selected.
  MakeFiles(folder.Path(), {u"b c.txt"});
  Names more = names;
  more.push_back(u"b c.txt");
  PostMessageW(program.Button(L"Refresh "), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return files.Count() == more.size(); }));
  ExpectRows(files, InProgramOrder(more));
  EXPECT_EQ(files.SelectedCount(), 0u);
}

// The reverse: the window in this process, the reader (list_reader.cpp) in another. A hundred
// thousand files would take Wine many minutes to make, so the rows are given to the list directly.
struct ReadRows {
  std::size_t count = 0;
  std::map<std::size_t, std::u16string> rows;
  std::vector<std::size_t> selected;
  std::map<std::size_t, std::u16string> accessibleNames;
};

// Reads every `every`th row and the last one of `list` from another process.
ReadRows ReadFromAnotherProcess(HWND list, int every) {
  TempFolder out;
  const std::wstring file = std::filesystem::path(out.Path() + u"\\read.txt").wstring();
  const std::wstring reader = std::filesystem::path(QUILLMARK_LIST_READER_PATH).wstring();
  std::wstring commandLine = L"\"" + reader + L"\" " + std::to_wstring(reinterpret_cast<INT_PTR>(list)) + L" \"" +
                             file + L"\" " + std::to_wstring(every);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ReadRows read;
  if (!CreateProcessW(reader.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    ADD_FAILURE() << "cannot start the reader";
    return read;
  }
  // The reader's messages are answered by this thread while it waits.
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(100);
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         Clock::now() < giveUp) {
    RunQueuedMessages();
  }
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  if (exitCode == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u) << "the reader failed";

  FILE* handle = _wfopen(file.c_str(), L"rb");
  if (handle == nullptr) return read;
  std::u16string text;
  char16_t unit = 0;
  while (std::fread(&unit, sizeof(unit), 1, handle) == 1) text.push_back(unit);
  std::fclose(handle);
  const auto number = [](std::u16string_view digits) {
    std::size_t value = 0;
    for (const char16_t digit : digits) value = value * 10 + static_cast<std::size_t>(digit - u'0');
    return value;
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(u'\n', at), text.size());
    const std::u16string_view line = std::u16string_view(text).substr(at, end - at);
    at = end + 1;
    const std::size_t blank = line.find(u' ');
    const std::size_t tab = line.find(u'\t');
    const std::u16string_view kind = line.substr(0, blank);
    if (kind == u"count") read.count = number(line.substr(blank + 1));
    if (kind == u"selected") read.selected.push_back(number(line.substr(blank + 1)));
    if (kind == u"row") read.rows[number(line.substr(blank + 1, tab - blank - 1))] = line.substr(tab + 1);
    if (kind == u"name") read.accessibleNames[number(line.substr(blank + 1, tab - blank - 1))] = line.substr(tab + 1);
  }
  return read;
}

void Press(HWND list, WPARAM key) {
  SendMessageW(list, WM_KEYDOWN, key, 0);
  if (key == VK_SPACE) SendMessageW(list, WM_CHAR, L' ', 0);
  SendMessageW(list, WM_KEYUP, key, 0);
  RunQueuedMessages();
}

TEST(ListReadingTest, AnotherProgramReadsAHundredThousandRowsAndTheirSelection) {
  TempFolder folder;
  FakePlatform fake;
  Rename window(fake, folder.Path(), fake);
  auto names = std::make_shared<NameList>();
  Names expected;
  for (int file = 1; file <= 100'000; ++file) {
    // Names of every length from one unit to two hundred, blanks and letters beyond ASCII among them.
    std::u16string name = std::filesystem::path(std::to_string(file)).u16string();
    name += std::u16string(static_cast<std::size_t>(file % 200), file % 3 == 0 ? u'\u00e9' : u' ');
    name += u".txt";
    expected.push_back(name);
    names->Append(name);
  }
  window.controls().SetNames("filList", names);
  const HWND files = Control(window.window(), "filList");
  SetFocus(files);
  Press(files, VK_SPACE);
  Press(files, VK_END);
  Press(files, VK_SPACE);

  constexpr int kEvery = 97;
  const ReadRows read = ReadFromAnotherProcess(files, kEvery);
  EXPECT_EQ(read.count, expected.size());
  std::map<std::size_t, std::u16string> wanted;
  for (std::size_t row = 0; row < expected.size(); ++row) {
    if (row % kEvery == 0 || row == expected.size() - 1) wanted[row] = expected[row];
  }
  EXPECT_TRUE(read.rows == wanted) << "rows read wrong from another process, such as row 0: \""
                                   << std::filesystem::path(read.rows.count(0) ? read.rows.at(0) : u"").string()
                                   << "\"";
  EXPECT_EQ(read.selected, (std::vector<std::size_t>{0, expected.size() - 1}));
  if (!read.accessibleNames.empty()) {
    EXPECT_TRUE(read.accessibleNames == wanted) << "the accessible names of the rows";
  }
}

}  // namespace
}  // namespace quillmark::testing
