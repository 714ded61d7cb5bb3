#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "tests/support/temp_folder.h"

namespace quillmark {
namespace {

using testing::TempFolder;
using testing::TreeState;
using internal::CopyMethod;
using internal::FileOpsTestHooks;
using internal::RenameMethod;

// A name inside the folder, as the tree names it.
std::string In(const std::string& name) { return std::string(TempFolder::kFolder) + "/" + name; }

// Content that differs at every position, so a copy that drops, repeats or reorders a block shows.
std::string Pattern(std::size_t size, char salt) {
  std::string content(size, '\0');
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131 + i / 4096) ^ salt);
  return content;
}

class HooksReset : public ::testing::Test {
 protected:
  void TearDown() override { internal::SetFileOpsHooksForTesting({}); }
};

// --- Rename, once through each method the rename can fall back to ---

class RenameTest : public HooksReset, public ::testing::WithParamInterface<RenameMethod> {
 protected:
  void SetUp() override {
    FileOpsTestHooks hooks;
    hooks.firstRenameMethod = GetParam();
    internal::SetFileOpsHooksForTesting(hooks);
  }
};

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
      {"a file swapped with another",
       [](const TempFolder& f) { f.Write(In("b.txt"), "content of b"); }, "b.txt"},
      {"a folder at the new name", [](const TempFolder& f) { f.Folder(In("b.txt")); }, "b.txt"},
      {"a link to another file at the new name",
       [](const TempFolder& f) {
         f.Write(In("other.txt"), "content of other");
         f.Link(In("b.txt"), "other.txt");
       },
       "b.txt"},
      {"a dangling link at the new name", [](const TempFolder& f) { f.Link(In("b.txt"), "nowhere.txt"); },
       "b.txt"},
      {"the same name", [](const TempFolder&) {}, "a.txt"},
      {"a name in a sub folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "sub/a.txt"},
      {"a name in the parent folder", [](const TempFolder&) {}, "../a.txt"},
      {"an empty name", [](const TempFolder&) {}, ""},
  };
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

TEST_P(RenameTest, RefusesAMissingFile) {
  TempFolder folder;
  EXPECT_FALSE(SafeRenameFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({}));
}

TEST_P(RenameTest, WritesNamesAsUtf8AndRefusesNamesWithoutAnEncoding) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  const std::u16string prefix = folder.Text("");

  EXPECT_FALSE(SafeRenameFile(prefix + u"a.txt", prefix + u"x\xD800.txt"));
  EXPECT_TRUE(SafeRenameFile(prefix + u"a.txt", prefix + u"\u00E9\U0001F600\u306E.txt"));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"\xC3\xA9\xF0\x9F\x98\x80\xE3\x81\xAE.txt", "content of a"}}));
}

INSTANTIATE_TEST_SUITE_P(EachMethod, RenameTest,
                         ::testing::Values(RenameMethod::NoReplaceRename, RenameMethod::LinkThenUnlink,
                                           RenameMethod::CheckThenRename),
                         [](const ::testing::TestParamInfo<RenameMethod>& info) {
                           switch (info.param) {
                             case RenameMethod::NoReplaceRename: return "NoReplaceRename";
                             case RenameMethod::LinkThenUnlink: return "LinkThenUnlink";
                             case RenameMethod::CheckThenRename: return "CheckThenRename";
                           }
                           return "Unknown";
                         });

// --- Copy, once through each method the copy can fall back to ---

class CopyTest : public HooksReset, public ::testing::WithParamInterface<CopyMethod> {
 protected:
  void SetUp() override { hooks_.firstCopyMethod = GetParam(); Apply(); }
  void Apply() { internal::SetFileOpsHooksForTesting(hooks_); }

  FileOpsTestHooks hooks_;
};

TEST_P(CopyTest, CopiesContentAndPermissionBitsAndLeavesTheSource) {
  struct Row {
    const char* what;
    std::size_t size;
    mode_t mode;
  };
  // Larger than one read buffer and not a multiple of it, so every loop turns more than once.
  const Row rows[] = {
      {"several steps of content", 300 * 1024 + 17, 0750},
      {"an empty file", 0, 0640},
      {"a read-only file", 5000, 0444},
  };
  const mode_t mask = umask(0);
  umask(mask);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    const std::string content = Pattern(row.size, 'a');
    folder.Write(In("a.txt"), content);
    ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), row.mode), 0);

    EXPECT_TRUE(SafeCopyFile(folder.Text("a.txt"), folder.Text("copy of a.txt")));
    EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", content}, {"copy of a.txt", content}}));
    struct stat copy {};
    ASSERT_EQ(stat(folder.Native("copy of a.txt").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, row.mode & ~mask);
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

INSTANTIATE_TEST_SUITE_P(EachMethod, CopyTest,
                         ::testing::Values(CopyMethod::CopyFileRange, CopyMethod::SendFile,
                                           CopyMethod::ReadWrite),
                         [](const ::testing::TestParamInfo<CopyMethod>& info) {
                           switch (info.param) {
                             case CopyMethod::CopyFileRange: return "CopyFileRange";
                             case CopyMethod::SendFile: return "SendFile";
                             case CopyMethod::ReadWrite: return "ReadWrite";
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
  const Row rows[] = {
      {"onto an existing file", [](const TempFolder& f) { f.Write(In("b.txt"), "content of b"); }, "a.txt",
       "b.txt"},
      {"onto itself", nothing, "a.txt", "a.txt"},
      {"onto a folder", [](const TempFolder& f) { f.Folder(In("b.txt")); }, "a.txt", "b.txt"},
      {"onto a link to another file",
       [](const TempFolder& f) {
         f.Write(In("other.txt"), "content of other");
         f.Link(In("b.txt"), "other.txt");
       },
       "a.txt", "b.txt"},
      {"onto a dangling link", [](const TempFolder& f) { f.Link(In("b.txt"), "nowhere.txt"); }, "a.txt",
       "b.txt"},
      {"into a sub folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "a.txt", "sub/a.txt"},
      {"into the parent folder", nothing, "a.txt", "../a.txt"},
      {"from a missing file", nothing, "missing.txt", "b.txt"},
      {"from a folder", [](const TempFolder& f) { f.Folder(In("sub")); }, "sub", "b.txt"},
      {"from a named pipe, without waiting for a writer",
       [](const TempFolder& f) { ASSERT_EQ(mkfifo(f.Native("pipe").c_str(), 0600), 0); }, "pipe",
       "b.txt"},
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

TEST(SafeCopyFile, RefusesAnUnreadableSource) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), 0), 0);
  // The superuser reads any file, so there is nothing to refuse when the tests run as root.
  if (access(folder.Native("a.txt").c_str(), R_OK) == 0) GTEST_SKIP() << "permissions are not enforced";

  EXPECT_FALSE(SafeCopyFile(folder.Text("a.txt"), folder.Text("b.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("b.txt")));
  ASSERT_EQ(chmod(folder.Native("a.txt").c_str(), 0600), 0);
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"}}));
}

TEST(SafeCopyFile, WritesNamesAsUtf8AndRefusesNamesWithoutAnEncoding) {
  TempFolder folder;
  folder.Write(In("a.txt"), "content of a");
  const std::u16string prefix = folder.Text("");

  EXPECT_FALSE(SafeCopyFile(prefix + u"a.txt", prefix + u"x\xDC00.txt"));
  EXPECT_TRUE(SafeCopyFile(prefix + u"a.txt", prefix + u"\u00E9\U0001F600\u306E.txt"));
  EXPECT_EQ(folder.State(), TempFolder::WithFolder({{"a.txt", "content of a"},
                                         {"\xC3\xA9\xF0\x9F\x98\x80\xE3\x81\xAE.txt", "content of a"}}));
}

}  // namespace
}  // namespace quillmark
