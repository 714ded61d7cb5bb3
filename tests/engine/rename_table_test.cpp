/*
 * Tests how a rename table is filled from a file list and then applied. CollectSelection copies
 * the selected list entries, in list order, into table entries numbered from 1, each with the
 * folder prefix. It counts every selected file but fills at most 999 entries. FolderPrefix adds a
 * separator only where the folder lacks one. RenameFiles and CopyFiles first ask for confirmation
 * using the full count. On OK they run one step per filled entry inside a single scope; on Cancel
 * they show a notice and run nothing. One FakePlatform serves as both the message platform and the
 * file operations.
 */
#include "engine/rename_table.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace quillmark::testing {
namespace {

TEST(CollectSelection, KeepsListOrderAndSkipsUnselectedEntries) {
  // The second argument lists the selected indices, so entries 0, 2 and 4 are selected and b and d
  // must never reach the table.
  const FileListEntries list = MakeFileList({u"a.txt", u"b.txt", u"c.txt", u"d.txt", u"e.txt"}, {0, 2, 4});
  RenameTable table;
  CollectSelection(table, list, Dir(u"data"));

  // selectedCount counts the selected entries, while the table itself is indexed from 1.
  EXPECT_EQ(table.selectedCount, 3);
  const std::u16string prefix = Dir(u"data") + kPathSeparator;
  EXPECT_EQ(table.entry(1).oldName, u"a.txt");
  EXPECT_EQ(table.entry(2).oldName, u"c.txt");
  EXPECT_EQ(table.entry(3).oldName, u"e.txt");
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(table.entry(n).folderPrefix, prefix);
    EXPECT_EQ(table.entry(n).newName, u"");
  }
  // An entry past the filled ones but still within capacity reads as blank rather than throwing.
  EXPECT_EQ(table.entry(4).oldName, u"");
}

TEST(CollectSelection, EmptySelectionLeavesTheTableEmpty) {
  RenameTable table;
  table.selectedCount = 7;  // a stale count must not survive the capture
  // With no selected indices nothing is copied, and entry 1 shows that a blank entry carries no
  // folder prefix either.
  CollectSelection(table, MakeFileList({u"a", u"b"}, {}), Dir(u"data"));
  EXPECT_EQ(table.selectedCount, 0);
  EXPECT_EQ(table.entry(1).oldName, u"");
  EXPECT_EQ(table.entry(1).folderPrefix, u"");
}

TEST(FolderPrefix, AddsTheSeparatorOnlyWhereItIsMissing) {
  const std::u16string separator(1, kPathSeparator);
  struct Row {
    const char* name;
    std::u16string dir;
    std::u16string prefix;
  };
  // A lone separator already ends in one, so it stays single instead of doubling; a drive root is
  // only checked on Windows.
  const Row rows[] = {
      {"plain directory", Dir(u"data"), Dir(u"data") + separator},
      {"nested directory", InDir(Dir(u"home"), u"me"), InDir(Dir(u"home"), u"me") + separator},
      {"root keeps its single separator", separator, separator},
#ifdef _WIN32
      {"drive root", u"C:\\", u"C:\\"},
#endif
  };
  for (const Row& row : rows) {
    // Streaming the row name labels which case failed.
    EXPECT_EQ(FolderPrefix(row.dir), row.prefix) << row.name;
  }
}

// Names are numbered from 0 and entries from 1, so entry 999 holds f998. Valid entries run from 1
// to 999, and both 0 and 1000 throw out_of_range.
TEST(CollectSelection, CountsPastTheCapacityButFillsOnly999Entries) {
  std::vector<std::u16string> names;
  std::vector<int> selected;
  for (int i = 0; i < 1200; ++i) {
    names.push_back(u"f" + Digits(i));
    selected.push_back(i);
  }
  RenameTable table;
  CollectSelection(table, MakeFileList(names, selected), Dir(u"data"));
  EXPECT_EQ(table.selectedCount, 1200);
  EXPECT_EQ(table.filledCount(), 999);
  EXPECT_EQ(table.entry(999).oldName, u"f998");
  EXPECT_THROW(table.entry(1000), std::out_of_range);
  EXPECT_THROW(table.entry(0), std::out_of_range);
}

// A count past what 16 bits hold is shown as it is; the work still stops after entry 999.
TEST(CollectSelection, CountsEverySelectedFilePastSixteenBits) {
  // List index 998 is the 999th selected file, so it lands in table entry 999; the last of the
  // 40000 is counted but never filled.
  std::vector<FileListEntry> entries(40000, FileListEntry{u"x", true});
  entries[998].text = u"the 999th";
  entries.back().text = u"the last";
  RenameTable table;
  CollectSelection(table, FileListEntries(std::move(entries)), Dir(u"data"));
  EXPECT_EQ(table.selectedCount, 40000);
  EXPECT_EQ(table.filledCount(), 999);
  EXPECT_EQ(table.entry(999).oldName, u"the 999th");

  FakePlatform platform;
  platform.answers = {MessageResult::Ok};
  // The fake is passed twice, once as the message platform and once as the file operations.
  RenameFiles(table, platform, platform);
  ASSERT_EQ(platform.messages.size(), 1u);
  // The confirmation uses the full selected count, 40000, not the 999 filled entries.
  EXPECT_EQ(platform.messages[0].text, u"You are about to rename 40000 file(s).");
  ASSERT_EQ(platform.fileCalls.size(), 999u);
  EXPECT_EQ(platform.fileCalls.back().from, InDir(Dir(u"data"), u"the 999th"));
}

// A table of `count` selected files a0..a{count-1} in /data, each given the new name b<n>.
RenameTable TableOf(int count) {
  std::vector<std::u16string> names;
  std::vector<int> selected;
  for (int i = 0; i < count; ++i) {
    names.push_back(u"a" + Digits(i));
    selected.push_back(i);
  }
  RenameTable table;
  CollectSelection(table, MakeFileList(names, selected), Dir(u"data"));
  // New names are numbered from 1, so a0 becomes b1; the parameterized test relies on this offset.
  for (int n = 1; n <= table.filledCount(); ++n) table.entry(n).newName = u"b" + Digits(n);
  return table;
}

// One confirmation case: the mode, how many files are selected, the scripted answer, the expected
// messages and the expected number of file steps.
struct ApplyRow {
  const char* name;
  ApplyMode mode;
  int count;
  MessageResult answer;
  std::vector<ShownMessage> messages;
  std::size_t fileCalls;
};

// Lets gtest print a failing row by its name.
void PrintTo(const ApplyRow& row, std::ostream* os) { *os << row.name; }

class ApplyTableTest : public ::testing::TestWithParam<ApplyRow> {};

TEST_P(ApplyTableTest, ConfirmsThenAppliesOrReportsNothingCopied) {
  const ApplyRow& row = GetParam();
  RenameTable table = TableOf(row.count);
  FakePlatform platform;
  // Exactly one answer is scripted, for the confirmation; the fake complains about an OK/Cancel
  // box with no answer and about an answer left unused.
  platform.answers = {row.answer};
  // The command's file steps run in one scope, begun after the confirmation and ended with them.
  std::vector<int> scopesOpenAtEachStep;
  // Runs while each message is showing, so no scope may be open then: the confirmation and the
  // cancel notice both come outside the step scope.
  platform.onMessage = [&](const ShownMessage&) { EXPECT_EQ(platform.openScopes, 0); };
  // Records how many scopes are open at each step; returning true lets every step succeed.
  platform.fileResult = [&](const FileCall&) {
    scopesOpenAtEachStep.push_back(platform.openScopes);
    return true;
  };

  if (row.mode == ApplyMode::Copy) {
    CopyFiles(table, platform, platform);
  } else {
    RenameFiles(table, platform, platform);
  }

  EXPECT_EQ(platform.openScopes, 0);
  // A run that performs steps opens exactly one scope, for the data folder; a cancelled or empty
  // run opens none.
  EXPECT_EQ(platform.scopes, row.fileCalls == 0 ? std::vector<std::u16string>{}
                                                : std::vector<std::u16string>{FolderPrefix(Dir(u"data"))});
  // Every step ran with exactly one scope open.
  EXPECT_EQ(scopesOpenAtEachStep, std::vector<int>(row.fileCalls, 1));
  EXPECT_EQ(platform.messages, row.messages);
  EXPECT_EQ(platform.unexpectedMessages, 0);
  ASSERT_EQ(platform.fileCalls.size(), row.fileCalls);
  const FileOperation operation = row.mode == ApplyMode::Copy ? FileOperation::Copy : FileOperation::Rename;
  for (std::size_t i = 0; i < row.fileCalls; ++i) {
    const std::u16string number = Digits(static_cast<int>(i));
    const std::u16string newNumber = Digits(static_cast<int>(i) + 1);
    // Call i goes from a{i} to b{i+1}; for example, i = 0 expects a0 becoming b1.
    EXPECT_EQ(platform.fileCalls[i],
              (FileCall{operation, InDir(Dir(u"data"), u"a" + number), InDir(Dir(u"data"), u"b" + newNumber)}));
  }
}

// A Cancel adds the notice and runs no steps. A count of 0 still asks for confirmation. With 1200
// selected, the count is shown as "1200" and 999 steps run. The last argument names each instance
// after its row.
INSTANTIATE_TEST_SUITE_P(
    Confirmations, ApplyTableTest,
    ::testing::Values(
        ApplyRow{
            "RenameOk", ApplyMode::Rename, 3, MessageResult::Ok, {Confirm(u"You are about to rename 3 file(s).")}, 3},
        ApplyRow{"CopyOk", ApplyMode::Copy, 3, MessageResult::Ok, {Confirm(u"You are about to copy 3 file(s).")}, 3},
        ApplyRow{"RenameCancelSaysNothingCopied",
                 ApplyMode::Rename,
                 3,
                 MessageResult::Cancel,
                 {Confirm(u"You are about to rename 3 file(s)."), Ok(u"No files were copied")},
                 0},
        ApplyRow{"CopyCancel",
                 ApplyMode::Copy,
                 2,
                 MessageResult::Cancel,
                 {Confirm(u"You are about to copy 2 file(s)."), Ok(u"No files were copied")},
                 0},
        ApplyRow{"NothingSelectedOk",
                 ApplyMode::Rename,
                 0,
                 MessageResult::Ok,
                 {Confirm(u"You are about to rename 0 file(s).")},
                 0},
        ApplyRow{"NothingSelectedCancel",
                 ApplyMode::Copy,
                 0,
                 MessageResult::Cancel,
                 {Confirm(u"You are about to copy 0 file(s)."), Ok(u"No files were copied")},
                 0},
        ApplyRow{"CountWithoutGroupSeparator",
                 ApplyMode::Rename,
                 1200,
                 MessageResult::Ok,
                 {Confirm(u"You are about to rename 1200 file(s).")},
                 999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyTable, RefusedFileIsSkippedWithoutAMessage) {
  RenameTable table = TableOf(3);
  FakePlatform platform;
  platform.answers = {MessageResult::Ok};
  // Refuses only the step whose source contains a1.
  platform.fileResult = [](const FileCall& call) { return call.from.find(u"a1") == std::u16string::npos; };

  RenameFiles(table, platform, platform);

  // A refused step does not stop the later ones, and it adds no message.
  EXPECT_EQ(platform.fileCalls.size(), 3u);
  EXPECT_EQ(platform.messages, (std::vector{Confirm(u"You are about to rename 3 file(s).")}));
}

TEST(ApplyTable, EmptyOrUnchangedNewNamesAreStillHandedToThePlatform) {
  RenameTable table = TableOf(2);
  // Neither an empty nor an unchanged new name is filtered out by the table.
  table.entry(1).newName = u"";
  table.entry(2).newName = table.entry(2).oldName;
  FakePlatform platform;
  platform.answers = {MessageResult::Ok};

  RenameFiles(table, platform, platform);

  ASSERT_EQ(platform.fileCalls.size(), 2u);
  // An empty new name yields the folder path followed by nothing.
  EXPECT_EQ(platform.fileCalls[0].to, InDir(Dir(u"data"), u""));
  EXPECT_EQ(platform.fileCalls[1].to, platform.fileCalls[1].from);
}

}  // namespace
}  // namespace quillmark::testing
