/*
 * Tests SafeRenameFile, SafeCopyFile and the FileSteps scope from BeginSteps against real
 * temporary folders. Internal hooks pick the rename or copy method to try first, so each fallback
 * runs on any machine. They also run "another program" between named steps, shrink copy chunks,
 * and watch or fail each chunk. TempFolder builds each tree, and its State() snapshots are
 * compared before and after, so a refused operation must leave the tree exactly as it was. Chunk
 * callbacks reach the test through file-scope variables, which each test sets before calling
 * Apply.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <vector>
#include <iterator>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "tests/support/temp_folder.h"

namespace quillmark {

// Readable parameters in the test names and messages.
namespace internal {
// Lives in the hooks' namespace so argument-dependent lookup finds it, and failure messages show
// the method by name rather than as raw bytes.
void PrintTo(RenameMethod method, std::ostream* os) {
  switch (method) {
    case RenameMethod::NoReplaceRename:
      *os << "NoReplaceRename";
      return;
    case RenameMethod::LinkThenUnlink:
      *os << "LinkThenUnlink";
      return;
    case RenameMethod::ReserveThenRename:
      *os << "ReserveThenRename";
      return;
  }
}

// Also covers Clone, although the copy suite below never instantiates it.
void PrintTo(CopyMethod method, std::ostream* os) {
  switch (method) {
    case CopyMethod::Clone:
      *os << "Clone";
      return;
    case CopyMethod::CopyFileRange:
      *os << "CopyFileRange";
      return;
    case CopyMethod::SendFile:
      *os << "SendFile";
      return;
    case CopyMethod::ReadWrite:
      *os << "ReadWrite";
      return;
  }
}
}  // namespace internal

namespace {

using internal::CopyMethod;
using internal::FileOpsStep;
using internal::FileOpsTestHooks;
using internal::RenameMethod;
using testing::TempFolder;
using testing::TreeState;

// A name inside the folder, as the tree names it.
std::string In(const std::string& name) { return std::string(TempFolder::kFolder) + "/" + name; }

// What an editor does to save: write a temporary file, then rename it over the name.
void SaveOver(const TempFolder& folder, const std::string& name, const std::string& content) {
  // The save writes a separate file and renames it over the name. Afterwards the name leads to a
  // different file, not the old one with new content, which is what the race rows below depend on.
  folder.Write(In(".editor-temp"), content);
  std::filesystem::rename(folder.Native(".editor-temp"), folder.Native(name));
}

// Removes the entry first, because a folder cannot be created over an existing file.
void ReplaceWithAFolder(const TempFolder& folder, const std::string& name) {
  std::filesystem::remove(folder.Native(name));
  folder.Folder(In(name));
}

// Binding an AF_UNIX socket to a path creates a socket entry there, and the entry stays after the
// descriptor is closed.
void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // address is zero-filled and copy() adds no terminator, so the path must leave at least one zero
  // byte at the end of sun_path.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}

// Content that differs at every position, so a copy that drops, repeats or reorders a block shows.
std::string Pattern(std::size_t size, char salt) {
  std::string content(size, '\0');
  // i*131 changes the byte within a block, and i/4096 shifts each 4096-byte block. With salt 0,
  // i=0 gives 0, while i=4096 gives (536576+1) whose low byte is 1, so block starts differ too.
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131 + i / 4096) ^ salt);
  return content;
}

class HooksReset : public ::testing::Test {
 protected:
  // Clears the hooks after every test, so a forced method or callback never carries into the next
  // test.
  void TearDown() override { internal::SetFileOpsHooksForTesting({}); }
};

// --- Rename, once through each method the rename can fall back to ---

class RenameTest : public HooksReset, public ::testing::WithParamInterface<RenameMethod> {
 protected:
  // Forces the rename to start at the given method, so its fallback runs even where an earlier
  // method would succeed.
  void SetUp() override {
    FileOpsTestHooks hooks;
    hooks.firstRenameMethod = GetParam();
    internal::SetFileOpsHooksForTesting(hooks);
  }
};

// The steps build on each other. The first refuses because b.txt exists, the second frees b.txt,
// and the third then takes it.
TEST_P(RenameTest, RefusesATakenNameAndTakesAFreedOne) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  folder.Write(In("b.txt"), "content of b");

  EXPECT_FALSE(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"}, {"b.txt", "content of b"}}));

  EXPECT_TRUE(SafeRenameFile(folder.Text("b.txt"), folder.Text("c.txt")));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"}, {"c.txt", "content of b"}}));

  EXPECT_TRUE(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"b.txt", "content of a"}, {"c.txt", "content of b"}}));
}

TEST_P(RenameTest, ReplacesNothingAndMovesNothingOutOfTheFolder) {
  struct Row {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    std::string newName;
  };
  const Row rows[] = {
      {"a file swapped with another", [](const TempFolder& f) { f.Write(In("b.txt"), "content of b"); }, "b.txt"},
      {"a folder at the new name", [](const TempFolder& f) { f.Folder(In("b.txt")); }, "b.txt"},
      {"a link to another file at the new name",
       [](const TempFolder& f) {
         f.Write(In("other.txt"), "content of other");
         f.Link(In("b.txt"), "other.txt");
       },
       "b.txt"},
      {"a dangling link at the new name", [](const TempFolder& f) { f.Link(In("b.txt"), "nowhere.txt"); }, "b.txt"},
      {"the same name", [](const TempFolder&) {}, "a.txt"},
      {"a name in a sub folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "sub/a.txt"},
      {"a name in the parent folder", [](const TempFolder&) {}, "../a.txt"},
      {"an empty name", [](const TempFolder&) {}, ""},
  };
  // A fresh folder per row keeps rows independent. The whole-tree comparison catches any partial
  // move or leftover entry.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write(In("a.txt"), "content of a");
    row.prepare(folder);
    const TreeState before = folder.State();

    EXPECT_FALSE(SafeRenameFile(folder.Text("a.txt"), folder.Text(row.newName)));
    EXPECT_EQ(folder.State(), before);
  }
}

// Only a regular file, or a link that resolves to one, is renamed. A refusal must leave the tree
// unchanged.
TEST_P(RenameTest, RenamesOnlyARegularFileOrALinkToOne) {
  struct Row {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    bool renamed;
  };
  const Row rows[] = {
      {"a link to a file",
       [](const TempFolder& f) {
         f.Write(In("other.txt"), "content of other");
         f.Link(In("a.txt"), "other.txt");
       },
       true},
      {"a folder", [](const TempFolder& f) { f.Folder(In("a.txt")); }, false},
      {"a fifo", [](const TempFolder& f) { ASSERT_EQ(mkfifo(f.Native("a.txt").c_str(), 0600), 0); }, false},
      {"a socket", [](const TempFolder& f) { MakeSocket(f.Native("a.txt")); }, false},
      {"a link to a folder",
       [](const TempFolder& f) {
         f.Folder(In("sub"));
         f.Link(In("a.txt"), "sub");
       },
       false},
      {"a dangling link", [](const TempFolder& f) { f.Link(In("a.txt"), "nowhere.txt"); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    row.prepare(folder);
    TreeState expected = folder.State();
    if (row.renamed) {
      // Moves whatever State recorded for a.txt, which for the link row is the link itself, while
      // other.txt stays where it was.
      expected[In("b.txt")] = expected[In("a.txt")];
      expected.erase(In("a.txt"));
    }

    EXPECT_EQ(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")), row.renamed);
    EXPECT_EQ(folder.State(), expected);
  }
}

TEST_P(RenameTest, RefusesAMissingFile) {
  TempFolder folder;
  EXPECT_FALSE(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({}));
}

// A lone high surrogate such as U+D800 has no UTF-8 form, so that rename is refused and the file
// keeps its name.
TEST_P(RenameTest, WritesNamesAsUtf8AndRefusesNamesWithoutAnEncoding) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  const std::u16string prefix = folder.Text("");

  EXPECT_FALSE(SafeRenameFile(prefix + u"a.txt", prefix + u"x\xD800.txt"));
  EXPECT_TRUE(SafeRenameFile(prefix + u"a.txt", prefix + u"\u00E9\U0001F600\u306E.txt"));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"\xC3\xA9\xF0\x9F\x98\x80\xE3\x81\xAE.txt", "content of a"}}));
  // An escaped byte is written as that byte, and a real U+FFFD as its own three bytes.
  EXPECT_TRUE(SafeRenameFile(prefix + u"\u00E9\U0001F600\u306E.txt", prefix + u"caf\xDCE9\uFFFD.txt"));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"caf\xE9\xEF\xBF\xBD.txt", "content of a"}}));
}

// Gives each instance the method's name. "Unknown" is reached only by a value outside the three
// listed.
INSTANTIATE_TEST_SUITE_P(EachMethod, RenameTest,
                         ::testing::Values(RenameMethod::NoReplaceRename, RenameMethod::LinkThenUnlink,
                                           RenameMethod::ReserveThenRename),
                         [](const ::testing::TestParamInfo<RenameMethod>& info) {
                           switch (info.param) {
                             case RenameMethod::NoReplaceRename:
                               return "NoReplaceRename";
                             case RenameMethod::LinkThenUnlink:
                               return "LinkThenUnlink";
                             case RenameMethod::ReserveThenRename:
                               return "ReserveThenRename";
                           }
                           return "Unknown";
                         });

// --- Another program at work between the steps of a rename ---

TEST(RenameFallBacks, ActOnlyOnTheFilesTheyChecked) {
  // Each row pauses the rename at one step, lets another program act, and then gives the final
  // tree and SafeRenameFile's result.
  struct Row {
    const char* what;
    RenameMethod method;
    FileOpsStep step;
    std::function<void(const TempFolder&)> otherProgram;
    TreeState expected;
    // The one call of a no-replace rename moves whatever the old name holds at that instant; it
    // stays where it went: nothing is moved back after that call.
    bool moved = false;
  };
  // Where the other program saved a new a.txt, that file must stay untouched under its own name.
  const TreeState newVersion = {{"a.txt", "new version of a"}};
  const Row rows[] = {
      {"reserving: another program saves its file under the new name",
       RenameMethod::ReserveThenRename,
       FileOpsStep::NameReserved,
       [](const TempFolder& f) { SaveOver(f, "b.txt", "saved by another program"); },
       {{"a.txt", "content of a"}, {"b.txt", "saved by another program"}}},
      {"reserving: another program writes into the new name",
       RenameMethod::ReserveThenRename,
       FileOpsStep::NameReserved,
       [](const TempFolder& f) { f.Write(In("b.txt"), "written by another program"); },
       {{"a.txt", "content of a"}, {"b.txt", "written by another program"}}},
      {"reserving: another program saves a new version of the old name", RenameMethod::ReserveThenRename,
       FileOpsStep::NameReserved, [](const TempFolder& f) { SaveOver(f, "a.txt", "new version of a"); }, newVersion},
      {"reserving: the old name became a folder",
       RenameMethod::ReserveThenRename,
       FileOpsStep::SourceChecked,
       [](const TempFolder& f) { ReplaceWithAFolder(f, "a.txt"); },
       {{"a.txt", "<folder>"}}},
      {"linking: another program saves a new version of the old name", RenameMethod::LinkThenUnlink,
       FileOpsStep::Linked, [](const TempFolder& f) { SaveOver(f, "a.txt", "new version of a"); }, newVersion},
      {"linking: the old name holds another file before the link", RenameMethod::LinkThenUnlink,
       FileOpsStep::SourceChecked, [](const TempFolder& f) { SaveOver(f, "a.txt", "new version of a"); }, newVersion},
      {"linking: the old name became a folder",
       RenameMethod::LinkThenUnlink,
       FileOpsStep::SourceChecked,
       [](const TempFolder& f) { ReplaceWithAFolder(f, "a.txt"); },
       {{"a.txt", "<folder>"}}},
      {"no-replace rename: the old name holds another file",
       RenameMethod::NoReplaceRename,
       FileOpsStep::SourceChecked,
       [](const TempFolder& f) { SaveOver(f, "a.txt", "new version of a"); },
       {{"b.txt", "new version of a"}},
       true},
      {"no-replace rename: the old name became a folder",
       RenameMethod::NoReplaceRename,
       FileOpsStep::SourceChecked,
       [](const TempFolder& f) { ReplaceWithAFolder(f, "a.txt"); },
       {{"b.txt", "<folder>"}},
       true},
      {"no-replace rename: another program saves the new name right after the rename",
       RenameMethod::NoReplaceRename,
       FileOpsStep::Moved,
       [](const TempFolder& f) { SaveOver(f, "b.txt", "saved by another program"); },
       {{"b.txt", "saved by another program"}},
       true},
      {"reserving: another program saves the new name right after the rename",
       RenameMethod::ReserveThenRename,
       FileOpsStep::Moved,
       [](const TempFolder& f) { SaveOver(f, "b.txt", "saved by another program"); },
       {{"b.txt", "saved by another program"}},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write(In("a.txt"), "content of a");
    // Counts every pass through the chosen step, but the other program acts only on the first. The
    // later check of 1 therefore fails both when the step is never reached and when it is reached
    // twice.
    int calls = 0;
    FileOpsTestHooks hooks;
    hooks.firstRenameMethod = row.method;
    hooks.betweenSteps = [&](FileOpsStep step) {
      if (step == row.step && calls++ == 0) row.otherProgram(folder);
    };
    internal::SetFileOpsHooksForTesting(hooks);

    EXPECT_EQ(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")), row.moved);
    // Cleared before the row's folder goes out of scope, because the callback captures that folder
    // by reference.
    internal::SetFileOpsHooksForTesting({});
    EXPECT_EQ(calls, 1) << "the rename never reached that step";
    EXPECT_EQ(folder.State(), TempFolder::WithFolder(row.expected));
  }
}

// --- Copy, once through each method the copy can fall back to ---

class CopyTest : public HooksReset, public ::testing::WithParamInterface<CopyMethod> {
 protected:
  // Installs the method chosen for this instance. Tests that change other fields of hooks_ call
  // Apply again to install them.
  void SetUp() override {
    hooks_.firstCopyMethod = GetParam();
    Apply();
  }
  void Apply() { internal::SetFileOpsHooksForTesting(hooks_); }

  FileOpsTestHooks hooks_;
};

// The set-user-ID row expects 04755 to come out as 0755, so the copy drops that bit while keeping
// the rest.
TEST_P(CopyTest, CopiesContentModificationTimeAndPermissionBitsAndLeavesTheSource) {
  struct Row {
    const char* what;
    std::size_t size;
    mode_t mode;
    mode_t copyMode;
  };
  // Larger than one read buffer and not a multiple of it, so every loop turns more than once.
  const Row rows[] = {
      {"several steps of content", 300 * 1024 + 17, 0750, 0750},
      {"an empty file", 0, 0640, 0640},
      {"a read-only file", 5000, 0444, 0444},
      {"a file that runs as its owner", 5000, 04755, 0755},
  };
  // A strict mask of the user's does not narrow what the source allows.
  const mode_t mask = umask(077);
  // umask(077) would cut a created file's group and other bits. The 0750 and 0444 rows therefore
  // show the copy sets its bits from the source.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    const std::string content = Pattern(row.size, 'a');
    folder.Write(In("a.txt"), content);
    ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), row.mode), 0);
    // utimensat takes the access time first and the modification time second. Only the second, to
    // the nanosecond, is checked on the copy.
    const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.Native("a.txt").c_str(), times, 0), 0);

    EXPECT_TRUE(SafeCopyFile(folder.Text("a.txt"), folder.Text("copy of a.txt")));
    EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", content}, {"copy of a.txt", content}}));
    struct stat copy {};
    ASSERT_EQ(stat(folder.Native("copy of a.txt").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, row.copyMode);
    EXPECT_EQ(copy.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(copy.st_mtim.tv_nsec, times[1].tv_nsec);
  }
  // Puts back the mask that umask(077) returned.
  umask(mask);
}

// Compares 1 MiB at a time. The files are equal only if every read returns the same count and
// bytes and both reach end of file together. A file that fails to open ends the loop without eof,
// so the result is false.
bool SameContent(const std::string& onePath, const std::string& otherPath) {
  std::ifstream one(onePath, std::ios::binary);
  std::ifstream other(otherPath, std::ios::binary);
  std::vector<char> a(1 << 20);
  std::vector<char> b(1 << 20);
  while (one && other) {
    one.read(a.data(), static_cast<std::streamsize>(a.size()));
    other.read(b.data(), static_cast<std::streamsize>(b.size()));
    if (one.gcount() != other.gcount() || !std::equal(a.begin(), a.begin() + one.gcount(), b.begin())) return false;
  }
  return one.eof() && other.eof();
}

// Content from the middle of a 64 MiB hole: a copy that writes the hole out takes 16,000 times
// the blocks.
TEST_P(CopyTest, CopiesOnlyTheDataOfASparseFile) {
  TempFolder folder;
  const std::string data = Pattern(4096, 's');
  {
    const int fd = open(folder.Native("a.img").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // Data sits at 32 MiB and the file is then extended to 64 MiB + 4096, leaving holes on both
    // sides of the one written block.
    ASSERT_EQ(pwrite(fd, data.data(), data.size(), 32 << 20), static_cast<ssize_t>(data.size()));
    ASSERT_EQ(ftruncate(fd, (64 << 20) + 4096), 0);
    close(fd);
  }
  struct stat source {};
  ASSERT_EQ(stat(folder.Native("a.img").c_str(), &source), 0);
  // st_blocks counts 512-byte units. If the allocated bytes reach the size, the file system filled
  // the holes and there is nothing to test.
  if (source.st_blocks * 512 >= source.st_size) GTEST_SKIP() << "this file system keeps no holes";

  EXPECT_TRUE(SafeCopyFile(folder.Text("a.img"), folder.Text("b.img")));
  struct stat copy {};
  ASSERT_EQ(stat(folder.Native("b.img").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, source.st_size);
  // Allows 16 units, 8 KiB, above the source's allocation before a copy counts as having written
  // the holes out.
  EXPECT_LE(copy.st_blocks, source.st_blocks + 16);
  EXPECT_TRUE(SameContent(folder.Native("a.img"), folder.Native("b.img")));
}

// Shared with the chunk callbacks, which have no captures.
const TempFolder* watchedFolder = nullptr;
std::vector<TreeState> statesDuringCopy;

// Whether a folder's state holds a partial copy in a command's hidden work folder, beside the
// folder's record.
bool HoldsAPartialCopy(const TreeState& state) {
  // Matches an entry such as In(".quillmark-work-X/partial-Y") only when
  // In(".quillmark-work-X/record") is also in the state.
  return std::any_of(state.begin(), state.end(), [&state](const auto& entry) {
    const std::string& path = entry.first;
    return path.starts_with(In(".quillmark-work-")) && path.find("/partial-", In("").size()) != std::string::npos &&
           state.count(path.substr(0, path.rfind('/')) + "/record") == 1;
  });
}

// Whoever looks into the folder while a copy is written sees no file under its name: nothing at all
// where the file system has anonymous files, else only a hidden work folder of the command, whose
// record says whose it is, holding the partial copy.
TEST_P(CopyTest, ShowsNoPartialFileUnderItsName) {
  // Runs once with anonymous files allowed and once with noAnonymousFiles forcing the hidden work
  // folder.
  for (const bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "through a partial file");
    TempFolder folder;
    const std::string content = Pattern(64 * 1024, 'p');
    folder.Write(In("a.txt"), content);
    watchedFolder = &folder;
    statesDuringCopy.clear();
    // 64 KiB written in 16 KiB chunks calls the callback four times, which gives the size checked
    // below.
    hooks_.copyChunkLimit = 16 * 1024;
    hooks_.noAnonymousFiles = !anonymous;
    hooks_.afterCopyChunk = [](std::uint64_t) {
      statesDuringCopy.push_back(watchedFolder->State());
      return true;
    };
    Apply();

    EXPECT_TRUE(SafeCopyFile(folder.Text("a.txt"), folder.Text("copy of a.txt")));
    ASSERT_EQ(statesDuringCopy.size(), 4u);
    for (const TreeState& state : statesDuringCopy) {
      EXPECT_EQ(state.count(In("copy of a.txt")), 0u);
      // Without anonymous files, three entries appear besides the source: the work folder, its
      // record and the partial copy.
      ASSERT_EQ(state.size(), TempFolder::WithFolder({{"a.txt", content}}).size() + (anonymous ? 0 : 3));
      EXPECT_EQ(HoldsAPartialCopy(state), !anonymous);
    }
    EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", content}, {"copy of a.txt", content}}));
  }
}

std::uint64_t bytesAtFailure = 0;

TEST_P(CopyTest, RemovesItsPartialTargetWhenAWriteFailsHalfWay) {
  TempFolder folder;
  const std::string content = Pattern(64 * 1024, 'b');
  folder.Write(In("a.txt"), content);
  folder.Write(In("b.txt"), "content of b");
  bytesAtFailure = 0;
  hooks_.copyChunkLimit = 4096;
  // The callback receives the bytes written so far. It lets the first 4096 pass and fails at 8192,
  // and the tree must then show no partial copy while b.txt stays as it was.
  hooks_.afterCopyChunk = [](std::uint64_t written) {
    if (written < 8192) return true;
    bytesAtFailure = written;
    return false;
  };
  Apply();

  EXPECT_FALSE(SafeCopyFile(folder.Text("a.txt"), folder.Text("copy of a.txt")));
  EXPECT_EQ(bytesAtFailure, 8192u);
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", content}, {"b.txt", "content of b"}}));
}

// Stays null during the whole copy, so the callback then only records chunk sizes.
std::stop_source* stopAtChunk = nullptr;
std::vector<std::uint64_t> chunksWritten;
std::vector<TreeState> statesAtStop;

// The user stops a command while a big copy is in hand: the copy gives up at its next chunk and
// leaves nothing, neither under its name nor hidden; a copy that is not stopped is whole, in chunks
// small enough that a stop is heard within a moment.
TEST_P(CopyTest, AStopHalfWayLeavesNothing) {
  for (const bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "through a partial file");
    TempFolder folder;
    // A little over 3 MiB, so the stop is requested at the first chunk that reaches 1 MiB, well
    // before the end.
    const std::string content = Pattern((3 << 20) + 17, 's');
    folder.Write(In("a.txt"), content);
    watchedFolder = &folder;
    hooks_.noAnonymousFiles = !anonymous;
    hooks_.afterCopyChunk = [](std::uint64_t written) {
      chunksWritten.push_back(written);
      if (stopAtChunk != nullptr && written >= (1u << 20)) {
        statesAtStop.push_back(watchedFolder->State());
        stopAtChunk->request_stop();
      }
      return true;
    };
    Apply();
    std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(folder.FolderPath(), {});
    std::stop_source stop;
    // Ties the scope to this stop source, so both copies below hear the same stop.
    steps->StopWhen(stop.get_token());

    chunksWritten.clear();
    stopAtChunk = nullptr;
    EXPECT_TRUE(steps->Copy(u"a.txt", {}, u"whole.txt"));
    ASSERT_FALSE(chunksWritten.empty());
    // The first chunk is at most 1 MiB, which bounds how long a stop can go unheard.
    EXPECT_LE(chunksWritten.front(), 1u << 20);

    statesAtStop.clear();
    stopAtChunk = &stop;
    EXPECT_FALSE(steps->Copy(u"a.txt", {}, u"stopped.txt"));
    stopAtChunk = nullptr;
    // It was half-way indeed: the partial file was there when the stop came.
    ASSERT_EQ(statesAtStop.size(), 1u);
    EXPECT_EQ(statesAtStop.front().size(),
              TempFolder::WithFolder({{"a.txt", content}, {"whole.txt", content}}).size() + (anonymous ? 0 : 3));
    EXPECT_EQ(HoldsAPartialCopy(statesAtStop.front()), !anonymous);
    EXPECT_FALSE(HoldsAPartialCopy(folder.State()));
    // The command's work folder goes with its scope.
    steps.reset();
    EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", content}, {"whole.txt", content}}));
  }
}

INSTANTIATE_TEST_SUITE_P(EachMethod, CopyTest,
                         ::testing::Values(CopyMethod::CopyFileRange, CopyMethod::SendFile, CopyMethod::ReadWrite),
                         [](const ::testing::TestParamInfo<CopyMethod>& info) {
                           switch (info.param) {
                             case CopyMethod::Clone:
                               return "Clone";
                             case CopyMethod::CopyFileRange:
                               return "CopyFileRange";
                             case CopyMethod::SendFile:
                               return "SendFile";
                             case CopyMethod::ReadWrite:
                               return "ReadWrite";
                           }
                           return "Unknown";
                         });

TEST(SafeCopyFile, RefusesWithoutTouchingAnything) {
  struct Row {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    std::string source;
    std::string target;
  };
  const auto nothing = [](const TempFolder&) {};
  // Each row must fail and leave the tree unchanged. The pipe row also must not block on opening a
  // named pipe with no writer.
  const Row rows[] = {
      {"onto an existing file", [](const TempFolder& f) { f.Write(In("b.txt"), "content of b"); }, "a.txt", "b.txt"},
      {"onto itself", nothing, "a.txt", "a.txt"},
      {"onto a folder", [](const TempFolder& f) { f.Folder(In("b.txt")); }, "a.txt", "b.txt"},
      {"onto a link to another file",
       [](const TempFolder& f) {
         f.Write(In("other.txt"), "content of other");
         f.Link(In("b.txt"), "other.txt");
       },
       "a.txt", "b.txt"},
      {"onto a dangling link", [](const TempFolder& f) { f.Link(In("b.txt"), "nowhere.txt"); }, "a.txt", "b.txt"},
      {"into a sub folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "a.txt", "sub/a.txt"},
      {"into the parent folder", nothing, "a.txt", "../a.txt"},
      {"from a missing file", nothing, "missing.txt", "b.txt"},
      {"from a folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "sub", "b.txt"},
      {"from a named pipe, without waiting for a writer",
       [](const TempFolder& f) { ASSERT_EQ(mkfifo(f.Native("pipe").c_str(), 0600), 0); }, "pipe", "b.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write(In("a.txt"), "content of a");
    row.prepare(folder);
    const TreeState before = folder.State();

    EXPECT_FALSE(SafeCopyFile(folder.Text(row.source), folder.Text(row.target)));
    EXPECT_EQ(folder.State(), before);
  }
}

// The other program takes b.txt after the copy is written but before it gets its name. The copy
// must fail and leave that file as the other program wrote it.
TEST(SafeCopyFile, TakesNoNameThatAnotherProgramTookWhileItWrote) {
  struct Row {
    const char* what;
    RenameMethod method;
    std::function<void(const TempFolder&)> otherProgram;
    bool anonymous = false;
  };
  const Row rows[] = {
      {"an anonymous copy given its name by a link", RenameMethod::NoReplaceRename,
       [](const TempFolder& f) { SaveOver(f, "b.txt", "written by another program"); }, true},
      {"moved by a no-replace rename", RenameMethod::NoReplaceRename,
       [](const TempFolder& f) { f.Write(In("b.txt"), "written by another program"); }},
      {"moved by linking", RenameMethod::LinkThenUnlink,
       [](const TempFolder& f) { SaveOver(f, "b.txt", "written by another program"); }},
      {"moved by reserving the name", RenameMethod::ReserveThenRename,
       [](const TempFolder& f) { f.Write(In("b.txt"), "written by another program"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write(In("a.txt"), "content of a");
    FileOpsTestHooks hooks;
    hooks.firstRenameMethod = row.method;
    hooks.noAnonymousFiles = !row.anonymous;
    // Fires at every CopyWritten step. Each row's method decides how the written copy is then
    // given its name.
    hooks.betweenSteps = [&](FileOpsStep step) {
      if (step == FileOpsStep::CopyWritten) row.otherProgram(folder);
    };
    internal::SetFileOpsHooksForTesting(hooks);

    EXPECT_FALSE(SafeCopyFile(folder.Text("a.txt"), folder.Text("b.txt")));
    internal::SetFileOpsHooksForTesting({});
    EXPECT_EQ(folder.State(),
              TempFolder::WithFolder({{"a.txt", "content of a"}, {"b.txt", "written by another program"}}));
  }
}

// Counts the entries of /proc/self/fd. The directory iterator holds one descriptor during each
// count, so two counts compare alike.
int OpenDescriptors() {
  return static_cast<int>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// The steps of one command act in the folder their scope found at the folder's path when it began:
// after another program has moved that folder away and put another under its path, the steps still
// act in the first. The scope lets go of the folder when it ends, and a scope begun later on a path
// that no longer leads to the listed folder refuses every step.
TEST(FileSteps, ActInTheFolderTheirScopeHeldAndRefuseAnotherUnderItsPath) {
  TempFolder tree;
  tree.Write(In("a.txt"), "content of a");
  tree.Write(In("b.txt"), "content of b");
  const int descriptors = OpenDescriptors();
  struct stat seen {};
  ASSERT_EQ(stat(tree.Path(TempFolder::kFolder).c_str(), &seen), 0);
  // Identifies the listed folder by device, inode and file type, which later scopes compare
  // against what the path leads to.
  const FileIdentity listedFolder{seen.st_dev, seen.st_ino, seen.st_mode & S_IFMT};
  {
    const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(tree.FolderPath(), listedFolder);
    ASSERT_TRUE(steps->Rename(u"a.txt", {}, u"a2.txt"));
    // Moves the folder away and puts a new one under its path. The next steps must still act in
    // the moved folder, renaming the original b.txt.
    std::filesystem::rename(tree.Path(TempFolder::kFolder), tree.Path("moved"));
    tree.Folder(TempFolder::kFolder);
    tree.Write(In("b.txt"), "content of the new b");
    EXPECT_TRUE(steps->Rename(u"b.txt", {}, u"b2.txt"));
    EXPECT_TRUE(steps->Copy(u"a2.txt", {}, u"a3.txt"));
  }
  // Every descriptor the scope opened is closed once it ends.
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // Also lists "outside" and the neighbour entry, which TempFolder sets up around the folder.
  EXPECT_EQ(tree.State(), (TreeState{{"moved", "<folder>"},
                                     {"moved/a2.txt", "content of a"},
                                     {"moved/a3.txt", "content of a"},
                                     {"moved/b2.txt", "content of b"},
                                     {"folder", "<folder>"},
                                     {"folder/b.txt", "content of the new b"},
                                     {"outside", "<folder>"},
                                     {TempFolder::kNeighbour, TempFolder::kNeighbourContent}}));

  // Begun on a path that now leads to a folder whose identity differs from listedFolder, so each
  // step is refused and nothing is written.
  const std::unique_ptr<FileSteps> later = SafeFileOperations().BeginSteps(tree.FolderPath(), listedFolder);
  EXPECT_FALSE(later->Rename(u"b.txt", {}, u"b3.txt"));
  EXPECT_FALSE(later->Copy(u"b.txt", {}, u"b3.txt"));
  EXPECT_FALSE(std::filesystem::exists(tree.Native("b3.txt")));
}

TEST(SafeCopyFile, RefusesAnUnreadableSource) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), 0), 0);
  // The superuser reads any file, so there is nothing to refuse when the tests run as root.
  if (access(folder.Native("a.txt").c_str(), R_OK) == 0) GTEST_SKIP() << "permissions are not enforced";

  EXPECT_FALSE(SafeCopyFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("b.txt")));
  // Restores read permission before the snapshot, which must read the file's content.
  ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), 0600), 0);
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"}}));
}

TEST(SafeCopyFile, WritesNamesAsUtf8AndRefusesNamesWithoutAnEncoding) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  const std::u16string prefix = folder.Text("");

  // U+DC00 is a lone low surrogate outside U+DC80–U+DCFF, so it stands for no byte and the name
  // has no encoding.
  EXPECT_FALSE(SafeCopyFile(prefix + u"a.txt", prefix + u"x\xDC00.txt"));
  EXPECT_TRUE(SafeCopyFile(prefix + u"a.txt", prefix + u"\u00E9\U0001F600\u306E.txt"));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"},
                                                    {"\xC3\xA9\xF0\x9F\x98\x80\xE3\x81\xAE.txt", "content of a"}}));
}

}  // namespace
}  // namespace quillmark
