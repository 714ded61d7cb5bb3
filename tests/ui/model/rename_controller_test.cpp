#include "ui/model/rename_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "tests/ui/model/fake_controls.h"
#include "tests/fake/fake_platform.h"
#include "ui/model/reading_note.h"

namespace quillmark {
namespace {

using testing::FakeControls;
using testing::FakePlatform;
using testing::FileCall;
using testing::FileOperation;
using Texts = std::vector<std::u16string>;

// A tree of folders held in memory: each folder's files and sub-folders by its clean path. A path
// it does not hold cannot be read.
struct Tree {
  struct Entries {
    std::vector<std::u16string_view> files;
    std::vector<std::u16string_view> folders;
  };
  std::map<std::u16string, Entries, std::less<>> folders;

  FolderLister Lister() const {
    return [this](std::u16string_view path) -> std::optional<FolderListing> {
      const auto found = folders.find(path);
      if (found == folders.end()) return std::nullopt;
      FolderListing listing;
      for (const std::u16string_view name : found->second.files) listing.files.Append(name);
      for (const std::u16string_view name : found->second.folders) listing.folders.Append(name);
      return listing;
    };
  }
};

// Backslashes between names, so a test sees where the platform's notation is used.
std::u16string Backslashed(std::u16string_view path) {
  std::u16string native(path);
  std::replace(native.begin(), native.end(), u'/', u'\\');
  return native;
}

// A file of /data as a command names it: in the platform's notation of the folder shown.
std::u16string In(std::u16string_view name) { return FolderPrefix(u"\\data") + std::u16string(name); }

class RenameControllerTest : public ::testing::Test {
 protected:
  RenameControllerTest() {
    tree_.folders[u"/"] = {{}, {u"data"}};
    tree_.folders[u"/data"] = {{u"b.txt", u"a.txt"}, {u"photos", u"gone"}};
    tree_.folders[u"/data/photos"] = {{u"x 10.jpg", u"x 9.jpg"}, {}};
    tree_.folders[u"/media/stick"] = {{u"s.txt"}, {}};
  }

  RenameController& Start(std::u16string folder = u"/data") {
    controller_.emplace(controls_, platform_, platform_, Backslashed, std::move(folder), tree_.Lister(),
                        std::chrono::milliseconds(5000));
    controller_->Start();
    controller_->ShowDrives({{u"/", u"/"}, {u"/media/stick", u"/media/stick"}, {u"/media/cd", u"/media/cd"}});
    return *controller_;
  }
  bool Send(std::string_view control, EventKind kind, FocusCause cause = FocusCause::Moved) {
    return controller_->Handle(control, {kind, cause});
  }

  Tree tree_;
  FakeControls controls_;
  FakePlatform platform_;
  std::optional<RenameController> controller_;
};

TEST_F(RenameControllerTest, StartShowsTheFolderInBothListsAndFocusesTheFilterButton) {
  Start();
  EXPECT_EQ(controls_.Labels("dirList"), (Texts{u"\\", u"data", u"gone", u"photos"}));
  EXPECT_EQ(controls_["dirList"].current, 1);
  EXPECT_EQ(controls_["dirList"].rows[1].tip, u"\\data");
  EXPECT_EQ(controls_["dirList"].rows[3].tip, u"\\data\\photos");
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"a.txt", u"b.txt"}));
  EXPECT_EQ(controls_.focus, "cmdFilter");
  EXPECT_FALSE(controls_.busy);
}

// The chain of open folders steps right a level at a time, its sub-folders one step further; deep
// chains stop moving right.
TEST_F(RenameControllerTest, DirectoryRowsIndentByDepthUpToALimit) {
  std::u16string deep;
  for (const char16_t* step : {u"/1", u"/2", u"/3", u"/4", u"/5", u"/6", u"/7", u"/8"}) {
    tree_.folders[deep.empty() ? u"/" : deep].folders = {step + 1};
    deep += step;
  }
  tree_.folders[deep] = {{}, {u"sub"}};
  Start(deep);
  std::vector<std::pair<int, RowIcon>> shown;
  for (const ListRow& row : controls_["dirList"].rows) shown.emplace_back(row.indent, row.icon);
  std::vector<std::pair<int, RowIcon>> expected;
  for (int depth = 0; depth <= 8; ++depth) expected.emplace_back(std::min(depth, 6) * 8, RowIcon::OpenFolder);
  expected.emplace_back(48, RowIcon::ClosedFolder);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(controls_["dirList"].current, 8);
}

struct OpenCase {
  const char* name;
  EventKind kind;
  std::u16string_view row;
  std::u16string_view shown;  // the folder shown afterwards
};

class RenameControllerOpenTest : public RenameControllerTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(RenameControllerOpenTest, OnlyADoubleClickOrEnterOpensAFolderRow) {
  Start();
  ASSERT_TRUE(controls_.Highlight("dirList", GetParam().row));
  Send("dirList", GetParam().kind);
  EXPECT_EQ(Backslashed(controller_->folder().path()), GetParam().shown);
  if (GetParam().shown == u"\\data\\photos") {
    EXPECT_EQ(controls_.Names("filList"), (Texts{u"x 9.jpg", u"x 10.jpg"}));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Events, RenameControllerOpenTest, ::testing::Values(
    OpenCase{"double_click_sub_folder", EventKind::DoubleClick, u"photos", u"\\data\\photos"},
    OpenCase{"enter_sub_folder",        EventKind::Enter,       u"photos", u"\\data\\photos"},
    OpenCase{"double_click_root",       EventKind::DoubleClick, u"\\",     u"\\"},
    OpenCase{"click_only_highlights",   EventKind::Click,       u"photos", u"\\data"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A sub-folder that cannot be read or entered (locked, or deleted meanwhile): the folder shown
// stays in both lists, the sub-folder keeps its row, and the file list says why in place of its
// rows until the user acts again; then the rows of the folder shown are back.
TEST_F(RenameControllerTest, ASubFolderThatCannotBeOpenedStaysAndTheFileListSaysWhy) {
  Start();
  controls_.Select("filList", {1});
  ASSERT_TRUE(controls_.Highlight("dirList", u"gone"));
  Send("dirList", EventKind::DoubleClick);
  EXPECT_EQ(controls_.Labels("dirList"), (Texts{u"\\", u"data", u"gone", u"photos"}));
  EXPECT_EQ(controls_["dirList"].current, 1);
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data");
  EXPECT_EQ(controls_.Names("filList"), Texts{});
  EXPECT_EQ(controls_["filList"].note, kCannotReadNote);

  // Opened again, it says so again; the next action brings the files back.
  ASSERT_TRUE(controls_.Highlight("dirList", u"gone"));
  Send("dirList", EventKind::DoubleClick);
  EXPECT_EQ(controls_["filList"].note, kCannotReadNote);
  Send("convopt", EventKind::Click);
  EXPECT_EQ(controls_["filList"].note, u"");
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"a.txt", u"b.txt"}));

  // A drive that cannot be read says the same.
  controls_["drvList"].current = 2;
  Send("drvList", EventKind::Change);
  EXPECT_EQ(controls_["filList"].note, kCannotReadNote);
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data");
  controller_->RereadFileList();
  EXPECT_EQ(controls_["filList"].note, u"");
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"a.txt", u"b.txt"}));
}

struct DriveCase {
  const char* name;
  int chosen;
  std::u16string_view shown;
};

class RenameControllerDriveTest : public RenameControllerTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(RenameControllerDriveTest, ChoosingADriveOpensItsRootWhenItCanBeRead) {
  Start();
  EXPECT_EQ(controls_["drvList"].current, 0);  // "/" holds /data
  controls_["drvList"].current = GetParam().chosen;
  Send("drvList", EventKind::Change);
  EXPECT_EQ(Backslashed(controller_->folder().path()), GetParam().shown);
  EXPECT_EQ(controls_["dirList"].rows[static_cast<std::size_t>(controls_["dirList"].current)].tip, GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Drives, RenameControllerDriveTest, ::testing::Values(
    DriveCase{"readable",     1, u"\\media\\stick"},
    DriveCase{"no_medium",    2, u"\\data"},
    DriveCase{"none_chosen", -1, u"\\data"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(RenameControllerTest, TheOptionButtonsExcludeEachOtherAndOnlyConvertUsesB) {
  Start();
  // clang-format off
  struct Step { const char* clicked; bool convert; bool deletion; bool bEnabled; };
  const Step steps[] = {
      {"delopt",  false, true,  false},
      {"delopt",  false, true,  false},  // a second click leaves it chosen
      {"convopt", true,  false, true},
      {"convopt", true,  false, true},
  };
  // clang-format on
  for (const Step& step : steps) {
    SCOPED_TRACE(step.clicked);
    Send(step.clicked, EventKind::Click);
    EXPECT_EQ(controls_["convopt"].checked, step.convert);
    EXPECT_EQ(controls_["delopt"].checked, step.deletion);
    EXPECT_EQ(controls_["chrB"].enabled, step.bEnabled);
  }
}

// The refused text stands in the box while its message is shown, so the user sees what was refused.
TEST_F(RenameControllerTest, AFilterBoxWithMoreThanOneCharacterIsEmptiedAfterItsMessage) {
  Start();
  for (const char* box : {"chrA", "chrB"}) {
    SCOPED_TRACE(box);
    platform_.messages.clear();
    std::u16string shownWithTheMessage;
    platform_.onMessage = [&](const testing::ShownMessage&) { shownWithTheMessage = controls_[box].text; };
    controls_[box].text = u"ab";
    Send(box, EventKind::Change);
    EXPECT_EQ(shownWithTheMessage, u"ab");
    EXPECT_EQ(controls_[box].text, u"");
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].text, kOneCharacterOnly);
    controls_[box].text = u"spc";
    Send(box, EventKind::Change);
    EXPECT_EQ(controls_[box].text, u"spc");
  }
}

TEST_F(RenameControllerTest, TheCommonNameEmptiesOnlyWhenTheFocusMovesIntoIt) {
  Start();
  // clang-format off
  const std::pair<FocusCause, std::u16string_view> cases[] = {
      {FocusCause::Moved,           u""},
      {FocusCause::WindowActivated, u"typed"},
      {FocusCause::PopupClosed,     u"typed"},
  };
  // clang-format on
  for (const auto& [cause, left] : cases) {
    controls_["batxt"].text = u"typed";
    Send("batxt", EventKind::Focus, cause);
    EXPECT_EQ(controls_["batxt"].text, left);
  }
}

// The command renames the selected files in the folder shown, under the wait cursor but for its
// confirmation, which waits for the user, and the list is read again afterwards with nothing selected.
TEST_F(RenameControllerTest, FilterRenamesTheSelectedFilesAndRereadsTheList) {
  Start();
  controls_["convopt"].checked = true;
  controls_["chrA"].text = u"a";
  controls_["chrB"].text = u"z";
  controls_.Select("filList", {0});
  bool busyDuringConfirmation = true;
  platform_.answers.push_back(MessageResult::Ok);
  platform_.onMessage = [&](const testing::ShownMessage&) {
    busyDuringConfirmation = controls_.busy;
    tree_.folders[u"/data"].files = {u"b.txt", u"z.txt"};
  };
  Send("cmdFilter", EventKind::Click);
  EXPECT_EQ(platform_.fileCalls, (std::vector<FileCall>{{FileOperation::Rename, In(u"a.txt"), In(u"z.txt")}}));
  EXPECT_FALSE(busyDuringConfirmation);
  EXPECT_TRUE(controls_.busyEver);
  EXPECT_FALSE(controls_.busy);
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"b.txt", u"z.txt"}));
  EXPECT_EQ(controls_["filList"].selected.Count(), 0u);
}

TEST_F(RenameControllerTest, CopyIsChosenByTheCheckBox) {
  Start();
  controls_["chkCopy"].checked = true;
  controls_["batxt"].text = u"Holiday";
  controls_.Select("filList", {0, 1});
  platform_.answers.push_back(MessageResult::Ok);
  Send("cmdBatchRename", EventKind::Click);
  EXPECT_EQ(platform_.fileCalls, (std::vector<FileCall>{{FileOperation::Copy, In(u"a.txt"), In(u"Holiday1.txt")},
                                                        {FileOperation::Copy, In(u"b.txt"), In(u"Holiday2.txt")}}));
}

// What the engine returns is carried out on the controls: emptied filter boxes, or the focus on
// an emptied common name.
TEST_F(RenameControllerTest, AnInputCheckThatEndsACommandActsOnTheControls) {
  Start();
  controls_["convopt"].checked = true;
  controls_["chrA"].text = u".";
  controls_["chrB"].text = u"x";
  Send("cmdFilter", EventKind::Click);
  EXPECT_EQ(controls_["chrA"].text, u"");
  EXPECT_EQ(controls_["chrB"].text, u"");

  // The focus may already be in the common name, so that moving it there empties nothing: the
  // command empties the box itself, after its message, whatever was typed meanwhile.
  controls_["batxt"].text = u"";
  controls_.focus = "batxt";
  platform_.onMessage = [&](const testing::ShownMessage&) { controls_["batxt"].text = u"typed meanwhile"; };
  Send("cmdBatchRename", EventKind::Click);
  EXPECT_EQ(controls_.focus, "batxt");
  EXPECT_EQ(controls_["batxt"].text, u"");

  controls_["batxt"].text = std::u16string(kCommonNamePlaceholder);
  controls_.focus = "cmdBatchRename";
  platform_.onMessage = nullptr;
  Send("cmdBatchRename", EventKind::Click);
  EXPECT_EQ(controls_.focus, "batxt");
  EXPECT_EQ(controls_["batxt"].text, u"");
  EXPECT_TRUE(platform_.fileCalls.empty());
}

// A command reads the file list again when it ends, whatever the answer at the confirmation; a
// command that stops on one of its input checks leaves the list as it was.
TEST_F(RenameControllerTest, ACommandRereadsTheListUnlessAnInputCheckStopsIt) {
  // clang-format off
  const struct { const char* name; const char* command; const char* option; std::u16string_view chrA; std::u16string_view commonName; std::optional<MessageResult> answer; bool reread; } kCases[] = {
      {"filter confirmed",     "cmdFilter",      "convopt", u"a", u"",  MessageResult::Ok,     true},
      {"filter cancelled",     "cmdFilter",      "delopt",  u"a", u"",  MessageResult::Cancel, true},
      {"batch cancelled",      "cmdBatchRename", nullptr,   u"",  u"N", MessageResult::Cancel, true},
      {"dot in a filter box",  "cmdFilter",      "convopt", u".", u"",  std::nullopt,          false},
      {"no filter option",     "cmdFilter",      nullptr,   u"a", u"",  std::nullopt,          false},
      {"no common name",       "cmdBatchRename", nullptr,   u"",  u"",  std::nullopt,          false},
  };
  // clang-format on
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    tree_.folders[u"/data"].files = {u"b.txt", u"a.txt"};
    Start();
    controls_["convopt"].checked = controls_["delopt"].checked = false;
    if (row.option != nullptr) Send(row.option, EventKind::Click);
    controls_["chrA"].text = row.chrA;
    controls_["chrB"].text = u"z";
    controls_["batxt"].text = row.commonName;
    controls_.Select("filList", {0});
    if (row.answer) platform_.answers.push_back(*row.answer);
    tree_.folders[u"/data"].files = {u"b.txt", u"a.txt", u"late.txt"};
    Send(row.command, EventKind::Click);
    EXPECT_EQ(controls_.Names("filList").size(), row.reread ? 3u : 2u);
  }
}

TEST_F(RenameControllerTest, RefreshAndTheAboutLabel) {
  Start();
  controls_.Select("filList", {0});
  tree_.folders[u"/data"].files = {u"new.txt"};
  EXPECT_TRUE(Send("refrsh", EventKind::Click));
  EXPECT_EQ(controls_.Names("filList"), Texts{u"new.txt"});
  EXPECT_TRUE(controls_.busyEver);

  EXPECT_TRUE(Send("lblAbout", EventKind::Click));
  EXPECT_TRUE(controls_.aboutOpen);
  // A control without a handler for the event is left to itself.
  EXPECT_FALSE(Send("Labela", EventKind::Click));
  EXPECT_FALSE(Send("cmdFilter", EventKind::Focus));
}

// Enter presses the push button that has the focus and opens the highlighted folder in the
// directory list; elsewhere it does nothing. F1 opens the About window wherever the focus is.
TEST_F(RenameControllerTest, EnterAndF1FollowTheWindowsKeyRule) {
  Start();
  // clang-format off
  const std::pair<const char*, std::string_view> enters[] = {
      {"refrsh",    "refrsh"},
      {"cmdFilter", "cmdFilter"},
      {"chrA",      ""},
      {"filList",   ""},
  };
  // clang-format on
  for (const auto& [focused, pressed] : enters) {
    controls_.pressed.clear();
    Send(focused, EventKind::Enter);
    EXPECT_EQ(controls_.pressed, pressed) << focused;
  }
  ASSERT_TRUE(controls_.Highlight("dirList", u"photos"));
  Send("dirList", EventKind::Enter);
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data\\photos");

  for (const char* focused : {"chrA", "filList", ""}) {
    controls_.aboutOpen = false;
    EXPECT_TRUE(Send(focused, EventKind::Help));
    EXPECT_TRUE(controls_.aboutOpen) << focused;
  }
}

// A letter typed in either list moves its current row to the next name that starts with it and
// selects nothing (nor opens a folder); the drive list keeps its own. Ctrl+A in the file list
// selects every file, and a second one none.
TEST_F(RenameControllerTest, TypedLettersAndCtrlAInTheLists) {
  Start();
  const auto type = [&](std::string_view list, char16_t letter) {
    return controller_->Handle(list, {.kind = EventKind::Letter, .letter = letter});
  };
  controls_.Select("filList", {0});
  EXPECT_TRUE(type("filList", u'B'));
  EXPECT_EQ(controls_["filList"].current, 1);
  EXPECT_EQ(controls_["filList"].selected.Count(), 1u);
  EXPECT_TRUE(controls_["filList"].selected.Contains(0));
  EXPECT_TRUE(type("filList", u'z'));  // no name starts with it: the row stays
  EXPECT_EQ(controls_["filList"].current, 1);

  EXPECT_TRUE(type("dirList", u'p'));
  EXPECT_EQ(controls_.Labels("dirList")[static_cast<std::size_t>(controls_["dirList"].current)], u"photos");
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data");
  EXPECT_FALSE(type("drvList", u'm'));

  EXPECT_TRUE(Send("filList", EventKind::SelectAll));
  EXPECT_EQ(controls_["filList"].selected.Count(), 2u);
  EXPECT_TRUE(Send("filList", EventKind::SelectAll));
  EXPECT_EQ(controls_["filList"].selected.Count(), 0u);
  EXPECT_TRUE(Send("filList", EventKind::SelectAll));
  EXPECT_FALSE(Send("dirList", EventKind::SelectAll));
  // The confirmation counts what Ctrl+A selected.
  controls_["batxt"].text = u"New";
  platform_.answers.push_back(MessageResult::Cancel);
  Send("cmdBatchRename", EventKind::Click);
  ASSERT_FALSE(platform_.messages.empty());
  EXPECT_EQ(platform_.messages.front().text,
            std::u16string(kConfirmRenamePrefix) + u"2" + std::u16string(kConfirmSuffix));
}

// Esc does nothing in the main window, which has no cancel button.
TEST_F(RenameControllerTest, EscInTheMainWindowDoesNothing) {
  Start();
  EXPECT_FALSE(Send("cmdFilter", EventKind::Escape));
  EXPECT_FALSE(Send(RenameLayout().name, EventKind::Escape));
  EXPECT_EQ(controls_.pressed, "");
}

}  // namespace
}  // namespace quillmark
