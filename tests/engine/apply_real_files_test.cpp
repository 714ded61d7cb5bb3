// The commands end to end on real files in a temporary folder, each file with its own content.
#include <gtest/gtest.h>

#include <map>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/temp_folder.h"

namespace quillmark::testing {
namespace {

// Commands on a real folder; the neighbour beside it must stay untouched, which State() shows.
class RealFolder : public ::testing::Test {
 protected:
  // Before each test the fake platform is switched to real files, so the commands below act on
  // what Write puts into the temporary folder.
  void SetUp() override { platform_.useRealFiles = true; }

  void Write(const std::string& name, const std::string& content) {
    // Every file goes inside TempFolder::kFolder, so State() can show whether anything outside
    // that folder changed.
    tree_.Write(std::string(TempFolder::kFolder) + "/" + name, content);
  }
  std::u16string DirPath() const { return tree_.FolderPath(); }
  TreeState State() const { return tree_.State(); }

  TempFolder tree_;
  FakePlatform platform_;
};

TEST_F(RealFolder, BatchRenamesInListOrderAndSkipsOnlyTheFileThatFails) {
  Write("one.jpg", "1");
  Write("two.jpg", "2");
  Write("three.jpg", "3");
  // Pic2.jpg is taken, so the second entry's rename fails and two.jpg stays. three.jpg still
  // becomes Pic3.jpg, because numbers follow list position, not successes.
  Write("Pic2.jpg", "already there");
  const FileListEntries list = MakeFileList({u"one.jpg", u"two.jpg", u"three.jpg"}, {0, 1, 2});
  platform_.answers = {MessageResult::Ok};

  RunBatchCommand(BatchRequest{u"Pic", ApplyMode::Rename, list, DirPath()}, platform_, platform_);

  EXPECT_EQ(State(), TempFolder::WithFolder(
                         {{"Pic1.jpg", "1"}, {"two.jpg", "2"}, {"Pic2.jpg", "already there"}, {"Pic3.jpg", "3"}}));
}

TEST_F(RealFolder, CopyKeepsTheSourcesAndNeverOverwrites) {
  Write("a b.txt", "first");
  Write("c d.txt", "second");
  // c_d.txt already exists, so no copy is made for c d.txt and the unrelated content survives,
  // while a b.txt is copied to a_b.txt.
  Write("c_d.txt", "unrelated");
  const FileListEntries list = MakeFileList({u"a b.txt", u"c d.txt"}, {0, 1});
  platform_.answers = {MessageResult::Ok};

  RunFilterCommand(FilterRequest{u"spc", u"_", FilterMode::Convert, ApplyMode::Copy, list, DirPath()}, platform_,
                   platform_);

  EXPECT_EQ(State(),
            TempFolder::WithFolder(
                {{"a b.txt", "first"}, {"a_b.txt", "first"}, {"c d.txt", "second"}, {"c_d.txt", "unrelated"}}));
}

}  // namespace
}  // namespace quillmark::testing
