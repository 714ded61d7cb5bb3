#include "ui/model/browsed_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/temp_folder.h"

namespace quillmark {
namespace {

using Names = std::vector<std::u16string>;

class BrowsedFolderTest : public ::testing::Test {
 protected:
  BrowsedFolderTest() : root_(tree_.Path(testing::TempFolder::kFolder)) {}

  void File(const std::string& name) { std::ofstream(root_ / name) << name; }
  void Folder(const std::string& name) { std::filesystem::create_directory(root_ / name); }
  std::u16string Path() const { return tree_.FolderPath(); }

  testing::TempFolder tree_;
  std::filesystem::path root_;
};

TEST_F(BrowsedFolderTest, OneReadingGivesBothListsInNaturalOrder) {
  for (const char* name : {"file10.txt", "File2.txt", "file1.txt", ".hidden"}) File(name);
  for (const char* name : {"disc 10", "Disc 9", ".git"}) Folder(name);
  BrowsedFolder folder;
  ASSERT_TRUE(folder.Open(Path()));
  EXPECT_EQ(folder.path(), Path());
  EXPECT_EQ(folder.files()->ToVector(), (Names{u"file1.txt", u"File2.txt", u"file10.txt"}));
  EXPECT_EQ(folder.folders().ToVector(), (Names{u"Disc 9", u"disc 10"}));
}

TEST_F(BrowsedFolderTest, RereadingRenewsTheFilesOnly) {
  File("old.txt");
  BrowsedFolder folder;
  ASSERT_TRUE(folder.Open(Path()));
  const std::shared_ptr<const NameList> before = folder.files();

  File("new.txt");
  Folder("added later");
  std::filesystem::remove(root_ / "old.txt");
  ASSERT_TRUE(folder.RereadFiles());

  EXPECT_EQ(folder.files()->ToVector(), Names{u"new.txt"});
  EXPECT_TRUE(folder.folders().empty());
  EXPECT_EQ(before->ToVector(), Names{u"old.txt"});  // an earlier holder keeps the names it was given
}

TEST_F(BrowsedFolderTest, FolderThatCannotBeReadChangesNothing) {
  File("kept.txt");
  Folder("sub");
  BrowsedFolder folder;
  EXPECT_FALSE(folder.RereadFiles());  // nothing opened yet
  ASSERT_TRUE(folder.Open(Path()));

  EXPECT_FALSE(folder.Open(Path() + u"/missing"));
  EXPECT_EQ(folder.path(), Path());
  EXPECT_EQ(folder.files()->ToVector(), Names{u"kept.txt"});
  EXPECT_EQ(folder.folders().ToVector(), Names{u"sub"});

  std::filesystem::remove_all(root_);
  EXPECT_FALSE(folder.RereadFiles());
  EXPECT_EQ(folder.files()->ToVector(), Names{u"kept.txt"});
  std::filesystem::create_directory(root_);
}

// A folder that stops answering (a network share gone away) holds up a reading until it comes
// back: the window waits no longer than its patience, then goes on as if the folder could not be
// read, and the late answer changes nothing.
TEST_F(BrowsedFolderTest, FolderThatDoesNotAnswerCountsAsUnreadableAndItsLateAnswerIsIgnored) {
  File("kept.txt");
  Folder("sub");
  const std::u16string stuck = Path() + u"/sub";
  auto answer = std::make_shared<std::latch>(1);
  auto answered = std::make_shared<std::latch>(1);
  BrowsedFolder folder(
      [stuck, answer, answered](std::u16string_view path) -> std::optional<FolderListing> {
        if (path != stuck) return ListFolder(path);
        answer->wait();
        FolderListing late;
        late.files.Append(u"late.txt");
        answered->count_down();
        return late;
      },
      std::chrono::milliseconds(50));
  ASSERT_TRUE(folder.Open(Path()));

  EXPECT_FALSE(folder.Open(stuck));
  EXPECT_EQ(folder.path(), Path());
  EXPECT_EQ(folder.files()->ToVector(), Names{u"kept.txt"});
  EXPECT_EQ(folder.folders().ToVector(), Names{u"sub"});

  answer->count_down();
  answered->wait();
  EXPECT_EQ(folder.path(), Path());
  EXPECT_EQ(folder.files()->ToVector(), Names{u"kept.txt"});
  ASSERT_TRUE(folder.Open(stuck));  // once it answers in time, it opens as any other
  EXPECT_EQ(folder.files()->ToVector(), Names{u"late.txt"});
}

// A folder so big that reading it takes several spells of patience is no folder that has stopped
// answering: it keeps finding entries, and it is waited for until it is read. One that stops
// finding entries half-way counts as unreadable a spell of patience later. Once the file system has
// answered in full, what follows is the program's own work (the sort), waited for to its end.
TEST_F(BrowsedFolderTest, AReadingThatKeepsFindingEntriesIsWaitedForPastThePatience) {
  struct Case {
    const char* what;
    int spellsWithEntries;  // of 20 ms each, against a patience of 200 ms
    int spellsWithout;
    bool answeredInFullFirst;
    bool opens;
  };
  // clang-format off
  const Case cases[] = {
      {"finds entries all the way", 30, 0, false, true},
      {"stops finding entries half-way", 5, 30, false, false},
      {"answers in full, then works past the patience", 0, 30, true, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowsedFolder folder(
        [c](std::u16string_view) -> std::optional<FolderListing> {
          if (c.answeredInFullFirst) ReportListingFinished();
          for (int spell = 0; spell < c.spellsWithEntries + c.spellsWithout; ++spell) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (spell < c.spellsWithEntries) ReportListedEntries(4096);
          }
          FolderListing listing;
          listing.files.Append(u"last.txt");
          return listing;
        },
        std::chrono::milliseconds(200));
    EXPECT_EQ(folder.Open(Path()), c.opens);
    EXPECT_EQ(folder.files()->ToVector(), c.opens ? Names{u"last.txt"} : Names{});
  }
}

// Some systems read a whole folder before they hand out its first entry: the wait for the first
// entries is longer than the wait between them, and a reading that stalls once entries came is
// given up after the shorter one.
TEST_F(BrowsedFolderTest, TheFirstEntriesAreWaitedForLongerThanTheNext) {
  struct Case {
    const char* what;
    bool entriesBeforeTheSilence;
    bool opens;
  };
  // clang-format off
  const Case cases[] = {
      {"silent before its first entries", false, true},
      {"silent after its first entries",  true,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowsedFolder folder(
        [c](std::u16string_view) -> std::optional<FolderListing> {
          if (c.entriesBeforeTheSilence) ReportListedEntries(4096);
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          ReportListedEntries(4096);
          FolderListing listing;
          listing.files.Append(u"last.txt");
          return listing;
        },
        ListingPatience(std::chrono::seconds(5), std::chrono::milliseconds(100)));
    EXPECT_EQ(folder.Open(Path()), c.opens);
  }
}

// A reading given up still runs until the file system answers; then whatever it held (its
// thread's state, what it was handed, what it found) goes. The sentinel rides in the lister,
// which the reading's thread holds a copy of while it runs.
TEST_F(BrowsedFolderTest, AReadingGivenUpLetsGoOfWhatItHeldOnceItEnds) {
  struct Sentinel {
    explicit Sentinel(std::shared_ptr<std::latch> gone) : gone(std::move(gone)) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() { gone->count_down(); }
    std::shared_ptr<std::latch> gone;
  };
  auto gone = std::make_shared<std::latch>(1);
  auto answer = std::make_shared<std::latch>(1);
  {
    auto sentinel = std::make_shared<Sentinel>(gone);
    BrowsedFolder folder(
        [sentinel, answer](std::u16string_view) -> std::optional<FolderListing> {
          answer->wait();
          FolderListing late;
          late.files.Append(u"late.txt");
          return late;
        },
        std::chrono::milliseconds(50));
    sentinel.reset();
    EXPECT_FALSE(folder.Open(Path()));
  }
  EXPECT_FALSE(gone->try_wait()) << "let go of while still reading";
  answer->count_down();
  auto ended = std::async(std::launch::async, [gone] { gone->wait(); });
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "kept after the reading ended";
}

// A second open of a folder whose reading was given up waits for that same reading while it is
// under way, with its patience afresh; once that reading has served, the next open reads anew.
TEST_F(BrowsedFolderTest, ASecondOpenJoinsAReadingGivenUpThatIsStillUnderWay) {
  auto answer = std::make_shared<std::latch>(1);
  auto readings = std::make_shared<std::atomic<int>>(0);
  BrowsedFolder folder(
      [answer, readings](std::u16string_view) -> std::optional<FolderListing> {
        const int reading = ++*readings;
        if (reading == 1) answer->wait();
        FolderListing listing;
        listing.files.Append(reading == 1 ? u"first.txt" : u"second.txt");
        return listing;
      },
      std::chrono::milliseconds(50));
  EXPECT_FALSE(folder.Open(Path()));
  EXPECT_FALSE(folder.Open(Path()));  // joined, and given up again
  bool answered = false;
  ListingWait answerWhileWaiting;
  answerWhileWaiting.progress = [&](std::chrono::steady_clock::duration, std::size_t) {
    if (!std::exchange(answered, true)) answer->count_down();
  };
  ASSERT_TRUE(folder.Open(Path(), answerWhileWaiting));
  EXPECT_EQ(folder.files()->ToVector(), Names{u"first.txt"});
  EXPECT_EQ(readings->load(), 1);
  ASSERT_TRUE(folder.RereadFiles());
  EXPECT_EQ(folder.files()->ToVector(), Names{u"second.txt"});
}

// A reading queued behind one that does not answer, and given up there, never starts: its thread
// ends with the reading ahead of it. Opening its folder again does not join it (it would wait for
// nothing, and again each time), but reads the folder anew.
TEST_F(BrowsedFolderTest, AReadingGivenUpThatNeverStartedIsNotJoined) {
  Folder("queued");
  std::ofstream(root_ / "queued" / "queued.txt") << "queued";
  const std::u16string queued = Path() + u"/queued";
  auto answer = std::make_shared<std::latch>(1);
  BrowsedFolder stuck(
      [answer](std::u16string_view) -> std::optional<FolderListing> {
        answer->wait();
        return std::nullopt;
      },
      std::chrono::seconds(5));
  BrowsedFolder other(ListFolder, std::chrono::milliseconds(300));
  stuck.ReadAhead(Path());  // nobody takes it yet; the reading thread is held up in it
  EXPECT_FALSE(other.Open(queued));
  answer->count_down();
  // The first open may still meet the queued reading before its thread has ended: it then hears
  // at once that it was never read. The next reads the folder.
  const bool opened = other.Open(queued) || other.Open(queued);
  EXPECT_TRUE(opened);
  EXPECT_EQ(other.files()->ToVector(), Names{u"queued.txt"});
}

// The window reads its first folder while it builds its controls. The Open that follows takes that
// reading (the folder is read once), an Open of another folder reads that folder, a reading ahead
// that does not answer counts as unreadable after the patience, and once a reading ahead is taken
// another list reads on the same thread.
TEST_F(BrowsedFolderTest, AReadingAheadServesTheOpenOfItsOwnFolder) {
  File("top.txt");
  Folder("sub");
  Folder("stuck");
  const std::u16string sub = Path() + u"/sub";
  const std::u16string stuck = Path() + u"/stuck";
  auto answer = std::make_shared<std::latch>(1);
  auto readings = std::make_shared<std::atomic<int>>(0);
  BrowsedFolder folder(
      [stuck, answer, readings](std::u16string_view path) -> std::optional<FolderListing> {
        if (path == stuck) answer->wait();
        ++*readings;
        return ListFolder(path);
      },
      std::chrono::milliseconds(50));

  folder.ReadAhead(Path());
  ASSERT_TRUE(folder.Open(Path()));
  EXPECT_EQ(folder.files()->ToVector(), Names{u"top.txt"});
  EXPECT_EQ(readings->load(), 1);

  folder.ReadAhead(stuck);
  ASSERT_TRUE(folder.Open(sub));
  EXPECT_EQ(folder.path(), sub);
  EXPECT_TRUE(folder.files()->empty());

  folder.ReadAhead(stuck);
  EXPECT_FALSE(folder.Open(stuck));
  EXPECT_EQ(folder.path(), sub);
  answer->count_down();

  BrowsedFolder other;
  EXPECT_TRUE(other.Open(Path()));
}

// Two lists on one thread: the first has started reading ahead, nobody has taken that reading yet,
// and the second opens a folder of its own. Neither waits on the other for good: the second
// reads its folder, and the first still gets its own reading. Run on a thread of its own, so a
// wait that never ends fails the test instead of hanging it.
TEST_F(BrowsedFolderTest, AReadingAheadNobodyTookDoesNotHoldUpAnotherListOnTheSameThread) {
  File("first.txt");
  Folder("second");
  std::ofstream(root_ / "second" / "second.txt") << "second";
  const std::u16string second = Path() + u"/second";
  auto finished = std::make_shared<std::promise<std::pair<bool, bool>>>();
  std::future<std::pair<bool, bool>> outcome = finished->get_future();
  std::thread([this, second, finished] {
    BrowsedFolder first(ListFolder, std::chrono::seconds(5));
    BrowsedFolder other(ListFolder, std::chrono::seconds(5));
    first.ReadAhead(Path());
    const bool otherOpened = other.Open(second) && other.files()->ToVector() == Names{u"second.txt"};
    const bool firstOpened = first.Open(Path()) && first.files()->ToVector() == Names{u"first.txt"};
    finished->set_value({otherOpened, firstOpened});
  }).detach();
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "a reading waits for good";
  EXPECT_EQ(outcome.get(), std::make_pair(true, true));
}

}  // namespace
}  // namespace quillmark
