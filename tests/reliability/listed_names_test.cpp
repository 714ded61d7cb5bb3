// Names that are not UTF-8 as the window's file list really shows them, handed to a command: the
// odd-name table spells such names the same way (each stray byte escaped, nothing lost), and this
// keeps it honest.
#include <gtest/gtest.h>

#include "engine/batch_rename.h"
#include "platform/current_folder.h"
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
    const std::u16string name = model.index(row).data(Qt::EditRole).toString().toStdU16String();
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

// Names that differ only in bytes that are not UTF-8, in an invisible mark or in a blank at the end
// paint different rows, in the list and its tooltip; the names the list holds stay the names.
TEST(ListedNames, NamesThatDifferOnlyInWhatDoesNotShowPaintDifferentRows) {
  const std::vector<std::string> names = {"caf\xE9.txt",
                                          "caf\xE8.txt",
                                          "caf\xEF\xBF\xBD.txt",
                                          "\xEF\xBB\xBF"
                                          "caf.txt",
                                          "caf.txt",
                                          "caf.txt "};
  TempFolder world;
  for (const std::string& name : names) world.Write(std::string(TempFolder::kFolder) + "/" + name, name);
  BrowsedFolder folder;
  ASSERT_TRUE(folder.Open(world.FolderPath()));
  FileListModel model;
  model.setFiles(folder.files());
  // What the eye tells apart: a lone half of a pair draws as the replacement character, a format
  // character draws nothing, nor does a blank at the end.
  const auto seen = [](const QString& text) {
    QString eye;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      const bool paired = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      if (paired) {
        eye += c;
        eye += text[++i];
      } else if (c.isSurrogate()) {
        eye += QChar(0xFFFD);
      } else if (c.category() != QChar::Other_Format) {
        eye += c;
      }
    }
    while (eye.endsWith(u' ')) eye.chop(1);
    return eye;
  };
  std::set<QString> painted;
  std::set<QString> tips;
  std::set<std::u16string> held;
  for (int row = 0; row < model.rowCount(); ++row) {
    painted.insert(seen(model.index(row).data(Qt::DisplayRole).toString()));
    tips.insert(seen(model.index(row).data(Qt::ToolTipRole).toString()));
    held.insert(model.index(row).data(Qt::EditRole).toString().toStdU16String());
  }
  EXPECT_EQ(painted.size(), names.size());
  EXPECT_EQ(tips, painted);
  std::set<std::u16string> expected;
  for (const std::string& name : names) expected.insert(NameFromBytes(name));
  EXPECT_EQ(held, expected);
}

// Started without a folder, the window reads the current folder: a name that is not UTF-8 must
// lead back to that folder, not to a sibling whose name holds the character that stands for
// undecodable bytes.
TEST(ListedNames, TheCurrentFolderIsTheOneTheProgramStartedIn) {
  TempFolder world;
  const std::string folder = std::string(TempFolder::kFolder) + "/";
  world.Folder(folder + "caf\xE9");
  world.Folder(folder + "caf\xEF\xBF\xBD");
  world.Write(folder + "caf\xE9/in the started folder.txt", "started");
  world.Write(folder + "caf\xEF\xBF\xBD/in the sibling.txt", "sibling");
  const fs::path before = fs::current_path();
  fs::current_path(world.Path(folder + "caf\xE9"));
  const std::u16string current = CurrentFolder();
  fs::current_path(before);

  BrowsedFolder browsed;
  ASSERT_TRUE(browsed.Open(current));
  EXPECT_EQ(browsed.files()->ToVector(), std::vector<std::u16string>{u"in the started folder.txt"});
}

}  // namespace
}  // namespace quillmark::testing
