/*
 * Checks the filter command, which converts or deletes one character in file names.
 * FilterBoxAccepts and CheckFilterBox judge what a filter box may hold, FilterName rewrites a
 * single name, and RunFilterCommand goes from the boxes to messages, an outcome and file calls on
 * a FakePlatform. The table tests run each row as its own parameterized case named after the row,
 * so a failure points to the row by name.
 */
#include "engine/filter_rename.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace quillmark::testing {
namespace {

// The messages of the filter command, as the user reads them.
const ShownMessage kNoDotsNotice = Ok(u"Invalid character. No dots allowed. Type spc for 'blankspace'");
// Shown when A is empty or both boxes stand for the same character, blank and spc included. The
// rows show that it never stops the command by itself.
const ShownMessage kSameWarning = Ok(u"Warning: A and B are the same!");
// Shown when no filter mode is chosen; the command then ends with CommandOutcome::Nothing.
const ShownMessage kOptionNotice = Ok(u"Please check a filter option");

// A box may hold nothing, any single character (a blank, a dot, a digit or an accented letter
// alike), or a lowercase start of the word spc as it is being typed: s, sp or spc. Anything
// longer, anything in another case, or another pair such as ps is refused. A dot passes here and
// is stopped later by the command.
TEST(FilterBoxAccepts, HoldsNothingOneCharacterOrTheBlankWord) {
  struct Row {
    std::u16string text;
    bool accepted;
  };
  const Row rows[] = {
      {u"", true},    {u"a", true},     {u" ", true},   {u".", true},   {u"7", true},     {u"\u00e9", true},
      {u"s", true},   {u"sp", true},    {u"spc", true}, {u"ab", false}, {u"SP", false},   {u"Spc", false},
      {u"sc", false}, {u"spcx", false}, {u"  ", false}, {u"ps", false}, {u"spc ", false},
  };
  // Each failure names the text that was judged wrongly.
  for (const Row& row : rows) {
    EXPECT_EQ(FilterBoxAccepts(row.text), row.accepted) << ::testing::PrintToString(row.text);
  }
}

// An accepted text returns Keep and shows nothing; a refused one is announced once and returns
// Empty, which tells the caller to clear the box.
TEST(CheckFilterBox, AnnouncesARefusedTextAndAsksToEmptyTheBox) {
  FakePlatform platform;
  EXPECT_EQ(CheckFilterBox(u"spc", platform), FilterBoxVerdict::Keep);
  EXPECT_TRUE(platform.messages.empty());

  EXPECT_EQ(CheckFilterBox(u"ab", platform), FilterBoxVerdict::Empty);
  EXPECT_EQ(platform.messages,
            (std::vector{Ok(u"You can only filter one character at a time, for blank spaces type spc")}));
}

// One FilterName case: the old name, A, B and the mode, and the name expected back.
struct FilterNameRow {
  const char* name;
  std::u16string oldName;
  std::u16string a;
  std::u16string b;
  FilterMode mode;
  std::u16string expected;
};

void PrintTo(const FilterNameRow& row, std::ostream* os) { *os << row.name; }

class FilterNameTest : public ::testing::TestWithParam<FilterNameRow> {};

// Only the part before the first dot is changed, so extensions and later parts keep their
// characters. A name without a dot is changed whole, and one starting with a dot has nothing
// before it and stays as it is.
TEST_P(FilterNameTest, ConvertsOnlyBeforeTheFirstDot) {
  const FilterNameRow& row = GetParam();
  EXPECT_EQ(FilterName(row.oldName, row.a, row.b, row.mode), row.expected);
}

// This name has 1000 characters, one past the longest name that is still converted: a name of 999
// a's loses them all, while this one is returned unchanged.
const std::u16string kLongName(1000, u'a');

// Matching is by a single character and is case-sensitive: in AaA.txt only the lowercase a becomes
// x. An A of two letters or none matches nothing, while B may be any text, as in a b c with B = sp
// giving aspbspc. Convert with an empty B deletes, Delete ignores B, and every occurrence is
// replaced, so aaa with B = bb gives six b's. A dot as A is never replaced, since nothing before
// the first dot can be a dot.
INSTANTIATE_TEST_SUITE_P(
    Examples, FilterNameTest,
    ::testing::Values(
        FilterNameRow{"ConvertBlanks", u"my old file.txt", u" ", u"-", FilterMode::Convert, u"my-old-file.txt"},
        FilterNameRow{"DeleteBlanks", u"my old file.txt", u" ", u"", FilterMode::Delete, u"myoldfile.txt"},
        FilterNameRow{"NoDotConvertsWholeName", u"read me", u" ", u"-", FilterMode::Convert, u"read-me"},
        FilterNameRow{"NoDotDeletes", u"read me", u" ", u"", FilterMode::Delete, u"readme"},
        FilterNameRow{"OnlyBeforeFirstDot", u"a b.c d.txt", u" ", u"-", FilterMode::Convert, u"a-b.c d.txt"},
        FilterNameRow{"OnlyBeforeFirstDotDelete", u"a b.c d.txt", u" ", u"", FilterMode::Delete, u"ab.c d.txt"},
        FilterNameRow{"LeadingDotUnchanged", u".my file", u" ", u"-", FilterMode::Convert, u".my file"},
        FilterNameRow{"LeadingDotUnchangedDelete", u".my file", u" ", u"", FilterMode::Delete, u".my file"},
        FilterNameRow{"NothingToConvert", u"plain.txt", u" ", u"-", FilterMode::Convert, u"plain.txt"},
        FilterNameRow{"CaseSensitive", u"AaA.txt", u"a", u"x", FilterMode::Convert, u"AxA.txt"},
        FilterNameRow{"LowerSOnly", u"Sass.s", u"s", u"z", FilterMode::Convert, u"Sazz.s"},
        FilterNameRow{"TwoLetterAMatchesNothing", u"sp sp.txt", u"sp", u"x", FilterMode::Convert, u"sp sp.txt"},
        FilterNameRow{"EmptyAMatchesNothing", u"a b", u"", u"x", FilterMode::Convert, u"a b"},
        FilterNameRow{"TwoLetterB", u"a b c", u" ", u"sp", FilterMode::Convert, u"aspbspc"},
        FilterNameRow{"EmptyBWithConvertDeletes", u"a b.c", u" ", u"", FilterMode::Convert, u"ab.c"},
        FilterNameRow{"DeleteIgnoresB", u"a b", u" ", u"x", FilterMode::Delete, u"ab"},
        FilterNameRow{"EveryOccurrence", u"aaa", u"a", u"bb", FilterMode::Convert, u"bbbbbb"},
        FilterNameRow{"DotAsAIsNeverConverted", u"a.b.c", u".", u"-", FilterMode::Convert, u"a.b.c"},
        FilterNameRow{"EmptyName", u"", u"a", u"b", FilterMode::Convert, u""},
        FilterNameRow{"NameOf999IsConverted", std::u16string(999, u'a'), u"a", u"", FilterMode::Delete, u""},
        FilterNameRow{"NameOver999IsLeftWhole", kLongName, u"a", u"", FilterMode::Delete, kLongName}),
    [](const auto& info) { return std::string(info.param.name); });

// One run of the filter command with what the window holds, answering OK to the confirmation when
// the command gets that far.
struct FilterCommandRow {
  const char* name;
  // The box texts as typed, so spc here still stands for a blank.
  std::u16string chrA;
  std::u16string chrB;
  // nullopt means no filter option is checked.
  std::optional<FilterMode> mode;
  ApplyMode apply;
  // Indexes into the three names that every run lists.
  std::vector<int> selected;
  std::vector<ShownMessage> messages;
  CommandOutcome outcome;
  std::vector<std::u16string> newNames;  // the targets handed to the platform, in order
};

void PrintTo(const FilterCommandRow& row, std::ostream* os) { *os << row.name; }

class FilterCommandTest : public ::testing::TestWithParam<FilterCommandRow> {};

TEST_P(FilterCommandTest, ShowsItsMessagesInOrderAndAppliesTheNames) {
  const FilterCommandRow& row = GetParam();
  // a b c.d e has blanks on both sides of its first dot, so only a b c before it is converted
  // while d e keeps its blank, showing the first-dot rule inside the whole command.
  const FileListEntries list = MakeFileList({u"my file.txt", u"other.txt", u"a b c.d e"}, row.selected);
  FakePlatform platform;
  // Only runs expected to reach the confirmation queue an OK; the others end before asking.
  if (row.outcome == CommandOutcome::RereadFileList) platform.answers = {MessageResult::Ok};

  const CommandOutcome outcome =
      RunFilterCommand(FilterRequest{row.chrA, row.chrB, row.mode, row.apply, list, Dir(u"data")}, platform, platform);

  EXPECT_EQ(outcome, row.outcome);
  EXPECT_EQ(platform.messages, row.messages);
  std::vector<std::u16string> targets;
  for (const FileCall& call : platform.fileCalls) {
    // Every call must carry the requested operation, copy or rename.
    EXPECT_EQ(call.operation, row.apply == ApplyMode::Copy ? FileOperation::Copy : FileOperation::Rename);
    // Cut off Dir(u"data") and the separator after it to leave the bare target name.
    targets.push_back(call.to.substr(Dir(u"data").size() + 1));
  }
  EXPECT_EQ(targets, row.newNames);
}

// The confirmation for the two-file selections; its title reads Copy even for renames, because
// Confirm always sets that title.
const ShownMessage kConfirm2 = Confirm(u"You are about to rename 2 file(s).");

// A blank and spc mean the same character. A dot in either box, even in B when Delete leaves it
// unused, shows only the no-dots notice and asks to empty both boxes. An empty A, or two boxes
// naming the same character, warns and then goes on, renaming each file to the name it already
// has. Without a mode, an empty A still warns before the option notice, while A = B = a shows only
// the option notice; both end with Nothing. Convert with an empty B deletes, and no selection
// still confirms 0 files.
INSTANTIATE_TEST_SUITE_P(Sequences, FilterCommandTest,
                         ::testing::Values(FilterCommandRow{"ConvertBlankWordToUnderscore",
                                                            u"spc",
                                                            u"_",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0, 2},
                                                            {kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my_file.txt", u"a_b_c.d e"}},
                                           FilterCommandRow{"TypedBlankWorksLikeSpc",
                                                            u" ",
                                                            u"",
                                                            FilterMode::Delete,
                                                            ApplyMode::Copy,
                                                            {0, 2},
                                                            {Confirm(u"You are about to copy 2 file(s).")},
                                                            CommandOutcome::RereadFileList,
                                                            {u"myfile.txt", u"abc.d e"}},
                                           FilterCommandRow{"DotInAEmptiesBothBoxes",
                                                            u".",
                                                            u"x",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0},
                                                            {kNoDotsNotice},
                                                            CommandOutcome::EmptyFilterBoxes,
                                                            {}},
                                           FilterCommandRow{"DotInDisabledBStillStops",
                                                            u"a",
                                                            u".",
                                                            FilterMode::Delete,
                                                            ApplyMode::Rename,
                                                            {0},
                                                            {kNoDotsNotice},
                                                            CommandOutcome::EmptyFilterBoxes,
                                                            {}},
                                           FilterCommandRow{"SpcInBothWarnsAndGoesOn",
                                                            u"spc",
                                                            u"spc",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0, 1},
                                                            {kSameWarning, kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my file.txt", u"other.txt"}},
                                           FilterCommandRow{"BlankAndSpcAreTheSame",
                                                            u" ",
                                                            u"spc",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0, 1},
                                                            {kSameWarning, kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my file.txt", u"other.txt"}},
                                           FilterCommandRow{"BothEmptyWarnsAndAppliesUnchangedNames",
                                                            u"",
                                                            u"",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0, 1},
                                                            {kSameWarning, kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my file.txt", u"other.txt"}},
                                           FilterCommandRow{"DeleteWithEmptyAWarns",
                                                            u"",
                                                            u"x",
                                                            FilterMode::Delete,
                                                            ApplyMode::Rename,
                                                            {0, 1},
                                                            {kSameWarning, kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my file.txt", u"other.txt"}},
                                           FilterCommandRow{"NoOptionEmptyAWarnsThenAsksForOption",
                                                            u"",
                                                            u"",
                                                            std::nullopt,
                                                            ApplyMode::Rename,
                                                            {0},
                                                            {kSameWarning, kOptionNotice},
                                                            CommandOutcome::Nothing,
                                                            {}},
                                           FilterCommandRow{"NoOptionWithAOnlyAsksForOption",
                                                            u"a",
                                                            u"a",
                                                            std::nullopt,
                                                            ApplyMode::Rename,
                                                            {0},
                                                            {kOptionNotice},
                                                            CommandOutcome::Nothing,
                                                            {}},
                                           FilterCommandRow{"ConvertWithEmptyBDeletes",
                                                            u"e",
                                                            u"",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {0, 1},
                                                            {kConfirm2},
                                                            CommandOutcome::RereadFileList,
                                                            {u"my fil.txt", u"othr.txt"}},
                                           FilterCommandRow{"NoSelectionStillConfirmsZero",
                                                            u"a",
                                                            u"b",
                                                            FilterMode::Convert,
                                                            ApplyMode::Rename,
                                                            {},
                                                            {Confirm(u"You are about to rename 0 file(s).")},
                                                            CommandOutcome::RereadFileList,
                                                            {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelling the confirmation makes no file call and shows No files were copied, the same words a
// rename gets, yet the outcome still asks for the list to be reread.
TEST(FilterCommand, CancelTouchesNothingButStillAsksForARereading) {
  const FileListEntries list = MakeFileList({u"a b"}, {0});
  FakePlatform platform;
  platform.answers = {MessageResult::Cancel};
  const CommandOutcome outcome = RunFilterCommand(
      FilterRequest{u" ", u"-", FilterMode::Convert, ApplyMode::Rename, list, Dir(u"data")}, platform, platform);
  EXPECT_EQ(outcome, CommandOutcome::RereadFileList);
  EXPECT_TRUE(platform.fileCalls.empty());
  EXPECT_EQ(platform.messages,
            (std::vector{Confirm(u"You are about to rename 1 file(s)."), Ok(u"No files were copied")}));
}

// All 1200 selected entries are named a b. The confirmation counts every one, but only 999 file
// calls are made, and each deletes the blank, so the last target is ab like all the others.
TEST(FilterCommand, OverTheCapacityNamesOnly999Entries) {
  std::vector<FileListEntry> entries(1200, FileListEntry{u"a b", true});
  FakePlatform platform;
  platform.answers = {MessageResult::Ok};
  RunFilterCommand(FilterRequest{u" ", u"", FilterMode::Delete, ApplyMode::Rename, FileListEntries(std::move(entries)),
                                 Dir(u"data")},
                   platform, platform);
  EXPECT_EQ(platform.messages, (std::vector{Confirm(u"You are about to rename 1200 file(s).")}));
  ASSERT_EQ(platform.fileCalls.size(), 999u);
  EXPECT_EQ(platform.fileCalls.back().to, InDir(Dir(u"data"), u"ab"));
}

}  // namespace
}  // namespace quillmark::testing
