#include "ui/model/command_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/fake/fake_platform.h"
#include "tests/fake/gated_file_operations.h"
#include "tests/ui/model/fake_controls.h"
#include "ui/model/rename_controller.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using testing::FakeControls;
using testing::FakePlatform;
using testing::GatedFileOperations;
using Step = GatedFileOperations::Step;
using Steps = std::vector<Step>;

// A command over the three files of /data, whose file steps wait at the gate of GatedFileOperations
// while the window waits in FakeControls::WaitModal; the test acts at every turn of that wait, on
// the window's thread, as the user would.
class CommandProgressTest : public ::testing::Test {
 protected:
  CommandProgressTest()
      : controller_(
            controls_, platform_, files_, [](std::u16string_view path) { return std::u16string(path); }, u"/data",
            Lister(), 5000ms) {
    controller_.Start();
    controller_.progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = 10s, .tick = 5ms});
    controller_.progress().SetEndProgram([this] {
      ++ends_;
      stepsReturnedAtEnd_ = files_.Steps().size();
    });
  }
  ~CommandProgressTest() override { files_.LetAll(); }

  FolderLister Lister() {
    return [this](std::u16string_view) -> std::optional<FolderListing> {
      ++reads_;
      FolderListing listing;
      for (const char16_t* name : {u"a.txt", u"b\tc.txt", u"d.txt"}) listing.files.Append(name);
      return listing;
    };
  }

  // Runs the batch command over all three files; `atTurn` runs at every turn of the window's wait
  // until it returns true. A command that is still waiting after a long while fails the test and is
  // let through, so that a fault shows as a failure and not as a hang.
  void RunBatch(ApplyMode mode, std::function<bool()> atTurn = {}) {
    controls_["chkCopy"].checked = mode == ApplyMode::Copy;
    controls_["batxt"].text = u"New";
    controls_.Select("filList", {0, 1, 2});
    platform_.answers.push_back(MessageResult::Ok);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool done = !atTurn;
    bool late = false;
    controls_.whileWaiting = [&] {
      ++turns_;
      if (!done) done = atTurn();
      if (!late && std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the command is still waiting";
        late = done = true;
        files_.LetAll();
      }
    };
    readsBefore_ = reads_;
    waitsBefore_ = controls_.waits;
    EXPECT_TRUE(controller_.Handle("cmdBatchRename", {EventKind::Click}));
    controls_.whileWaiting = nullptr;
  }
  bool Send(std::string_view control, EventKind kind) { return controller_.Handle(control, {kind}); }
  bool Reread() const { return reads_ > readsBefore_; }

  FakeControls controls_;
  FakePlatform platform_;
  GatedFileOperations files_;
  std::atomic<int> reads_ = 0;
  int readsBefore_ = 0;
  int waitsBefore_ = 0;
  int turns_ = 0;
  int ends_ = 0;
  std::size_t stepsReturnedAtEnd_ = 0;
  RenameController controller_;
};

// Within the half second nothing is shown but the wait cursor; the window waited for the steps off
// its own thread, and reads the list again afterwards.
TEST_F(CommandProgressTest, ACommandThatEndsSoonShowsNoProgressWindow) {
  controller_.progress().SetTimes({});
  files_.LetAll();
  RunBatch(ApplyMode::Copy);
  EXPECT_EQ(files_.Steps(), (Steps{{true, u"a.txt", u"New1.txt", true},
                                   {true, u"b\tc.txt", u"New2.txt", true},
                                   {true, u"d.txt", u"New3.txt", true}}));
  EXPECT_EQ(controls_.waits - waitsBefore_, 2);  // for the steps, then for the re-reading
  EXPECT_EQ(files_.Scopes(), 1);
  EXPECT_FALSE(controls_.progressEverOpen);
  EXPECT_TRUE(controls_.busyEver);
  EXPECT_FALSE(controls_.busy);
  EXPECT_TRUE(Reread());
}

// While the second file is in hand: what is done, that file as the list shows it, how far, and a
// bar of the files done. The window closes when the command ends.
TEST_F(CommandProgressTest, TheProgressWindowSaysWhatIsDoneWhichFileAndHowFar) {
  struct Row {
    ApplyMode mode;
    std::u16string_view task;
  };
  for (const Row& row : {Row{ApplyMode::Copy, kCopyingFiles}, Row{ApplyMode::Rename, kRenamingFiles}}) {
    SCOPED_TRACE(row.mode == ApplyMode::Copy ? "copy" : "rename");
    files_.Let(files_.Begun() + 1);
    const int second = files_.Begun() + 2;
    FakeControls::Control task, file, bar, count;
    RunBatch(row.mode, [&] {
      if (files_.Begun() < second || !controls_.progressOpen || controls_["lblCount"].text != u"2 of 3") return false;
      task = controls_["lblTask"];
      file = controls_["lblFile"];
      bar = controls_["barProgress"];
      count = controls_["lblCount"];
      files_.LetAll();
      return true;
    });
    EXPECT_EQ(task.text, row.task);
    EXPECT_EQ(file.text, u"b\\011c.txt");
    EXPECT_EQ(bar.value, 1);
    EXPECT_EQ(bar.maximum, 3);
    EXPECT_FALSE(controls_.progressOpen);
    EXPECT_TRUE(Reread());
  }
}

// The user presses Stop while each file in turn is in hand, after the window has turned a few
// times (painted) while the step did not return: the command ends after that file. A rename in
// hand finishes; a copy in hand gives up and leaves nothing. Everything else the user does
// meanwhile is refused. The window then says which file was done last, by its new name and its
// number, until the user closes it with the same button; the list is read again afterwards.
TEST_F(CommandProgressTest, StopEndsTheCommandAfterTheFileInHand) {
  const std::u16string names[] = {u"a.txt", u"b\tc.txt", u"d.txt"};
  for (const ApplyMode mode : {ApplyMode::Rename, ApplyMode::Copy}) {
    for (int stopAt = 1; stopAt <= 3; ++stopAt) {
      SCOPED_TRACE((mode == ApplyMode::Copy ? "copy, stop at " : "rename, stop at ") + std::to_string(stopAt));
      GatedFileOperations::Step inHand{};
      const int before = files_.Begun();
      const std::size_t stepsBefore = files_.Steps().size();
      files_.Let(before + stopAt - 1);
      int turnsWhileBlocked = 0;
      bool refused = false;
      bool stopped = false;
      FakeControls::Control file, count, bar, button;
      RunBatch(mode, [&] {
        if (!stopped) {
          if (files_.Begun() < before + stopAt || ++turnsWhileBlocked < 3) return false;
          refused = !Send("lblAbout", EventKind::Click) && !Send("cmdFilter", EventKind::Click) &&
                    !Send("batxt", EventKind::Focus);
          EXPECT_TRUE(Send("cmdStop", EventKind::Click));
          EXPECT_EQ(controls_["lblTask"].text, kStopping);
          // A rename is one call: it returns when the share answers again.
          if (mode == ApplyMode::Rename) files_.Let(before + stopAt);
          stopped = true;
          return false;
        }
        if (controls_["lblTask"].text != kStopped) return false;
        file = controls_["lblFile"];
        count = controls_["lblCount"];
        bar = controls_["barProgress"];
        button = controls_["cmdStop"];
        EXPECT_TRUE(controls_.progressOpen);
        EXPECT_FALSE(Reread());
        EXPECT_TRUE(Send("cmdStop", EventKind::Click));
        return true;
      });
      const int lastDone = mode == ApplyMode::Rename ? stopAt : stopAt - 1;
      const std::u16string number(1, static_cast<char16_t>(u'0' + lastDone));
      EXPECT_EQ(file.text,
                lastDone == 0 ? std::u16string(kNoneDone) : std::u16string(kLastDone) + u"New" + number + u".txt");
      EXPECT_EQ(count.text, number + u" of 3");
      EXPECT_EQ(bar.value, lastDone);
      EXPECT_EQ(button.text, kClose);
      const Steps steps = files_.Steps();
      ASSERT_EQ(steps.size(), stepsBefore + static_cast<std::size_t>(stopAt));
      for (int n = 1; n <= stopAt; ++n) {
        const Step& step = steps[stepsBefore + static_cast<std::size_t>(n) - 1];
        EXPECT_EQ(step.from, names[n - 1]);
        EXPECT_EQ(step.carriedOut, n < stopAt || mode == ApplyMode::Rename);
      }
      EXPECT_EQ(files_.Begun(), before + stopAt);
      EXPECT_GE(turnsWhileBlocked, 3);
      EXPECT_TRUE(refused);
      EXPECT_FALSE(controls_.aboutOpen);
      EXPECT_FALSE(controls_.progressOpen);
      EXPECT_TRUE(Reread());
      EXPECT_EQ(ends_, 0);
    }
  }
}

// Stop's keys: Esc, and Enter on Stop, press Stop, and the close box stops as Stop does; the pointer
// says Stop listens. A key held down from before, such as the repeats of an Enter that answered the
// confirmation, does nothing, and the command goes on.
TEST_F(CommandProgressTest, StopsKeysAndItsCloseBox) {
  const std::string_view progress = ProgressLayout().name;
  // clang-format off
  const struct { const char* name; std::string_view control; EventKind kind; KeyPress press; std::string_view pressed; bool stops; } kCases[] = {
      {"Enter on Stop",                    "cmdStop", EventKind::Enter,  KeyPress::First,  "cmdStop", false},
      {"Esc",                              progress,  EventKind::Escape, KeyPress::First,  "cmdStop", false},
      {"Enter held from the confirmation", "cmdStop", EventKind::Enter,  KeyPress::Repeat, "",        false},
      {"Esc held",                         progress,  EventKind::Escape, KeyPress::Repeat, "",        false},
      {"the close box",                    progress,  EventKind::Close,  KeyPress::First,  "",        true},
  };
  // clang-format on
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    const int before = files_.Begun();
    const std::size_t stepsBefore = files_.Steps().size();
    files_.Let(before);
    controls_.pressed.clear();
    Busy pointer = Busy::No;
    bool acted = false;
    RunBatch(ApplyMode::Rename, [&] {
      if (!acted) {
        if (files_.Begun() < before + 1 || !controls_.progressOpen) return false;
        pointer = controls_.busyState;
        controller_.Handle(row.control, {.kind = row.kind, .press = row.press});
        files_.Let(before + 3);
        acted = true;
        return !row.stops;
      }
      // A stopped command's window stays, saying how far it got, until it is closed.
      if (controls_["lblTask"].text != kStopped) return false;
      controller_.Handle(progress, {.kind = EventKind::Close});
      return true;
    });
    EXPECT_EQ(pointer, Busy::Stoppable);
    EXPECT_EQ(controls_.pressed, row.pressed);
    EXPECT_EQ(files_.Steps().size() - stepsBefore, row.stops ? 1u : 3u);
  }
}

// A step that has not returned for a while is said to be waited for, by the name of its file.
TEST_F(CommandProgressTest, AStepThatDoesNotReturnIsSaidToBeWaitedFor) {
  controller_.progress().SetTimes({.showWindow = 0ms, .waitingNote = 50ms, .closeGrace = 10s, .tick = 5ms});
  std::u16string before;
  RunBatch(ApplyMode::Copy, [&] {
    if (files_.Begun() < 1 || controls_["lblFile"].text != u"Waiting for a.txt\u2026") {
      if (files_.Begun() >= 1) before = controls_["lblFile"].text;
      return false;
    }
    files_.LetAll();
    return true;
  });
  EXPECT_EQ(before, u"a.txt");
  EXPECT_EQ(files_.Steps().size(), 3u);
}

// Closing the main window while a step is in hand keeps the window, stops the command, and ends
// the program as soon as the step returns; a step that does not return within the grace does not
// hold the program: it ends while the step is still in hand. Either way the list is not read again.
TEST_F(CommandProgressTest, ClosingDuringAStepEndsTheProgram) {
  EXPECT_FALSE(Send("Rename", EventKind::Close));
  struct Row {
    const char* what;
    std::chrono::milliseconds grace;
    std::size_t stepsReturnedAtEnd;
  };
  for (const Row& row : {Row{"the step returns", 10s, 2}, Row{"the step never returns", 50ms, 1}}) {
    SCOPED_TRACE(row.what);
    controller_.progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = row.grace, .tick = 5ms});
    files_.Let(files_.Begun() + 1);
    const int second = files_.Begun() + 2;
    const std::size_t stepsBefore = files_.Steps().size();
    ends_ = 0;
    bool closed = false;
    RunBatch(ApplyMode::Rename, [&] {
      if (files_.Begun() < second) return false;
      if (!closed) {
        EXPECT_TRUE(Send("Rename", EventKind::Close));
        closed = true;
        if (row.grace == 10s) files_.Let(second);
      }
      if (ends_ == 0) return false;
      files_.LetAll();
      return true;
    });
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(stepsReturnedAtEnd_ - stepsBefore, row.stepsReturnedAtEnd);
    EXPECT_EQ(files_.Begun(), second);
    EXPECT_FALSE(Reread());
  }
}

}  // namespace
}  // namespace quillmark
