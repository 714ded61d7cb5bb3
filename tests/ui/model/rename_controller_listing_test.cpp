#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/fake/fake_platform.h"
#include "tests/ui/model/fake_controls.h"
#include "ui/model/reading_note.h"
#include "ui/model/rename_controller.h"

namespace quillmark {
namespace {

using testing::FakeControls;
using testing::FakePlatform;
using Texts = std::vector<std::u16string>;

std::u16string Backslashed(std::u16string_view path) {
  std::u16string native(path);
  std::replace(native.begin(), native.end(), u'/', u'\\');
  return native;
}

// /data holds a.txt and two sub-folders: "big", whose reading reports `entries` found and then
// waits until the test answers, and "slow", whose reading finds entries bit by bit for half a
// second before it ends. Shared with the readings, which may outlive the test's window.
struct Folders {
  std::size_t entries = 0;
  std::latch answer{1};
  std::atomic<int> bigReadings{0};

  void Answer() {
    if (!answer.try_wait()) answer.count_down();
  }
};

// A patience whose window says more within a blink, so no test waits for it in real time.
ListingPatience Prompt(ListingPatience patience) {
  patience.showWindow = std::chrono::milliseconds(20);
  patience.note = std::chrono::milliseconds(50);
  return patience;
}

class RenameControllerListingTest : public ::testing::Test {
 protected:
  ~RenameControllerListingTest() override { folders_->Answer(); }

  void Start(ListingPatience patience, std::u16string_view startFolder = u"/data") {
    FolderLister lister = [folders = folders_](std::u16string_view path) -> std::optional<FolderListing> {
      FolderListing listing;
      if (path == u"/data") {
        listing.files.Append(u"a.txt");
        listing.folders.Append(u"big");
        listing.folders.Append(u"slow");
      } else if (path == u"/data/big") {
        ++folders->bigReadings;
        ReportListedEntries(folders->entries);
        folders->answer.wait();
        listing.files.Append(u"big 2.txt");
        listing.files.Append(u"big 10.txt");
      } else if (path == u"/data/slow") {
        for (int spell = 0; spell < 50; ++spell) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          ReportListedEntries(4096);
        }
        listing.files.Append(u"slow.txt");
      } else {
        return std::nullopt;
      }
      return listing;
    };
    controller_.emplace(controls_, platform_, platform_, Backslashed, std::u16string(startFolder), std::move(lister),
                        patience);
    controls_.noted = [this](std::string_view control, std::u16string_view note) {
      if (control == "filList") notes_.emplace_back(note);
      if (note.starts_with(u"Reading") && shownAtFirstNote_ < 0) shownAtFirstNote_ = controls_.windowShown;
      if (note.starts_with(u"Reading") && answerOnNote_) folders_->Answer();
    };
    controller_->Start();
  }

  std::shared_ptr<Folders> folders_ = std::make_shared<Folders>();
  FakeControls controls_;
  FakePlatform platform_;
  std::optional<RenameController> controller_;
  Texts notes_;                // every note the file list was given, in order
  bool answerOnNote_ = false;  // the held reading answers once the window shows its note
  int shownAtFirstNote_ = -1;  // how often the window had been shown when the first note came
};

// The window does not wait for the reading: it follows it on its ticker, shows after a while how
// far the reading got in the file list's place, and then the rows the reading found.
TEST_F(RenameControllerListingTest, AReadingThatTakesAWhileShowsHowFarItGotThenItsRows) {
  folders_->entries = 420000;
  Start(Prompt(kListingPatience));
  bool counted = false;
  controls_.noted = [this, &counted](std::string_view control, std::u16string_view note) {
    if (control == "filList") notes_.emplace_back(note);
    if (note == u"Reading\u2026 420,000 files") counted = true;
  };
  const int waitsBefore = controls_.waits;

  EXPECT_FALSE(controller_->OpenFolder(u"/data/big"));
  EXPECT_TRUE(controller_->opening());
  // Answered on the window's next tick, not from within the note: a reading that ended at once
  // could otherwise end the opening before OpenFolder returns.
  controls_.Settle(std::chrono::seconds(20), [this, &counted] {
    if (counted) folders_->Answer();
  });
  EXPECT_FALSE(controller_->opening());
  EXPECT_EQ(controls_.waits, waitsBefore);
  ASSERT_GE(notes_.size(), 2U);
  EXPECT_EQ(notes_[notes_.size() - 2], u"Reading\u2026 420,000 files");
  EXPECT_EQ(notes_.back(), u"");
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"big 2.txt", u"big 10.txt"}));
  EXPECT_EQ(controls_.Labels("dirList"), (Texts{u"\\", u"data", u"big"}));
  EXPECT_FALSE(controls_.busy);
}

// A first folder that takes long to read is waited for in a shown window, before its note shows;
// a quick one leaves the showing to the program. Later readings never show the window.
TEST_F(RenameControllerListingTest, AFirstFolderSlowToReadIsWaitedForInAShownWindow) {
  answerOnNote_ = true;
  Start(Prompt(kListingPatience), u"/data/big");
  EXPECT_EQ(shownAtFirstNote_, 1);
  EXPECT_EQ(controls_.windowShown, 1);
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"big 2.txt", u"big 10.txt"}));

  FakeControls quickControls;
  RenameController quick(
      quickControls, platform_, platform_, Backslashed, u"/data",
      [](std::u16string_view path) -> std::optional<FolderListing> {
        if (path == u"/data/slow") std::this_thread::sleep_for(std::chrono::milliseconds(100));
        FolderListing listing;
        listing.files.Append(u"a.txt");
        return listing;
      },
      Prompt(kListingPatience));
  quick.Start();
  EXPECT_EQ(quickControls.windowShown, 0);
  quick.OpenFolder(u"/data/slow");
  quickControls.Settle();
  EXPECT_EQ(quickControls.Names("filList"), Texts{u"a.txt"});
  EXPECT_EQ(quickControls.windowShown, 0);
}

// A reading that keeps finding entries is waited for however many spells of patience it takes; a
// quick one never shows a note.
TEST_F(RenameControllerListingTest, AReadingThatKeepsFindingEntriesIsShownWhole) {
  Start(std::chrono::milliseconds(100));
  controller_->OpenFolder(u"/data/slow");
  controls_.Settle();
  EXPECT_EQ(controls_.Names("filList"), Texts{u"slow.txt"});
  EXPECT_EQ(controls_.Labels("dirList"), (Texts{u"\\", u"data", u"slow"}));
  EXPECT_EQ(controls_["filList"].note, u"");
}

// A reading that finds nothing for its patience is given up: both lists stay on the folder they
// showed (the folder's row too: it may yet answer), and the file list says it does not answer. A
// second open of the folder while that reading is still under way waits for it again (the folder
// is read once), and shows what it found.
TEST_F(RenameControllerListingTest, AReadingGivenUpLeavesTheListsAndASecondOpenJoinsIt) {
  // Long enough for the note to show before the reading is given up.
  Start(Prompt(std::chrono::milliseconds(300)));
  const Texts folders = controls_.Labels("dirList");

  ASSERT_TRUE(controls_.Highlight("dirList", u"big"));
  EXPECT_TRUE(controller_->Handle("dirList", {EventKind::DoubleClick}));
  controls_.Settle();
  EXPECT_EQ(notes_, (Texts{u"Reading\u2026", u"", std::u16string(kNoAnswerNote)}));
  EXPECT_EQ(controls_.Labels("dirList"), folders);
  EXPECT_EQ(controls_["dirList"].current, 1);
  EXPECT_EQ(controls_.Names("filList"), Texts{});
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data");

  answerOnNote_ = true;
  controller_->OpenFolder(u"/data/big");
  controls_.Settle();
  EXPECT_EQ(folders_->bigReadings.load(), 1);
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"big 2.txt", u"big 10.txt"}));
  EXPECT_EQ(controls_["filList"].note, u"");
}

// While a folder is read the window is the user's: text typed into a box stays, Esc goes back to
// the folder shown, another folder opened supersedes the reading (whose late answer is never
// shown), and a command waits for the reading it finds under way, then acts on what it shows.
TEST_F(RenameControllerListingTest, AReadingNeverHoldsTheUser) {
  Start(kListingPatience);
  const Texts folders = controls_.Labels("dirList");

  ASSERT_TRUE(controls_.Highlight("dirList", u"big"));
  EXPECT_TRUE(controller_->Handle("dirList", {EventKind::DoubleClick}));
  ASSERT_TRUE(controller_->opening());
  controls_["chrA"].text = u"x";
  EXPECT_TRUE(controller_->Handle("chrA", {EventKind::Change}));
  EXPECT_EQ(controls_["chrA"].text, u"x");
  EXPECT_TRUE(controller_->Handle("chrA", {EventKind::Escape}));
  EXPECT_FALSE(controller_->opening());
  EXPECT_FALSE(controller_->Handle("chrA", {EventKind::Escape}));  // nothing to go back from
  EXPECT_EQ(controls_.Labels("dirList"), folders);
  EXPECT_EQ(controls_["dirList"].current, 1);
  EXPECT_EQ(controls_.Names("filList"), Texts{u"a.txt"});

  // Opened again, then another folder: the second opening is the one shown.
  controller_->OpenFolder(u"/data/big");
  controller_->OpenFolder(u"/data/slow");
  controls_.Settle();
  folders_->Answer();
  EXPECT_EQ(controls_.Names("filList"), Texts{u"slow.txt"});
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data\\slow");

  // "Refresh " clicked while a reading is under way waits for it, as the commands do, then reads
  // the folder it shows.
  folders_ = std::make_shared<Folders>();
  Start(kListingPatience);
  ASSERT_TRUE(controls_.Highlight("dirList", u"big"));
  controller_->Handle("dirList", {EventKind::DoubleClick});
  ASSERT_TRUE(controller_->opening());
  controls_.whileWaiting = [this] { folders_->Answer(); };
  const int waitsBefore = controls_.waits;
  EXPECT_TRUE(controller_->Handle("refrsh", {EventKind::Click}));
  controls_.whileWaiting = nullptr;
  EXPECT_GT(controls_.waits, waitsBefore);
  EXPECT_FALSE(controller_->opening());
  EXPECT_EQ(Backslashed(controller_->folder().path()), u"\\data\\big");
  EXPECT_EQ(controls_.Names("filList"), (Texts{u"big 2.txt", u"big 10.txt"}));
  EXPECT_EQ(folders_->bigReadings.load(), 2);
}

}  // namespace
}  // namespace quillmark
