/*
 * Checks the batch rename command: BatchExtension's rule for which end of a name counts as its
 * extension, and RunBatchCommand's whole exchange with a FakePlatform, which is passed as both of
 * its platform arguments. Each run queues the user's answers, then compares the messages shown,
 * the outcome returned and the targets of the recorded file calls. Targets are read relative to a
 * directory made by Dir, so the rows can list bare names.
 */
#include "engine/batch_rename.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace quillmark::testing {
namespace {

TEST(BatchExtension, FindsTheDotFarthestFromTheEndAmongTheLastFivePlaces) {
  struct Row {
    std::u16string name;
    std::optional<std::u16string> extension;
  };
  const Row rows[] = {
      // Short names.
      {u"", std::nullopt},
      {u"a", std::nullopt},
      {u"ab", std::nullopt},
      {u".a", std::nullopt},
      {u".ab", u".ab"},
      {u"a.b", std::nullopt},
      {u"abc", std::nullopt},
      {u".abc", u".abc"},
      {u"a.gz", u".gz"},
      {u"ab.c", std::nullopt},
      {u"abcd", std::nullopt},
      {u".a.gz", u".a.gz"},
      {u"a.txt", u".txt"},
      {u"ab.gz", u".gz"},
      {u"abc.d", std::nullopt},
      // Longer names and several dots.
      {u"photo.jpeg", u".jpeg"},
      {u"notes.txt", u".txt"},
      {u"x.tar.gz", u".gz"},
      {u"a.b.cd", u".b.cd"},
      {u"a.b.c", u".b.c"},
      {u"data.2.txt", u".txt"},
      {u"IMG_01.JPG", u".JPG"},
      {u"readme.c", std::nullopt},
      {u"index.shtml", std::nullopt},
      {u"Makefile", std::nullopt},
      {u"ends.with.", std::nullopt},
  };
  // Printing the name with each failure tells which row broke the rule.
  for (const Row& row : rows) {
    EXPECT_EQ(BatchExtension(row.name), row.extension) << ::testing::PrintToString(row.name);
  }
}

// One run of the batch command: the common name typed, the files listed and which are selected,
// then what must come back.
struct BatchRow {
  const char* name;
  std::u16string commonName;
  std::vector<std::u16string> files;
  std::vector<int> selected;
  std::optional<MessageResult> answer;  // none where no confirmation is due
  std::vector<ShownMessage> messages;
  CommandOutcome outcome;
  // The targets handed to the platform, in order, without the directory.
  std::vector<std::u16string> newNames;
};

void PrintTo(const BatchRow& row, std::ostream* os) { *os << row.name; }

class BatchCommandTest : public ::testing::TestWithParam<BatchRow> {};

TEST_P(BatchCommandTest, ChecksTheNameNamesEachEntryAndApplies) {
  const BatchRow& row = GetParam();
  const FileListEntries list = MakeFileList(row.files, row.selected);
  FakePlatform platform;
  // Rows that stop before the confirmation queue no answer.
  if (row.answer) platform.answers = {*row.answer};

  const CommandOutcome outcome =
      RunBatchCommand(BatchRequest{row.commonName, ApplyMode::Rename, list, Dir(u"pics")}, platform, platform);

  EXPECT_EQ(outcome, row.outcome);
  EXPECT_EQ(platform.messages, row.messages);
  std::vector<std::u16string> targets;
  // Dir(u"pics") and the separator that InDir puts after it are cut off each target, leaving the
  // bare new name.
  for (const FileCall& call : platform.fileCalls) targets.push_back(call.to.substr(Dir(u"pics").size() + 1));
  EXPECT_EQ(targets, row.newNames);
}

// Makefile has no extension the rule accepts and dunes.jpeg a four-letter one, so these names
// exercise both the unknown-extension notice and the keeping of extensions.
const std::vector<std::u16string> kHoliday = {u"beach.jpg", u"dunes.jpeg", u"Makefile", u"readme.txt"};

// Only an empty name or the exact placeholder text is refused, with focus sent back to the common
// name; the placeholder in another case and a lone blank are names. Numbers count selected entries
// in list order, so indexes 0, 1 and 3 get 1, 2 and 3. A name with no extension is announced first
// and then gets .unk. Cancel makes no call, shows No files were copied even for a rename, and
// still asks to reread the list. No selection still confirms 0 files.
INSTANTIATE_TEST_SUITE_P(Sequences, BatchCommandTest,
                         ::testing::Values(BatchRow{"EmptyNameRefused",
                                                    u"",
                                                    kHoliday,
                                                    {0},
                                                    std::nullopt,
                                                    {Ok(u"Please enter a name for batch rename! ")},
                                                    CommandOutcome::FocusCommonName,
                                                    {}},
                                           BatchRow{"PlaceholderRefused",
                                                    u"Type new name here",
                                                    kHoliday,
                                                    {0},
                                                    std::nullopt,
                                                    {Ok(u"Please enter a name for batch rename! ")},
                                                    CommandOutcome::FocusCommonName,
                                                    {}},
                                           BatchRow{"PlaceholderInOtherCaseIsAName",
                                                    u"type new name here",
                                                    {u"a.txt"},
                                                    {0},
                                                    MessageResult::Ok,
                                                    {Confirm(u"You are about to rename 1 file(s).")},
                                                    CommandOutcome::RereadFileList,
                                                    {u"type new name here1.txt"}},
                                           BatchRow{"BlankIsAName",
                                                    u" ",
                                                    {u"a.txt"},
                                                    {0},
                                                    MessageResult::Ok,
                                                    {Confirm(u"You are about to rename 1 file(s).")},
                                                    CommandOutcome::RereadFileList,
                                                    {u" 1.txt"}},
                                           BatchRow{"NumbersFollowTheListAndKeepExtensions",
                                                    u"Holiday",
                                                    kHoliday,
                                                    {0, 1, 3},
                                                    MessageResult::Ok,
                                                    {Confirm(u"You are about to rename 3 file(s).")},
                                                    CommandOutcome::RereadFileList,
                                                    {u"Holiday1.jpg", u"Holiday2.jpeg", u"Holiday3.txt"}},
                                           BatchRow{"UnknownExtensionAnnouncedThenUnk",
                                                    u"Holiday",
                                                    kHoliday,
                                                    {0, 1, 2},
                                                    MessageResult::Ok,
                                                    {Ok(u"Makefile unknown file extension "),
                                                     Confirm(u"You are about to rename 3 file(s).")},
                                                    CommandOutcome::RereadFileList,
                                                    {u"Holiday1.jpg", u"Holiday2.jpeg", u"Holiday3.unk"}},
                                           BatchRow{"CancelAfterUnknownExtensionTouchesNothing",
                                                    u"Trip",
                                                    {u"IMG_01.JPG", u"Makefile"},
                                                    {0, 1},
                                                    MessageResult::Cancel,
                                                    {Ok(u"Makefile unknown file extension "),
                                                     Confirm(u"You are about to rename 2 file(s)."),
                                                     Ok(u"No files were copied")},
                                                    CommandOutcome::RereadFileList,
                                                    {}},
                                           BatchRow{"NoSelectionConfirmsZero",
                                                    u"Holiday",
                                                    kHoliday,
                                                    {},
                                                    MessageResult::Ok,
                                                    {Confirm(u"You are about to rename 0 file(s).")},
                                                    CommandOutcome::RereadFileList,
                                                    {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 1200 selected copies, the confirmation counts all 1200, yet only 999 are named, and numbers
// are written plainly, so 9 is followed by 10 rather than a padded 09.
TEST(BatchCommand, NumbersRunWithoutLeadingZerosAndStopAt999) {
  std::vector<FileListEntry> entries(1200, FileListEntry{u"p.png", true});
  FakePlatform platform;
  platform.answers = {MessageResult::Ok};
  RunBatchCommand(BatchRequest{u"Trip", ApplyMode::Copy, FileListEntries(std::move(entries)), Dir(u"pics")}, platform,
                  platform);

  EXPECT_EQ(platform.messages, (std::vector{Confirm(u"You are about to copy 1200 file(s).")}));
  ASSERT_EQ(platform.fileCalls.size(), 999u);
  const std::pair<int, std::u16string> numbered[] = {
      {1, u"Trip1.png"},   {9, u"Trip9.png"},     {10, u"Trip10.png"},
      {12, u"Trip12.png"}, {100, u"Trip100.png"}, {999, u"Trip999.png"},
  };
  for (const auto& [n, newName] : numbered) {
    // Numbers start at 1, so entry n is call n - 1.
    const FileCall& call = platform.fileCalls[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(call.operation, FileOperation::Copy);
    EXPECT_EQ(call.to, InDir(Dir(u"pics"), newName));
  }
}

}  // namespace
}  // namespace quillmark::testing
