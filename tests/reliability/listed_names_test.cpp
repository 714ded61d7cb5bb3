// Names that are not UTF-8 as the window's file list really shows them, handed to a command: the
// odd-name table spells such names the same way (each stray byte escaped, nothing lost), and this
// keeps it honest.
#include <gtest/gtest.h>

#include "engine/batch_rename.h"
#include "platform/name_codec.h"
#include "tests/reliability/real_world.h"
#include "ui/model/browsed_folder.h"
#include "ui/qt/file_list_model.h"

namespace quillmark::testing {
namespace {

TEST(ListedNames, NamesThatAreNotUtf8AreListedWithoutLossAndEachIsRenamed) {
  const std::vector<std::string> names = {"caf\xE9.txt", "\xFF\xFE", "plain.txt", "mixed\xC3.\xA9gz"};
  TempFolder world;
  for (const std::string& name : names)
    world.Write(std::string(TempFolder::kFolder) + "/" + name, "content of " + name);

  BrowsedFolder folder;
  ASSERT_TRUE(folder.Open(world.FolderPath()));
  FileListModel model;
  model.setFiles(folder.files());
  std::vector<FileListEntry> entries;
  std::set<std::u16string> listed;
  for (int row = 0; row < model.rowCount(); ++row) {
    const std::u16string name = model.index(row).data().toString().toStdU16String();
    entries.push_back({name, true});
    listed.insert(name);
  }
  std::set<std::u16string> expected;
  for (const std::string& name : names) expected.insert(NameFromBytes(name));
  EXPECT_EQ(listed, expected);

  FakePlatform platform;
  platform.useRealFiles = true;
  platform.answers = {MessageResult::Ok};
  const TreeState before = world.State();
  RunBatchCommand(BatchRequest{u"N", ApplyMode::Rename, FileListEntries(entries), world.FolderPath()}, platform,
                  platform);
  const TreeState after = world.State();

  // Every listed text leads back to its own file, so each of them took a number.
  EXPECT_EQ(BytesLost(before, after), 0u);
  std::size_t renamed = 0;
  for (const auto& [path, content] : after) renamed += before.count(path) == 0;
  EXPECT_EQ(renamed, names.size());
  for (const std::string& name : names) EXPECT_EQ(after.count(std::string(TempFolder::kFolder) + "/" + name), 0u);
  EXPECT_EQ(platform.fileCalls.size(), names.size());
  ++TheTally().oddNameCases;
}

}  // namespace
}  // namespace quillmark::testing
