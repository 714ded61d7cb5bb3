// The commands end to end on real files in a temporary folder, each file with its own content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "tests/engine/engine_test_support.h"

namespace quillmark::testing {
namespace {

namespace fs = std::filesystem;

class RealFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("quillmark-engine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    platform_.useRealFiles = true;
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const std::string& content) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }

  // Every regular file of the folder with its content.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> result;
    for (const auto& item : fs::directory_iterator(folder_)) {
      if (item.is_directory()) {
        result[item.path().filename().string()] = "<directory>";
        continue;
      }
      std::ifstream in(item.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      result[item.path().filename().string()] = content.str();
    }
    return result;
  }

  std::u16string DirPath() const { return folder_.u16string(); }

  fs::path folder_;
  FakePlatform platform_;
};

TEST_F(RealFolder, BatchRenamesInListOrderAndSkipsOnlyTheFileThatFails) {
  Write("one.jpg", "1");
  Write("two.jpg", "2");
  Write("three.jpg", "3");
  Write("Pic2.jpg", "already there");
  const FileListEntries list = MakeFileList({u"one.jpg", u"two.jpg", u"three.jpg"}, {0, 1, 2});
  platform_.answers = {MessageResult::Ok};

  RunBatchCommand(BatchRequest{u"Pic", ApplyMode::Rename, list, DirPath()}, platform_);

  EXPECT_EQ(Contents(), (std::map<std::string, std::string>{
                            {"Pic1.jpg", "1"}, {"two.jpg", "2"}, {"Pic2.jpg", "already there"}, {"Pic3.jpg", "3"}}));
}

TEST_F(RealFolder, CopyKeepsTheSourcesAndNeverOverwrites) {
  Write("a b.txt", "first");
  Write("c d.txt", "second");
  Write("c_d.txt", "unrelated");
  const FileListEntries list = MakeFileList({u"a b.txt", u"c d.txt"}, {0, 1});
  platform_.answers = {MessageResult::Ok};

  RunFilterCommand(FilterRequest{u"spc", u"_", FilterMode::Convert, ApplyMode::Copy, list, DirPath()}, platform_);

  EXPECT_EQ(Contents(),
            (std::map<std::string, std::string>{
                {"a b.txt", "first"}, {"a_b.txt", "first"}, {"c d.txt", "second"}, {"c_d.txt", "unrelated"}}));
}

}  // namespace
}  // namespace quillmark::testing
