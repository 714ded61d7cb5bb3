// The Windows file operations on real files in a temporary folder. Fixtures are written and read
// through exact ("\\?\") paths, since the ordinary calls would trim the very names under test.
#include "platform/windows_api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/exact_path_windows.h"
#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "platform/folder_listing.h"
#include "platform/work_record.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

// Wine maps Windows calls onto a POSIX file system and cannot show some Windows behaviours.
bool RunsUnderWine() {
  // GetModuleHandleW only looks up a module already loaded and loads nothing. Wine's ntdll exports
  // wine_get_version and the Windows one does not, so finding that export is the whole test.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Content value that marks an entry as a directory. Place creates a folder for it, and ContentsOf
// reports it for every directory entry, so one map compares folders and files alike.
constexpr char kDirectory[] = "<directory>";

// Lets a single table row drive either SafeRenameFile or SafeCopyFile through Apply, so each case
// can be checked against both operations.
enum class Operation { Rename, Copy };

// Passes both full paths on unchanged and returns the operation's own success flag, which the rows
// compare with what they expect.
bool Apply(Operation operation, const std::u16string& from, const std::u16string& to) {
  return operation == Operation::Rename ? SafeRenameFile(from, to) : SafeCopyFile(from, to);
}

class WindowsFolder : public ::testing::Test {
 protected:
  // Each test gets its own folder under the temp directory, named from suite and test, e.g.
  // quillmark-windows-WindowsFolder-ACaseOnlyRenameChangesTheCase. Leftovers are removed through
  // the exact path first, since they may carry names with trailing dots or blanks that ordinary
  // calls cannot reach.
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        fs::temp_directory_path() / (std::string("quillmark-windows-") + test->test_suite_name() + "-" + test->name());
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Hooks are cleared before removal so a test that set them cannot pass them on to the next
    // test, even when a failed ASSERT returned from its body early.
    internal::SetFileOpsHooksForTesting({});
    RemoveTree(Exact(folder_));
  }

  // What a listing of the folder saw of `name`, as a command gets it.
  FileIdentity Listed(const std::u16string& name) const {
    // Lists the folder as a command would and returns the identity recorded for the row whose name
    // matches exactly. A failed listing or an absent name gives an empty FileIdentity, whose
    // known() is then false.
    const std::optional<FolderListing> listing = ListFolder(folder_.u16string());
    if (!listing) return {};
    // The comparison is exact and case-sensitive, so "A.TXT" does not match "a.txt". The first
    // matching row wins.
    for (std::size_t row = 0; row < listing->files.size(); ++row) {
      if (listing->files[row] == name) return listing->files.Identity(row);
    }
    return {};
  }
  // Identity of the folder itself as the listing saw it. The tests hand it to BeginSteps, which
  // refuses to act once the folder no longer matches (see
  // AFolderReplacedAfterItsListingIsRefused).
  FileIdentity ListedFolder() const {
    const std::optional<FolderListing> listing = ListFolder(folder_.u16string());
    return listing ? listing->files.FolderIdentity() : FileIdentity{};
  }

  static std::wstring Exact(const fs::path& path) { return LR"(\\?\)" + path.wstring(); }
  // In joins a UTF-8 name onto the folder. PathOf gives that same path in UTF-16 without the
  // prefix, the ordinary form that the code under test receives.
  fs::path In(const std::u8string& name) const { return folder_ / fs::path(name); }
  std::u16string PathOf(const std::u8string& name) const { return In(name).u16string(); }

  // CREATE_NEW fails if the name exists, so one fixture never silently overwrites another. An
  // ASSERT inside a void helper returns only from the helper; the calling test runs on.
  void Write(const std::u8string& name, const std::string& content) const {
    const HANDLE file =
        CreateFileW(Exact(In(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // WriteFile takes a DWORD length. The largest file written here is 3 MiB, so the cast loses
    // nothing.
    EXPECT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
    CloseHandle(file);
  }

  // Builds one entry of a table's before map: a directory when the content is kDirectory,
  // otherwise a file with that content.
  void Place(const std::u8string& name, const std::string& content) const {
    if (content == kDirectory) {
      ASSERT_TRUE(CreateDirectoryW(Exact(In(name)).c_str(), nullptr));
    } else {
      Write(name, content);
    }
  }

  // Returns "<unreadable>" when the file cannot be opened, e.g. because it is missing, so it never
  // equals content a fixture wrote. It reads 4096 bytes at a time until ReadFile fails or reports
  // zero bytes at end of file.
  static std::string Read(const std::wstring& exactPath) {
    const HANDLE file = CreateFileW(exactPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
  }

  // Every entry of a folder, hidden ones included, each name exactly as the system holds it.
  static std::map<std::u8string, std::string> ContentsOf(const fs::path& folder) {
    // A map from name to content, so comparisons ignore the order of the listing. A sub-folder
    // shows only as kDirectory; its own entries are not entered.
    std::map<std::u8string, std::string> result;
    WIN32_FIND_DATAW found;
    // The search on the exact path with \* returns names as stored, hidden ones and ones with
    // trailing dots or blanks included. A missing folder gives the empty map.
    const HANDLE search = FindFirstFileW((Exact(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return result;
    do {
      // "." and ".." are skipped. Each file is then read through its own exact path, so "x.txt."
      // yields its own data and not that of x.txt.
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      result[fs::path(name).u8string()] =
          (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? kDirectory : Read(Exact(folder) + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
  }
  std::map<std::u8string, std::string> Contents() const { return ContentsOf(folder_); }

  // Depth-first removal through exact paths. Attributes are reset before each delete because
  // DeleteFileW refuses read-only files, and the copy test makes one. Failures are ignored, so a
  // missing folder is no error.
  static void RemoveTree(const std::wstring& exactFolder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((exactFolder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = exactFolder + L"\\" + name;
      // The recursive call empties the sub-folder and then removes it with its own
      // RemoveDirectoryW.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    RemoveDirectoryW(exactFolder.c_str());
  }

  // Set in SetUp to the per-test folder. Every helper resolves names against it.
  fs::path folder_;
};

// One table case. before is placed in an emptied folder and operation is applied from -> to; the
// result must equal succeeds, and the folder must then hold exactly after, hidden entries
// included. A leftover partial copy or work folder therefore fails the row.
struct FileCaseRow {
  const char* rule;
  std::map<std::u8string, std::string> before;
  Operation operation;
  std::u8string from;
  std::u8string to;
  bool succeeds;
  std::map<std::u8string, std::string> after;
};

class WindowsFileCases : public WindowsFolder {
 protected:
  // Each row starts from an emptied folder, so rows cannot affect each other. SCOPED_TRACE adds
  // the rule to any failure inside.
  void Run(const FileCaseRow& row) {
    SCOPED_TRACE(row.rule);
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
    // Entries are placed in sorted map order. "x.txt " and "x.txt" can exist side by side only
    // because Write uses exact paths.
    for (const auto& [name, content] : row.before) Place(name, content);

    // Paths are passed without the prefix, as a command passes them. The operation itself must
    // then reach "x.txt " rather than its trimmed twin "x.txt".
    EXPECT_EQ(Apply(row.operation, PathOf(row.from), PathOf(row.to)), row.succeeds);
    EXPECT_EQ(Contents(), row.after);
  }
};

TEST_F(WindowsFileCases, ActOnTheListedNameAndRefuseNamesWin32WouldChange) {
  // A single file a.txt. Rows that expect a refusal want exactly this back, which shows that a
  // refusal wrote nothing.
  const std::map<std::u8string, std::string> one{{u8"a.txt", "A"}};
  // Three groups. First, sources with dots, blanks, device-like or non-BMP names, and long
  // targets, which succeed. Second, targets the rows expect refused. Third, replacing, case
  // collisions, directories and missing files, each refused with the folder left as before.
  const FileCaseRow rows[] = {
      {"rename acts on the name with a trailing blank, not on its trimmed twin",
       {{u8"x.txt ", "blank"}, {u8"x.txt", "plain"}},
       Operation::Rename,
       u8"x.txt ",
       u8"y.txt",
       true,
       {{u8"x.txt", "plain"}, {u8"y.txt", "blank"}}},
      {"copy reads the name with a trailing dot, not its trimmed twin",
       {{u8"x.txt.", "dot"}, {u8"x.txt", "plain"}},
       Operation::Copy,
       u8"x.txt.",
       u8"y.txt",
       true,
       {{u8"x.txt.", "dot"}, {u8"x.txt", "plain"}, {u8"y.txt", "dot"}}},
      {"a name ending in a dot is renamed itself",
       {{u8"a.", "dot"}},
       Operation::Rename,
       u8"a.",
       u8"b.txt",
       true,
       {{u8"b.txt", "dot"}}},
      {"a name ending in a blank is copied itself",
       {{u8"a ", "blank"}},
       Operation::Copy,
       u8"a ",
       u8"b",
       true,
       {{u8"a ", "blank"}, {u8"b", "blank"}}},
      {"a file named like a device is reached as listed",
       {{u8"nul.txt", "N"}},
       Operation::Rename,
       u8"nul.txt",
       u8"n.txt",
       true,
       {{u8"n.txt", "N"}}},
      {"names beyond the first plane",
       {{u8"été 😀.txt", "E"}},
       Operation::Rename,
       u8"été 😀.txt",
       u8"€ 😀.txt",
       true,
       {{u8"€ 😀.txt", "E"}}},
      {"a copy under a name of 250 characters",
       one,
       Operation::Copy,
       u8"a.txt",
       std::u8string(250, u8'n'),
       true,
       {{u8"a.txt", "A"}, {std::u8string(250, u8'n'), "A"}}},
      {"a device name inside a longer name is an ordinary name",
       one,
       Operation::Copy,
       u8"a.txt",
       u8"COM10.nul",
       true,
       {{u8"a.txt", "A"}, {u8"COM10.nul", "A"}}},

      {"copy to NUL is refused", one, Operation::Copy, u8"a.txt", u8"NUL", false, one},
      {"copy to nul.txt is refused", one, Operation::Copy, u8"a.txt", u8"nul.txt", false, one},
      {"rename to con is refused", one, Operation::Rename, u8"a.txt", u8"con", false, one},
      {"copy to COM1.log is refused", one, Operation::Copy, u8"a.txt", u8"COM1.log", false, one},
      {"rename to a port with a superscript digit is refused", one, Operation::Rename, u8"a.txt", u8"lpt²", false, one},
      {"copy to CONOUT$ is refused", one, Operation::Copy, u8"a.txt", u8"CONOUT$", false, one},
      {"rename to a device name with blanks before the dot is refused", one, Operation::Rename, u8"a.txt", u8"Aux .txt",
       false, one},
      {"rename to a name ending in a dot is refused", one, Operation::Rename, u8"a.txt", u8"b.", false, one},
      {"copy to a name ending in a blank is refused", one, Operation::Copy, u8"a.txt", u8"b ", false, one},

      {"rename never replaces",
       {{u8"a.txt", "A"}, {u8"b.txt", "B"}},
       Operation::Rename,
       u8"a.txt",
       u8"b.txt",
       false,
       {{u8"a.txt", "A"}, {u8"b.txt", "B"}}},
      {"copy never replaces and leaves no partial file",
       {{u8"a.txt", "A"}, {u8"b.txt", "B"}},
       Operation::Copy,
       u8"a.txt",
       u8"b.txt",
       false,
       {{u8"a.txt", "A"}, {u8"b.txt", "B"}}},
      {"rename never replaces a file named in another case",
       {{u8"a.txt", "A"}, {u8"B.TXT", "B"}},
       Operation::Rename,
       u8"a.txt",
       u8"b.txt",
       false,
       {{u8"a.txt", "A"}, {u8"B.TXT", "B"}}},
      {"copy never replaces a file named in another case",
       {{u8"a.txt", "A"}, {u8"B.TXT", "B"}},
       Operation::Copy,
       u8"a.txt",
       u8"b.txt",
       false,
       {{u8"a.txt", "A"}, {u8"B.TXT", "B"}}},
      {"copy onto the source in another case is refused", one, Operation::Copy, u8"a.txt", u8"A.TXT", false, one},
      {"a directory is not renamed",
       {{u8"d", kDirectory}},
       Operation::Rename,
       u8"d",
       u8"e",
       false,
       {{u8"d", kDirectory}}},
      {"a directory is not copied", {{u8"d", kDirectory}}, Operation::Copy, u8"d", u8"e", false, {{u8"d", kDirectory}}},
      {"a missing file is not copied", {}, Operation::Copy, u8"a.txt", u8"b.txt", false, {}},
  };
  // Run checks with EXPECT, so every row is tried even after an earlier row has failed.
  for (const FileCaseRow& row : rows) Run(row);
}

// Forward slashes are the other separator Win32 accepts. The operation must still reach "x.txt "
// and not "x.txt" when the paths use them.
TEST_F(WindowsFolder, SlashesInAPathActOnTheExactFileToo) {
  Write(u8"x.txt ", "blank");
  Write(u8"x.txt", "plain");
  std::u16string from = PathOf(u8"x.txt ");
  std::u16string to = PathOf(u8"y.txt");
  // Turns every backslash into '/' in both paths, e.g. ...\x.txt  becomes .../x.txt  with its
  // trailing blank kept.
  for (std::u16string* path : {&from, &to}) {
    for (char16_t& c : *path) {
      if (c == u'\\') c = u'/';
    }
  }

  EXPECT_TRUE(SafeRenameFile(from, to));

  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"x.txt", "plain"}, {u8"y.txt", "blank"}}));
}

// A path with neither drive nor server is relative to the current directory. Both calls must
// refuse it rather than resolve it against that directory.
TEST_F(WindowsFolder, APathWithoutDriveOrServerIsRefused) {
  Write(u8"a.txt", "A");
  const std::u16string relativeFolder = u"quillmark-nowhere\\";

  EXPECT_FALSE(SafeRenameFile(relativeFolder + u"a.txt", relativeFolder + u"b.txt"));
  EXPECT_FALSE(SafeCopyFile(relativeFolder + u"a.txt", relativeFolder + u"b.txt"));
}

TEST_F(WindowsFolder, CopyKeepsTheLastWriteTimeAndTheReadOnlyAttributeAndIsNotHidden) {
  Write(u8"a.txt", "A");
  const std::wstring source = Exact(In(u8"a.txt"));
  // SYSTEMTIME fields in order: year, month, day of week, day, hour, minute, second, milliseconds.
  // The time lies far from now, so a copy stamped with a fresh time fails the comparison.
  SYSTEMTIME when{2001, 2, 6, 3, 4, 5, 6, 0};
  FILETIME written{};
  ASSERT_TRUE(SystemTimeToFileTime(&when, &written));
  // FILE_WRITE_ATTRIBUTES is enough for SetFileTime. Only the last-write time is set; creation and
  // access times are passed as null and stay as they are.
  const HANDLE file =
      CreateFileW(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  // Made read-only after the time is set. RemoveTree clears the attribute again before deleting.
  ASSERT_TRUE(SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_READONLY));

  ASSERT_TRUE(SafeCopyFile(PathOf(u8"a.txt"), PathOf(u8"b.txt")));

  WIN32_FILE_ATTRIBUTE_DATA copy{};
  ASSERT_TRUE(GetFileAttributesExW(Exact(In(u8"b.txt")).c_str(), GetFileExInfoStandard, &copy));
  // CompareFileTime returns 0 only for identical times, so the copy must carry the source's
  // last-write time to the 100 ns tick.
  EXPECT_EQ(CompareFileTime(&copy.ftLastWriteTime, &written), 0);
  EXPECT_TRUE(copy.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  // The source was not hidden, so a hidden attribute on the named copy could only come from the
  // operation itself.
  EXPECT_FALSE(copy.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", "A"}, {u8"b.txt", "A"}}));
}

// A command's copy that the user stops leaves nothing, neither under its name nor hidden; one that
// could be stopped but is not is whole. (Where the system reports the copy's progress, the stop
// cancels it half-way; Wine reports none, and the copy is dropped once it returns.)
TEST_F(WindowsFolder, AStoppedCopyLeavesNothingAndAnUnstoppedOneIsWhole) {
  // 3 << 20 = 3,145,728 bytes, all 's'.
  const std::string content(3 << 20, 's');
  Write(u8"a.txt", content);
  // Both the folder identity and the file identities passed here are empty, so the steps act on
  // names in folder_ without comparing against any listing.
  std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), {});
  std::stop_source stop;
  // The token is not yet stopped, so the copy and the rename that follow must run to their end.
  steps->StopWhen(stop.get_token());
  EXPECT_TRUE(steps->Copy(u"a.txt", {}, u"whole.txt"));
  EXPECT_TRUE(steps->Rename(u"whole.txt", {}, u"kept.txt"));

  // From here on the token is stopped. The next Copy must return false and leave neither
  // stopped.txt nor any hidden work entry.
  stop.request_stop();
  EXPECT_FALSE(steps->Copy(u"a.txt", {}, u"stopped.txt"));
  // A rename is one call: a stop does not concern it.
  EXPECT_TRUE(steps->Rename(u"kept.txt", {}, u"renamed.txt"));
  // Contents is checked only after the steps are destroyed, so it sees what the finished command
  // leaves behind.
  steps.reset();
  // Only the source and the twice-renamed whole copy remain; nothing of stopped.txt, visible or
  // hidden.
  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", content}, {u8"renamed.txt", content}}));
}

TEST_F(WindowsFolder, ACopyStoppedHalfWayLeavesNothing) {
  // Big enough that the copy is seen under way: its partial file shows before it is done.
  const HANDLE file = CreateFileW(Exact(In(u8"big.bin")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  // 96LL << 20 = 100,663,296 bytes. Moving the pointer there and calling SetEndOfFile grows the
  // empty file to that size without writing any data.
  size.QuadPart = 96LL << 20;
  ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);

  std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), {});
  std::stop_source stop;
  steps->StopWhen(stop.get_token());
  // seen is set when the watcher spots the partial; over when the copy has returned. over lets the
  // watcher quit even if it never saw anything.
  std::atomic<bool> seen = false;
  std::atomic<bool> over = false;
  // The watcher polls for a .quillmark-work-* entry and requests the stop at its first sighting,
  // so the stop lands while the copy is under way.
  std::thread user([&] {
    while (!over && !seen) {
      WIN32_FIND_DATAW found;
      const HANDLE search = FindFirstFileW((Exact(folder_) + L"\\.quillmark-work-*").c_str(), &found);
      if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        seen = true;
        stop.request_stop();
      }
    }
  });
  // Runs on this thread while the watcher polls. The copy must notice the stop and return false.
  const bool copied = steps->Copy(u"big.bin", {}, u"copy.bin");
  over = true;
  user.join();
  steps.reset();
  // If the work entry was never seen, the stop came too late to test anything, so the test ends
  // here rather than judging the copy.
  ASSERT_TRUE(seen) << "the copy was over before it was seen under way";
  EXPECT_FALSE(copied);
  std::vector<std::u8string> names;
  for (const auto& [name, content] : Contents()) names.push_back(name);
  // Only big.bin may remain: no copy.bin and no hidden work entry.
  EXPECT_EQ(names, std::vector<std::u8string>{u8"big.bin"});
}

TEST_F(WindowsFolder, ACaseOnlyRenameChangesTheCase) {
  // The target differs from the source only in case. A guard against replacing an existing name
  // must not count the source itself as such a name, unlike the copy row that refuses A.TXT.
  if (RunsUnderWine()) GTEST_SKIP() << "Wine reports a case-only rename as done but keeps the old case";
  Write(u8"a.txt", "A");

  EXPECT_TRUE(SafeRenameFile(PathOf(u8"a.txt"), PathOf(u8"A.txt")));

  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"A.txt", "A"}}));
}

TEST_F(WindowsFolder, PathsLongerThan260CharactersWork) {
  if (RunsUnderWine()) GTEST_SKIP() << "Wine takes paths over 260 characters in every form";
  // The 200- and 100-character folder names push the path of a.txt past 260 characters before the
  // test folder's own length is even counted.
  const fs::path deep = folder_ / std::wstring(200, L'd') / std::wstring(100, L'e');
  // Each level is made through an exact path, since a plain path this long would exceed MAX_PATH.
  ASSERT_TRUE(CreateDirectoryW(Exact(deep.parent_path()).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(Exact(deep).c_str(), nullptr));
  const HANDLE file = CreateFileW(Exact(deep / L"a.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  // The calls receive the plain over-long paths, so the operations must reach them in some form of
  // their own.
  EXPECT_TRUE(SafeRenameFile((deep / L"a.txt").u16string(), (deep / L"b.txt").u16string()));
  EXPECT_TRUE(SafeCopyFile((deep / L"b.txt").u16string(), (deep / L"c.txt").u16string()));

  // Both files were created empty, hence content "".
  EXPECT_EQ(ContentsOf(deep), (std::map<std::u8string, std::string>{{u8"b.txt", ""}, {u8"c.txt", ""}}));
}

TEST_F(WindowsFolder, ANewNameThatIsAnotherFilesShortAliasIsRefused) {
  if (RunsUnderWine()) GTEST_SKIP() << "Wine gives files no 8.3 aliases";
  Write(u8"a long file name.text", "long");
  Write(u8"other.txt", "other");
  // GetShortPathNameW returns the alias length without the terminator, or 0 on failure.
  wchar_t alias[MAX_PATH];
  const DWORD length = GetShortPathNameW(Exact(In(u8"a long file name.text")).c_str(), alias, MAX_PATH);
  ASSERT_GT(length, 0u);
  // Only the last component of the alias matters. If it equals the long name, the volume makes no
  // 8.3 names and there is nothing to test.
  const std::u8string aliasName = fs::path(alias).filename().u8string();
  if (aliasName == u8"a long file name.text") GTEST_SKIP() << "this volume makes no 8.3 aliases";
  const std::map<std::u8string, std::string> before = Contents();

  // Using the alias as the new name for other.txt would land on the long-named file. Both calls
  // must refuse and leave the folder unchanged.
  EXPECT_FALSE(SafeRenameFile(PathOf(u8"other.txt"), PathOf(aliasName)));
  EXPECT_FALSE(SafeCopyFile(PathOf(u8"other.txt"), PathOf(aliasName)));

  EXPECT_EQ(Contents(), before);
}

// Another program acts on the listed file while the user confirms, or while a step holds it.
struct ReplacedRow {
  const char* rule;
  Operation operation;
  // What the other program does to a.txt after the listing; nothing when empty.
  std::function<void(const fs::path& folder)> meanwhile;
  bool succeeds;
  std::map<std::u8string, std::string> after;
  // Wine numbers a file by its inode, which the file system may give the next new file at once;
  // Windows adds a sequence number that a new file never repeats.
  bool wineTells = true;
};

// Moves folder/from over a.txt with MOVEFILE_REPLACE_EXISTING, so a.txt then names a different
// file. Returns whether the move succeeded; the hold test expects it to fail.
bool ReplaceWith(const fs::path& folder, const wchar_t* from) {
  return MoveFileExW((LR"(\\?\)" + (folder / from).wstring()).c_str(),
                     (LR"(\\?\)" + (folder / L"a.txt").wstring()).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

TEST_F(WindowsFolder, AListedFileReplacedBeforeItsStepIsNeitherRenamedNorCopied) {
  // Another file takes over a.txt's name, and the listed file itself is gone.
  const auto renamedOver = [](const fs::path& folder) { ASSERT_TRUE(ReplaceWith(folder, L"other.txt")); };
  // Deletes a.txt and creates a new file with "new" under the same name. Only its file identity
  // tells it apart from the listed one.
  const auto madeAgain = [](const fs::path& folder) {
    const std::wstring a = LR"(\\?\)" + (folder / L"a.txt").wstring();
    ASSERT_TRUE(DeleteFileW(a.c_str()));
    const HANDLE file = CreateFileW(a.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "new", 3, &written, nullptr);
    CloseHandle(file);
  };
  // After renamedOver, other.txt no longer exists: it has become a.txt.
  const std::map<std::u8string, std::string> replaced{{u8"a.txt", "other"}};
  const std::map<std::u8string, std::string> remade{{u8"a.txt", "new"}, {u8"other.txt", "other"}};
  // clang-format off
  const ReplacedRow rows[] = {
      {"the listed file is renamed", Operation::Rename, nullptr, true, {{u8"b.txt", "A"}, {u8"other.txt", "other"}}},
      {"the listed file is copied", Operation::Copy, nullptr, true, {{u8"a.txt", "A"}, {u8"b.txt", "A"}, {u8"other.txt", "other"}}},
      {"a file renamed over the listed one is not renamed", Operation::Rename, renamedOver, false, replaced},
      {"a file renamed over the listed one is not copied", Operation::Copy, renamedOver, false, replaced},
      {"a file made again under the listed name is not renamed", Operation::Rename, madeAgain, false, remade, false},
      {"a file made again under the listed name is not copied", Operation::Copy, madeAgain, false, remade, false},
  };
  // clang-format on
  for (const ReplacedRow& row : rows) {
    SCOPED_TRACE(row.rule);
    // Rows that Wine cannot tell apart are skipped there instead of failing.
    if (!row.wineTells && RunsUnderWine()) continue;
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
    Write(u8"a.txt", "A");
    Write(u8"other.txt", "other");
    // Both identities are taken before meanwhile runs, like a listing shown to the user before
    // confirming. The step must compare them with what is there now.
    const FileIdentity folder = ListedFolder();
    const FileIdentity listed = Listed(u"a.txt");
    ASSERT_TRUE(listed.known());
    if (row.meanwhile) row.meanwhile(folder_);

    // The folder identity goes to BeginSteps; the file identity goes with each step call.
    std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), folder);
    const bool done = row.operation == Operation::Rename ? steps->Rename(u"a.txt", listed, u"b.txt")
                                                         : steps->Copy(u"a.txt", listed, u"b.txt");
    steps.reset();
    EXPECT_EQ(done, row.succeeds);
    EXPECT_EQ(Contents(), row.after);
  }
}

// Once a step has checked the listed file, it holds it: another program can neither rename a file
// over it nor remove it, and the step acts on the listed file.
TEST_F(WindowsFolder, AStepHoldsTheFileItCheckedUntilItHasActed) {
  // Each operation runs the same scenario in a fresh folder.
  for (const Operation operation : {Operation::Rename, Operation::Copy}) {
    SCOPED_TRACE(operation == Operation::Rename ? "rename" : "copy");
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
    Write(u8"a.txt", "A");
    Write(u8"other.txt", "other");
    const FileIdentity listed = Listed(u"a.txt");
    internal::FileOpsTestHooks hooks;
    // Both start true, so the test fails if the hook never reached SourceChecked.
    bool replaced = true;
    bool removed = true;
    // At SourceChecked the hook does what another program might: it renames other.txt over a.txt
    // and deletes a.txt. Both must fail while the step holds the checked file.
    hooks.betweenSteps = [&](internal::FileOpsStep step) {
      if (step != internal::FileOpsStep::SourceChecked) return;
      replaced = ReplaceWith(folder_, L"other.txt");
      removed = DeleteFileW(Exact(In(u8"a.txt")).c_str()) != 0;
    };
    internal::SetFileOpsHooksForTesting(hooks);

    std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), ListedFolder());
    const bool done = operation == Operation::Rename ? steps->Rename(u"a.txt", listed, u"b.txt")
                                                     : steps->Copy(u"a.txt", listed, u"b.txt");
    steps.reset();
    internal::SetFileOpsHooksForTesting({});
    EXPECT_TRUE(done);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(removed);
    std::map<std::u8string, std::string> after{{u8"b.txt", "A"}, {u8"other.txt", "other"}};
    // A copy keeps its source; a rename does not.
    if (operation == Operation::Copy) after[u8"a.txt"] = "A";
    EXPECT_EQ(Contents(), after);
  }
}

TEST_F(WindowsFolder, AFolderReplacedAfterItsListingIsRefused) {
  Write(u8"a.txt", "A");
  const FileIdentity folder = ListedFolder();
  const FileIdentity listed = Listed(u"a.txt");
  // A sibling of the test folder; anything left there from an earlier run is removed first.
  const fs::path moved = folder_.parent_path() / (folder_.filename().wstring() + L"-moved");
  RemoveTree(Exact(moved));
  // The listed folder is moved away and a new one with the same a.txt takes its place, so only the
  // folder identity differs.
  ASSERT_TRUE(MoveFileExW(Exact(folder_).c_str(), Exact(moved).c_str(), 0));
  fs::create_directories(folder_);
  Write(u8"a.txt", "A");

  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), folder);
  // All three calls must refuse: a rename and a copy with no file identity, and a rename with the
  // identity from the old folder.
  EXPECT_FALSE(steps->Rename(u"a.txt", {}, u"b.txt"));
  EXPECT_FALSE(steps->Copy(u"a.txt", {}, u"c.txt"));
  EXPECT_FALSE(steps->Rename(u"a.txt", listed, u"b.txt"));
  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", "A"}}));
  // The moved folder lies outside folder_, so TearDown would not remove it.
  RemoveTree(Exact(moved));
}

// A removable volume swapped for another during the confirmation may show the same file and folder
// numbers; its serial number differs, and is checked with them.
TEST_F(WindowsFolder, AnotherVolumeUnderTheListedNumbersIsRefused) {
  Write(u8"a.txt", "A");
  FileIdentity folder = ListedFolder();
  FileIdentity file = Listed(u"a.txt");
  // The volume must be known (non-zero), and file and folder must share it, for the change below
  // to mean anything.
  ASSERT_NE(folder.volume, 0u);
  ASSERT_EQ(file.volume, folder.volume);
  // Flipping the lowest bit changes only the serial, e.g. 0x1234 becomes 0x1235, while the file
  // and folder numbers stay the same.
  folder.volume ^= 1;
  file.volume ^= 1;

  // A folder identity with the wrong volume refuses. With the right folder, a file identity with
  // the wrong volume refuses both rename and copy.
  EXPECT_FALSE(SafeFileOperations().BeginSteps(folder_.u16string(), folder)->Rename(u"a.txt", {}, u"b.txt"));
  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder_.u16string(), ListedFolder());
  EXPECT_FALSE(steps->Rename(u"a.txt", file, u"b.txt"));
  EXPECT_FALSE(steps->Copy(u"a.txt", file, u"c.txt"));
  EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", "A"}}));
}

// Where no power can be cut, the order shows it: the copy's data is flushed while it has no name
// of its own, then it takes its name, and the folder holding the name is flushed as the command ends.
TEST_F(WindowsFolder, ACopyIsFlushedBeforeItTakesItsName) {
  Write(u8"a.txt", "A");
  // Records each step reached and whether b.txt existed at that moment.
  std::vector<std::pair<internal::FileOpsStep, bool>> seen;
  internal::FileOpsTestHooks hooks;
  hooks.betweenSteps = [&](internal::FileOpsStep step) {
    // GetFileAttributesW returns INVALID_FILE_ATTRIBUTES when the exact path names nothing.
    seen.emplace_back(step, GetFileAttributesW(Exact(In(u8"b.txt")).c_str()) != INVALID_FILE_ATTRIBUTES);
  };
  internal::SetFileOpsHooksForTesting(hooks);

  EXPECT_TRUE(SafeCopyFile(PathOf(u8"a.txt"), PathOf(u8"b.txt")));

  using enum internal::FileOpsStep;
  // The data is checked and written while b.txt does not yet exist. It exists from Moved on, and
  // FolderFlushed comes last.
  EXPECT_EQ(seen, (std::vector<std::pair<internal::FileOpsStep, bool>>{
                      {SourceChecked, false}, {CopyWritten, false}, {Moved, true}, {FolderFlushed, true}}));
}

// The command's program dies with a copy half-done or done but not yet named: the next listing
// shows nothing of it, and the folder holds nothing of it, hidden or not.
constexpr wchar_t kKillFolder[] = L"QUILLMARK_KILL_FOLDER";
// kKillAt picks the moment, "chunk" or anything else for after CopyWritten. kKillEvent is a
// session-local named event that the helper sets on reaching that moment.
constexpr char kKillAt[] = "QUILLMARK_KILL_AT";
constexpr wchar_t kKillEvent[] = L"Local\\quillmark-windows-test-kill";

// Run by the test below in a process of its own: copies in the folder it is given and waits, at
// the moment it is given, to be killed.
TEST(WindowsKilledCopy, DISABLED_CopyUntilKilled) {
  // The folder and the moment come from the environment set by the parent test; if either is
  // missing, the helper fails at once.
  wchar_t folder[MAX_PATH];
  const char* at = std::getenv(kKillAt);
  ASSERT_TRUE(GetEnvironmentVariableW(kKillFolder, folder, MAX_PATH) > 0 && at != nullptr);
  // EVENT_MODIFY_STATE is the right SetEvent needs. The parent must already have created the
  // event.
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, kKillEvent);
  ASSERT_NE(ready, nullptr);
  // Static so the captureless hook lambdas below can reach the handle.
  static HANDLE readyEvent = ready;
  internal::FileOpsTestHooks hooks;
  // With chunks capped at 4096 bytes and a 64 KiB source, the first afterCopyChunk call comes
  // while the copy is still partial.
  hooks.copyChunkLimit = 4096;
  if (std::string(at) == "chunk") {
    hooks.afterCopyChunk = [](std::uint64_t) {
      SetEvent(readyEvent);
      // Freezes the copy at this moment until the parent terminates the process. The return is
      // never reached.
      Sleep(INFINITE);
      return true;
    };
  } else {
    hooks.betweenSteps = [](internal::FileOpsStep step) {
      if (step != internal::FileOpsStep::CopyWritten) return;
      SetEvent(readyEvent);
      Sleep(INFINITE);
    };
  }
  internal::SetFileOpsHooksForTesting(hooks);
  const fs::path path(folder);
  // The result goes unchecked: the process is killed before the call can return.
  SafeCopyFile((path / L"a.txt").u16string(), (path / L"b.txt").u16string());
}

TEST_F(WindowsFolder, ACopyKilledOnItsWayLeavesNothing) {
  // 64 * 1024 = 65,536 bytes.
  const std::string content(64 * 1024, 'k');
  for (const char* at : {"chunk", "flushed"}) {
    SCOPED_TRACE(at);
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
    Write(u8"a.txt", content);
    // A manual-reset event, unsignalled, created before the child starts so that the child's
    // OpenEventW finds it.
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kKillEvent);
    ASSERT_NE(ready, nullptr);
    // The child inherits this environment, which is how it learns its folder and its moment.
    SetEnvironmentVariableW(kKillFolder, folder_.c_str());
    SetEnvironmentVariableA(kKillAt, at);
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    // Reruns this test binary with only the disabled helper, which gtest runs only when
    // --gtest_also_run_disabled_tests is given.
    std::wstring command =
        L"\"" + std::wstring(self) +
        L"\" --gtest_also_run_disabled_tests --gtest_filter=WindowsKilledCopy.DISABLED_CopyUntilKilled";
    // The helper's report is not this test's.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // An inheritable handle on the NUL device takes the child's stdout and stderr. bInheritHandles
    // TRUE below hands it over.
    const HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nowhere;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child));
    // The parent's copy of the handle is closed once the child holds its own.
    CloseHandle(nowhere);
    const HANDLE waits[] = {ready, child.hProcess};
    // Wakes on whichever comes first within 30 seconds: the event (index 0) or the child's exit.
    // Only WAIT_OBJECT_0 means the moment was reached.
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 30000);
    EXPECT_EQ(woke, WAIT_OBJECT_0) << "the copy never reached the moment";

    // A listing meanwhile, as a second instance of the program makes it, leaves the live copy's work.
    ASSERT_TRUE(ListFolder(folder_.u16string()).has_value());
    const std::map<std::u8string, std::string> live = Contents();
    // Two entries: a.txt and the work folder. The '.' of the work name sorts before 'a', so the
    // work folder is begin().
    EXPECT_EQ(live.size(), 2u);
    EXPECT_TRUE(live.begin()->first.starts_with(u8".quillmark-work-"));
    // Kills the child at its moment and waits up to 30 seconds for it to end.
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, 30000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(ready);

    // A listing after the kill must show only a.txt and must remove the dead child's work folder,
    // as Contents confirms.
    const std::optional<FolderListing> listing = ListFolder(folder_.u16string());
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(listing->files.ToVector(), std::vector<std::u16string>{u"a.txt"});
    EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", content}}));
  }
  // Clears the variables so later tests do not inherit them.
  SetEnvironmentVariableW(kKillFolder, nullptr);
  SetEnvironmentVariableA(kKillAt, nullptr);
}

// Work folders found by a listing, and which of them it may remove: only one whose record proves it
// this program's on this machine and its maker dead, and that holds nothing but the program's own.
struct WorkFolderRow {
  const char* rule;
  std::function<std::string(WorkRecord&)> record;  // the record's text, from one of this process
  std::map<std::string, std::string> alsoInside;   // files beside the record and the partial
  bool removed;
};

TEST_F(WindowsFolder, AListingRemovesAWorkFolderOnlyWhenItsRecordProvesItOursAndDead) {
  // The record unchanged: this process, alive.
  const auto text = [](const WorkRecord& record) { return FormatWorkRecord(record); };
  // Most refusal rows build on dead, so each of them differs from the removable case by a single
  // field.
  const auto dead = [&](WorkRecord& record) {
    record.processStart += 1;  // this process's number, given to another that has ended
    return text(record);
  };
  // clang-format off
  const WorkFolderRow rows[] = {
      {"a dead process of this machine", dead, {}, true},
      {"a record of another start of this machine", [&](WorkRecord& r) { r.boot = "12"; return text(r); }, {}, true},
      {"a live process", text, {}, false},
      {"another machine", [&](WorkRecord& r) { r.host = "elsewhere"; return dead(r); }, {}, false},
      {"another platform", [&](WorkRecord& r) { r.platform = "linux"; return dead(r); }, {}, false},
      {"another folder's token", [&](WorkRecord& r) { r.token = NewWorkToken(); return dead(r); }, {}, false},
      {"a record that does not parse", [](WorkRecord&) { return std::string("quillmark-2000 work record 1\n"); }, {}, false},
      {"no record", nullptr, {}, false},
      {"a user's file inside", dead, {{"notes.txt", "mine"}}, false},
      {"a user's file named like a partial copy", dead, {{"partial-0123456789abcdeg", "mine"}}, false},
  };
  // clang-format on
  const WorkFacts& here = internal::ThisMachine();
  // This process's creation time, packed below as high << 32 | low into the record's processStart.
  FILETIME created{}, exited{}, kernel{}, user{};
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user));
  for (const WorkFolderRow& row : rows) {
    SCOPED_TRACE(row.rule);
    RemoveTree(Exact(folder_));
    fs::create_directories(folder_);
    Write(u8"a.txt", "A");
    // A fresh token for each row. The work folder's name comes from it, and the record must carry
    // the same token to match its folder.
    const std::string token = NewWorkToken();
    const std::string workName = WorkFolderName(token);
    const std::u8string work(workName.begin(), workName.end());
    ASSERT_TRUE(CreateDirectoryW(Exact(In(work)).c_str(), nullptr));
    // Made hidden like a real work folder. Contents shows it, but the listing's file rows must
    // not.
    ASSERT_TRUE(SetFileAttributesW(Exact(In(work)).c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    std::map<std::string, std::string> inside = row.alsoInside;
    // Every row gets a partial file named with kPartialPrefix, so even a removable folder holds
    // more than its record.
    inside[NewWorkFileName(kPartialPrefix)] = "partial";
    // The "no record" row leaves the record out entirely.
    if (row.record) {
      WorkRecord record{here.platform,
                        here.host,
                        here.boot,
                        GetCurrentProcessId(),
                        (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime,
                        token};
      inside[std::string(kWorkRecordName)] = row.record(record);
    }
    // Inner files are written through Write with a backslash-joined relative name.
    for (const auto& [name, content] : inside) Write(work + u8"\\" + std::u8string(name.begin(), name.end()), content);
    // Snapshot for the rows that must come out unchanged.
    const std::map<std::u8string, std::string> before = Contents();

    const std::optional<FolderListing> listing = ListFolder(folder_.u16string());

    ASSERT_TRUE(listing.has_value());
    // The work folder never shows among the listed files, whether it is removed or not.
    EXPECT_EQ(listing->files.ToVector(), std::vector<std::u16string>{u"a.txt"});
    std::map<std::u8string, std::string> left;
    // Contents does not look inside the work folder, so each inner file is read back here. One
    // that cannot be read counts as gone.
    for (const auto& [name, content] : inside) {
      const std::u8string path = work + u8"\\" + std::u8string(name.begin(), name.end());
      const std::string now = Read(Exact(In(path)));
      if (now != "<unreadable>") left[path] = now;
    }
    // Removed: only a.txt remains. Kept: the folder matches the snapshot and every inner file is
    // still readable.
    if (row.removed) {
      EXPECT_EQ(Contents(), (std::map<std::u8string, std::string>{{u8"a.txt", "A"}}));
    } else {
      EXPECT_EQ(Contents(), before);
      EXPECT_EQ(left.size(), inside.size());
    }
  }
}

// exact is nullopt when ExactWin32Path must refuse the path.
struct ExactPathRow {
  const char* rule;
  std::u16string path;
  std::optional<std::wstring> exact;
};

TEST(ExactWin32Path, GivesEveryFullPathTheFormTheSystemTakesLiterally) {
  const ExactPathRow rows[] = {
      {"drive path", u"C:\\d\\a.txt ", LR"(\\?\C:\d\a.txt )"},
      {"lower-case drive letter", u"c:\\a.", LR"(\\?\c:\a.)"},
      {"slashes become backslashes", u"C:/d/a.txt", LR"(\\?\C:\d\a.txt)"},
      {"UNC path", u"\\\\server\\share\\a.txt", LR"(\\?\UNC\server\share\a.txt)"},
      {"UNC path with slashes", u"//server/share/a.txt", LR"(\\?\UNC\server\share\a.txt)"},
      {"exact path kept as it is", u"\\\\?\\C:\\d\\nul", LR"(\\?\C:\d\nul)"},
      {"relative path", u"d\\a.txt", std::nullopt},
      {"drive-relative path", u"C:a.txt", std::nullopt},
      {"rooted on the current drive", u"\\d\\a.txt", std::nullopt},
      {"device namespace", u"\\\\.\\COM1", std::nullopt},
      {"exact prefix spelled with slashes", u"//?/C:/a.txt", std::nullopt},
      {"empty path", u"", std::nullopt},
  };
  for (const ExactPathRow& row : rows) {
    // row.rule labels each mismatch, and EXPECT lets every row run.
    EXPECT_EQ(ExactWin32Path(row.path), row.exact) << row.rule;
  }
}

}  // namespace
}  // namespace quillmark
