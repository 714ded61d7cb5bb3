// The main window while long work runs off its thread: the modal wait, the progress window, the
// note in the file list's place and the request to close.

#include "ui/win32/windows_api.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/folder_listing.h"
#include "platform/name_list.h"
#include "tests/fake/fake_platform.h"
#include "tests/fake/gated_file_operations.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/application.h"
#include "ui/model/window_layout.h"
#include "ui/win32/rename.h"

namespace quillmark {
namespace {

using testing::Control;
using testing::FakePlatform;
using testing::ListCount;
using testing::ListRows;
using testing::Painted;
using testing::RowBox;
using testing::RunQueuedMessages;
using testing::SelectRow;
using testing::TempFolder;
using testing::TextOf;
using Rows = std::vector<std::u16string>;
using namespace std::chrono_literals;

struct Reported {
  std::string control;
  EventKind kind;
  KeyPress press = KeyPress::First;
  bool operator==(const Reported&) const = default;
};

// Counts the paints a window handles.
class PaintCounter {
 public:
  explicit PaintCounter(HWND window) : window_(window) {
    SetWindowSubclass(window_, Count, 1, reinterpret_cast<DWORD_PTR>(&paints_));
  }
  ~PaintCounter() { RemoveWindowSubclass(window_, Count, 1); }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  int paints() const { return paints_; }

 private:
  static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR paints) {
    if (message == WM_PAINT) ++*reinterpret_cast<int*>(paints);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  HWND window_;
  int paints_ = 0;
};

// Work on another thread that ends when told to, or after `after`; it wakes the wait when it ends.
class Work {
 public:
  Work(WindowControls& controls, std::chrono::milliseconds after)
      : thread_([this, &controls, after] {
          const auto end = std::chrono::steady_clock::now() + after;
          while (!stop_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
          done_ = true;
          controls.WakeWait();
        }) {}
  ~Work() {
    stop_ = true;
    thread_.join();
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  void Stop() { stop_ = true; }
  bool done() const { return done_; }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

// Three files, there before the window lists them.
struct StagedFolder : TempFolder {
  StagedFolder() { Files({"apple.txt", "banana.txt", "cherry.txt"}); }
};

class LongWorkTest : public ::testing::Test {
 protected:
  // What the window reports is recorded on its way to the window model.
  LongWorkTest() {
    window_.controls().ReportEventsTo([this](std::string_view control, const ControlEvent& event) {
      reported_.push_back({std::string(control), event.kind, event.press});
      return window_.controller().Handle(control, event);
    });
  }
  ~LongWorkTest() override { EXPECT_EQ(fake_.unexpectedMessages, 0); }

  HWND Of(const char* name) const { return Control(window_.window(), name); }
  Win32Controls& controls() { return window_.controls(); }
  // The progress window: the window of its class that the main window owns.
  HWND ProgressWindow() const {
    const HWND found = FindWindowExW(nullptr, nullptr, L"QuillmarkProgress", nullptr);
    return found != nullptr && GetWindow(found, GW_OWNER) == window_.window() ? found : nullptr;
  }
  HWND InProgress(const char* name) const { return Control(ProgressWindow(), name); }

  StagedFolder folder_;
  FakePlatform fake_;
  Rename window_{fake_, folder_.Path(), fake_};
  std::vector<Reported> reported_;
};

// A click as the mouse gives it, posted to the queue the way the system delivers it.
void PostClick(HWND control) {
  RECT box;
  GetClientRect(control, &box);
  const LPARAM middle = MAKELPARAM(box.right / 2, box.bottom / 2);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(control, WM_LBUTTONUP, 0, middle);
}

TEST_F(LongWorkTest, WaitPaintsTheWindowButGivesItNoInput) {
  const HWND window = window_.window();
  SetFocus(Of("batxt"));
  testing::SetTextOf(Of("batxt"), u"holiday");
  folder_.Files({"date.txt"});  // Refresh would show it
  reported_.clear();
  const PaintCounter counter(window);
  Work work(controls(), 600ms);

  int ticks = 0;
  int paintsWhileWorking = 0;
  bool disabledWhileWorking = false;
  controls().WaitModal(
      [&] {
        if (!work.done()) paintsWhileWorking = counter.paints();
        return work.done();
      },
      [&] {
        if (++ticks == 1) {
          InvalidateRect(window, nullptr, TRUE);
          PostClick(Of("refrsh"));
          PostMessageW(Of("batxt"), WM_CHAR, L'x', 0);
          PostMessageW(Of("batxt"), WM_KEYDOWN, VK_BACK, 0);
        }
        disabledWhileWorking = !IsWindowEnabled(window);
      },
      20ms);

  EXPECT_GT(ticks, 1);
  EXPECT_GT(paintsWhileWorking, 0) << "no paint handled while the work ran";
  EXPECT_TRUE(disabledWhileWorking);
  RunQueuedMessages();
  EXPECT_EQ(ListRows(Of("filList")).size(), 3u) << "Refresh was pressed during the wait";
  EXPECT_EQ(TextOf(Of("batxt")), u"holiday");
  // Everything as it was: enabled, the arrow, the focus back where it was without emptying the box.
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(ProgramBusy());
  EXPECT_EQ(GetFocus(), Of("batxt"));
  // The focus handed back is all the window reported.
  EXPECT_EQ(std::count_if(reported_.begin(), reported_.end(),
                          [](const Reported& reported) { return reported.kind != EventKind::Focus; }),
            0);
}

TEST_F(LongWorkTest, WaitLeavesAWindowDisabledBeforeItDisabledAndTheAboutWindowPaintsToo) {
  const HWND about = ShowAboutQuillmark();
  ASSERT_NE(about, nullptr);
  const PaintCounter counter(about);
  Work work(controls(), 400ms);
  bool aboutDisabled = false;
  int paints = 0;
  // The cursor each window asks for, over its client area, while the window model shows the program
  // at work.
  const auto cursorOver = [](HWND window) {
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  const HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));  // IDC_WAIT
  std::vector<HCURSOR> whileWaiting;
  controls().SetBusy(Busy::Working);
  controls().WaitModal([&] { return work.done(); },
                       [&] {
                         if (!aboutDisabled) InvalidateRect(about, nullptr, TRUE);
                         aboutDisabled = !IsWindowEnabled(about);
                         paints = counter.paints();
                         whileWaiting = {cursorOver(about), cursorOver(window_.window()), cursorOver(Of("refrsh"))};
                       },
                       20ms);
  controls().SetBusy(Busy::No);
  EXPECT_TRUE(aboutDisabled);
  EXPECT_GT(paints, 0);
  EXPECT_TRUE(IsWindowEnabled(about));
  EXPECT_EQ(whileWaiting, (std::vector<HCURSOR>{wait, wait, wait}));
  EXPECT_NE(cursorOver(about), wait);
  EXPECT_NE(cursorOver(window_.window()), wait);
  DestroyWindow(about);

  // A window that was disabled before the wait stays so after it.
  EnableWindow(window_.window(), FALSE);
  Work more(controls(), 100ms);
  controls().WaitModal([&] { return more.done(); }, [] {}, 20ms);
  EXPECT_FALSE(IsWindowEnabled(window_.window()));
  EnableWindow(window_.window(), TRUE);
}

TEST_F(LongWorkTest, WakeWaitEndsTheWaitBeforeTheNextTick) {
  Work work(controls(), 100ms);
  int ticks = 0;
  controls().WaitModal([&] { return work.done(); }, [&] { ++ticks; }, 60s);
  EXPECT_EQ(ticks, 1);

  // Work already done: one tick, and the windows are never disabled.
  ticks = 0;
  bool disabled = false;
  controls().WaitModal([] { return true; },
                       [&] {
                         ++ticks;
                         disabled = !IsWindowEnabled(window_.window());
                       },
                       60s);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(disabled);
}

TEST_F(LongWorkTest, ProgressWindowShowsItsTextsAndBarOverTheMainWindow) {
  EXPECT_EQ(ProgressWindow(), nullptr);
  controls().OpenProgressWindow();
  const HWND progress = ProgressWindow();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(IsWindowVisible(progress));
  EXPECT_EQ(TextOf(progress), u"Quillmark 2000");
  EXPECT_EQ(GetActiveWindow(), progress);
  EXPECT_EQ(GetFocus(), InProgress("cmdStop"));
  EXPECT_EQ(GetWindowLongPtrW(progress, GWL_STYLE) & WS_MINIMIZEBOX, 0);
  // Centred over the main window.
  RECT outer;
  RECT inner;
  GetWindowRect(window_.window(), &outer);
  GetWindowRect(progress, &inner);
  EXPECT_LE(std::abs((outer.left + outer.right) - (inner.left + inner.right)), 2);
  EXPECT_LE(std::abs((outer.top + outer.bottom) - (inner.top + inner.bottom)), 2);

  wchar_t className[64] = {};
  GetClassNameW(InProgress("barProgress"), className, 64);
  EXPECT_STREQ(className, L"msctls_progress32");
  EXPECT_EQ(TextOf(InProgress("cmdStop")), u"Stop");

  // Its controls are reached by name as the main window's are.
  // clang-format off
  const struct { const char* name; std::u16string_view text; } kTexts[] = {
      {"lblTask",  u"Copying files"},
      {"lblFile",  u"IMG_0042.JPG"},
      {"lblCount", u"42 of 999"},
  };
  // clang-format on
  for (const auto& expected : kTexts) {
    controls().SetText(expected.name, expected.text);
    EXPECT_EQ(TextOf(InProgress(expected.name)), expected.text) << expected.name;
    EXPECT_EQ(controls().Text(expected.name), expected.text) << expected.name;
  }
  controls().SetValue("barProgress", 42, 999);
  EXPECT_EQ(SendMessageW(InProgress("barProgress"), PBM_GETPOS, 0, 0), 42);
  EXPECT_EQ(SendMessageW(InProgress("barProgress"), PBM_GETRANGE, FALSE, 0), 999);

  controls().CloseProgressWindow();
  EXPECT_FALSE(IsWindowVisible(progress));
  EXPECT_EQ(GetActiveWindow(), window_.window());
  // Opened again, it is the same window, shown again.
  controls().OpenProgressWindow();
  EXPECT_EQ(ProgressWindow(), progress);
  EXPECT_TRUE(IsWindowVisible(progress));
  EXPECT_TRUE(reported_.empty());
}

// What the progress window reports, and nothing more: a click of Stop, its close box, and during the
// wait Enter (for the focused Stop) and Esc (for the window), each as pressed or as repeated while
// held. Which of them stops is the window model's rule.
TEST_F(LongWorkTest, TheProgressWindowReportsStopItsKeysAndItsCloseBox) {
  const std::string progressName(ProgressLayout().name);
  constexpr LPARAM kHeld = LPARAM{1} << 30;  // the key was down before this message
  // clang-format off
  const struct { const char* how; UINT message; WPARAM key; LPARAM state; Reported reported; } kWays[] = {
      {"Stop",          WM_LBUTTONDOWN, 0,         0,     {"cmdStop",    EventKind::Click}},
      {"Enter",         WM_KEYDOWN,     VK_RETURN, 0,     {"cmdStop",    EventKind::Enter}},
      {"Enter held",    WM_KEYDOWN,     VK_RETURN, kHeld, {"cmdStop",    EventKind::Enter, KeyPress::Repeat}},
      {"Esc",           WM_KEYDOWN,     VK_ESCAPE, 0,     {progressName, EventKind::Escape}},
      {"Esc held",      WM_KEYDOWN,     VK_ESCAPE, kHeld, {progressName, EventKind::Escape, KeyPress::Repeat}},
      {"the close box", WM_SYSCOMMAND,  SC_CLOSE,  0,     {progressName, EventKind::Close}},
  };
  // clang-format on
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    reported_.clear();
    Work work(controls(), 30s);
    int ticks = 0;
    controls().WaitModal([&] { return !reported_.empty() || work.done(); },
                         [&] {
                           if (++ticks != 2) return;
                           controls().OpenProgressWindow();
                           const HWND stop = InProgress("cmdStop");
                           SetFocus(stop);
                           if (way.message == WM_LBUTTONDOWN) {
                             PostClick(stop);
                           } else if (way.message == WM_SYSCOMMAND) {
                             PostMessageW(ProgressWindow(), WM_SYSCOMMAND, way.key, 0);
                           } else {
                             PostMessageW(stop, WM_KEYDOWN, way.key, 1 | way.state);
                             PostMessageW(stop, WM_KEYUP, way.key, 1 | (LPARAM{3} << 30));
                           }
                         },
                         20ms);
    work.Stop();
    RunQueuedMessages();
    EXPECT_EQ(reported_, (std::vector<Reported>{way.reported}));
    // The window stays until the window model closes it.
    EXPECT_TRUE(IsWindowVisible(ProgressWindow()));
    controls().CloseProgressWindow();
  }
}

TEST_F(LongWorkTest, DuringAWaitOnlyTheProgressWindowTakesAClick) {
  Work work(controls(), 30s);
  window_.controls().ReportEventsTo([&](std::string_view control, const ControlEvent& event) {
    reported_.push_back({std::string(control), event.kind});
    work.Stop();
    return true;
  });
  int ticks = 0;
  controls().WaitModal([&] { return work.done(); },
                       [&] {
                         if (++ticks != 2) return;
                         controls().OpenProgressWindow();
                         PostClick(Of("refrsh"));
                         PostClick(InProgress("cmdStop"));
                       },
                       20ms);
  EXPECT_EQ(reported_, (std::vector<Reported>{{"cmdStop", EventKind::Click}}));
  controls().CloseProgressWindow();
  EXPECT_TRUE(IsWindowEnabled(window_.window()));
  EXPECT_EQ(GetActiveWindow(), window_.window());
}

TEST_F(LongWorkTest, ListNoteShowsInTheEmptyListsPlaceAndGoesWithRows) {
  const HWND files = Of("filList");
  RECT firstRows = RowBox(files, 0);
  firstRows.bottom += 2 * (firstRows.bottom - firstRows.top);
  // The colours of the first three rows' place, as the list paints it.
  const auto pixels = [&] {
    const Painted painted(files);
    std::vector<COLORREF> colours;
    for (int y = firstRows.top; y < firstRows.bottom; ++y) {
      for (int x = firstRows.left; x < firstRows.right; ++x) colours.push_back(painted.At(x, y));
    }
    return colours;
  };
  SetFocus(files);
  controls().SetNames("filList", std::make_shared<const NameList>());
  const std::vector<COLORREF> empty = pixels();

  controls().SetListNote("filList", u"Reading\u2026 420,000 files");
  EXPECT_NE(pixels(), empty) << "the note is not drawn";
  // It is no row: nothing to select, nothing to read.
  EXPECT_EQ(ListCount(files), 0);
  testing::Click(files);
  EXPECT_EQ(controls().SelectedRows("filList").size(), 0u);
  EXPECT_TRUE(ListRows(files).empty());

  // Rows hide it: they paint as they do without a note.
  controls().SetNames("filList", std::make_shared<const NameList>(NameList{u"apple.txt", u"banana.txt"}));
  const std::vector<COLORREF> rowsWithNote = pixels();
  controls().SetListNote("filList", u"");
  EXPECT_EQ(pixels(), rowsWithNote);
  EXPECT_EQ(ListRows(files), (Rows{u"apple.txt", u"banana.txt"}));

  // Emptied with the note cleared: the empty list as it was.
  controls().SetNames("filList", std::make_shared<const NameList>());
  EXPECT_EQ(pixels(), empty);
}

TEST_F(LongWorkTest, CloseAsksTheWindowModelWhichLetsTheWindowGoWhenNothingRuns) {
  ASSERT_NE(window_.window(), nullptr);
  SendMessageW(window_.window(), WM_CLOSE, 0, 0);
  RunQueuedMessages();
  EXPECT_EQ(window_.window(), nullptr);
}

// A first folder that takes long to read: the window shows itself while it waits for it, instead of
// appearing only once the reading is over.
TEST(SlowFirstFolderTest, TheWindowShowsWhileItsFirstFolderIsRead) {
  StagedFolder folder;
  FakePlatform fake;
  std::atomic<bool> shownWhileReading = false;
  const FolderLister slow = [&](std::u16string_view path) {
    for (int wait = 0; wait < 500 && !shownWhileReading; ++wait) {
      const HWND window = FindWindowExW(nullptr, nullptr, L"QuillmarkRename", nullptr);
      shownWhileReading = window != nullptr && IsWindowVisible(window);
      std::this_thread::sleep_for(10ms);
    }
    return ListFolder(path);
  };
  Rename window(fake, folder.Path(), fake, slow);
  EXPECT_TRUE(shownWhileReading);
  EXPECT_EQ(ListRows(Control(window.window(), "filList")), (Rows{u"apple.txt", u"banana.txt", u"cherry.txt"}));
  EXPECT_EQ(GetFocus(), Control(window.window(), "cmdFilter"));
  EXPECT_TRUE(IsWindowEnabled(window.window()));
}

// A later folder slow to read leaves the window enabled, taking input; its rows come when the
// reading ends, brought by the window's own timer and the reading's wake.
TEST(SlowFolderTest, AFolderSlowToReadIsShownWhenItEndsWhileTheWindowTakesInput) {
  StagedFolder folder;
  folder.Folder("slow");
  FakePlatform fake;
  auto answer = std::make_shared<std::latch>(1);
  const FolderLister lister = [answer](std::u16string_view path) -> std::optional<FolderListing> {
    if (!path.ends_with(u"slow")) return ListFolder(path);
    answer->wait();
    FolderListing late;
    late.files.Append(u"late.txt");
    return late;
  };
  Rename window(fake, folder.Path(), fake, lister);
  EXPECT_FALSE(window.controller().OpenFolder(window.controller().folder().path() + u"/slow"));
  EXPECT_TRUE(window.controller().opening());
  EXPECT_TRUE(IsWindowEnabled(window.window()));
  answer->count_down();
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (window.controller().opening() && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    RunQueuedMessages();
  }
  EXPECT_FALSE(window.controller().opening());
  EXPECT_EQ(ListRows(Control(window.window(), "filList")), (Rows{u"late.txt"}));
}

// A whole command through the window: three copies whose file steps wait at a gate (a share that
// stops answering) while the window waits for them. The user acts from a timer, which the window's
// wait runs as it runs every message of the thread.
class CommandThroughTheWindowTest : public ::testing::Test {
 protected:
  CommandThroughTheWindowTest() {
    window_.controller().progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = 10s, .tick = 20ms});
    window_.controller().progress().SetEndProgram([this] { ++ends_; });
  }
  ~CommandThroughTheWindowTest() override {
    files_.LetAll();
    EXPECT_EQ(fake_.unexpectedMessages, 0);
  }

  HWND Of(const char* name) const { return Control(window_.window(), name); }
  HWND ProgressWindow() const {
    const HWND found = FindWindowExW(nullptr, nullptr, L"QuillmarkProgress", nullptr);
    return found != nullptr && GetWindow(found, GW_OWNER) == window_.window() ? found : nullptr;
  }

  // Copies the three files under the common name "trip"; `act` runs from a timer during the wait
  // until it returns true.
  void RunCopy(std::function<bool()> act) {
    for (int row = 0; row < 3; ++row) SelectRow(Of("filList"), row);
    testing::SetTextOf(Of("batxt"), u"trip");
    SendMessageW(Of("chkCopy"), BM_SETCHECK, BST_CHECKED, 0);
    fake_.answers = {MessageResult::Ok};
    act_ = std::move(act);
    acting_ = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
      if (acting_ == nullptr) return;
      if (acting_->act_ && acting_->act_()) acting_->act_ = nullptr;
      if (std::chrono::steady_clock::now() - acting_->started_ > 20s) {
        ADD_FAILURE() << "the command is still waiting";
        acting_->files_.LetAll();
      }
    });
    started_ = std::chrono::steady_clock::now();
    SendMessageW(Of("cmdBatchRename"), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    acting_ = nullptr;
    RunQueuedMessages();
  }

  static inline CommandThroughTheWindowTest* acting_ = nullptr;
  std::function<bool()> act_;
  std::chrono::steady_clock::time_point started_;
  StagedFolder folder_;
  FakePlatform fake_;
  testing::GatedFileOperations files_;
  Rename window_{fake_, folder_.Path(), files_};
  int ends_ = 0;
};

using Step = testing::GatedFileOperations::Step;

TEST_F(CommandThroughTheWindowTest, StopEscOrCloseDuringACopyEndItAfterTheFileInHandWhileTheWindowPaints) {
  // clang-format off
  const struct { const char* how; void (*act)(HWND main, HWND progress); int ends; } kWays[] = {
      {"Stop clicked", [](HWND, HWND progress) { PostClick(FindNamedControl(progress, "cmdStop")); },   0},
      {"Esc",          [](HWND, HWND progress) { PostMessageW(FindNamedControl(progress, "cmdStop"), WM_KEYDOWN, VK_ESCAPE, 1); }, 0},
      {"Enter on Stop", [](HWND, HWND progress) { PostMessageW(FindNamedControl(progress, "cmdStop"), WM_KEYDOWN, VK_RETURN, 1); }, 0},
      {"its close box", [](HWND, HWND progress) { PostMessageW(progress, WM_SYSCOMMAND, SC_CLOSE, 0); },     0},
      {"main closed",  [](HWND main, HWND) { PostMessageW(main, WM_CLOSE, 0, 0); },                        1},
  };
  // clang-format on
  int scope = 0;
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    ends_ = 0;
    const int firstStep = files_.Begun() + 1;
    const PaintCounter counter(window_.window());
    int paintsBefore = -1;
    bool disabledWhileWaiting = false;
    bool stopped = false;
    std::u16string lastDone, button;
    RunCopy([&] {
      if (stopped) {
        // The progress window says where the run stopped until the same way closes it.
        if (TextOf(FindNamedControl(ProgressWindow(), "lblTask")) != u"Stopped.") return false;
        lastDone = TextOf(FindNamedControl(ProgressWindow(), "lblFile"));
        button = TextOf(FindNamedControl(ProgressWindow(), "cmdStop"));
        way.act(window_.window(), ProgressWindow());
        return true;
      }
      if (files_.Begun() < firstStep || ProgressWindow() == nullptr || !IsWindowVisible(ProgressWindow())) return false;
      if (paintsBefore < 0) {
        // The window still paints while a step hangs, and takes no click but Stop.
        paintsBefore = counter.paints();
        InvalidateRect(window_.window(), nullptr, TRUE);
        PostClick(Of("refrsh"));
        return false;
      }
      if (counter.paints() == paintsBefore) return false;
      disabledWhileWaiting = IsWindowEnabled(window_.window()) == FALSE;
      way.act(window_.window(), ProgressWindow());
      stopped = way.ends == 0;
      return !stopped;
    });
    ++scope;
    if (way.ends == 0) {
      EXPECT_EQ(lastDone, u"No file was done.");
      EXPECT_EQ(button, u"Close");
    }
    EXPECT_GT(counter.paints(), paintsBefore);
    EXPECT_TRUE(disabledWhileWaiting);
    // The copy in hand was given up and no other began.
    const std::vector<Step> steps = files_.Steps();
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(scope));
    EXPECT_TRUE(steps.back().copy);
    EXPECT_FALSE(steps.back().carriedOut);
    EXPECT_EQ(files_.Begun(), firstStep);
    EXPECT_EQ(ends_, way.ends);
    // The window is back as it was: enabled, the progress window gone, nothing moved on disk.
    ASSERT_NE(window_.window(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window_.window()));
    EXPECT_FALSE(IsWindowVisible(ProgressWindow()));
    EXPECT_FALSE(ProgramBusy());
    EXPECT_EQ(folder_.FilesOnDisk(), (Rows{u"apple.txt", u"banana.txt", u"cherry.txt"}));
  }
}

// An Enter that answered the confirmation and is still held when the progress window opens (an
// on-screen keyboard or an automation tool holding the key, so that the system repeats it) reaches
// Stop, which has the focus, as repeats and then its release: Stop answers only a key pressed on it,
// and every file is copied.
TEST_F(CommandThroughTheWindowTest, AnEnterHeldFromTheConfirmationStopsNothing) {
  int stage = 0;
  RunCopy([&] {
    if (files_.Begun() < 1 || ProgressWindow() == nullptr || !IsWindowVisible(ProgressWindow())) return false;
    if (stage == 0) {
      const HWND stop = FindNamedControl(ProgressWindow(), "cmdStop");
      for (int repeat = 0; repeat < 3; ++repeat) PostMessageW(stop, WM_KEYDOWN, VK_RETURN, 1 | (LPARAM{1} << 30));
      PostMessageW(stop, WM_KEYUP, VK_RETURN, 1 | (LPARAM{3} << 30));
      stage = 1;
      return false;
    }
    // A timer's turn comes only once the posted keys have been handled.
    files_.LetAll();
    return true;
  });
  EXPECT_EQ(stage, 1);
  const std::vector<Step> steps = files_.Steps();
  ASSERT_EQ(steps.size(), 3u);
  for (const Step& step : steps) EXPECT_TRUE(step.carriedOut);
}

}  // namespace
}  // namespace quillmark
