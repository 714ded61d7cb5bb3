// What the main window reports to its window model when the user acts on a control of each kind:
// the real messages go to the controls, and the report is read where the window model would get it.

#include "ui/win32/windows_api.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/model/window_layout.h"
#include "ui/win32/application.h"
#include "ui/win32/rename.h"

namespace quillmark {
namespace {

using testing::Control;
using testing::RowBox;

struct Reported {
  std::string control;
  EventKind kind;
  FocusCause cause = FocusCause::Moved;
  KeyPress press = KeyPress::First;
  char16_t letter = 0;
  bool operator==(const Reported&) const = default;
};

void PrintTo(const Reported& reported, std::ostream* out) {
  *out << "{" << reported.control << ", kind " << static_cast<int>(reported.kind) << ", cause "
       << static_cast<int>(reported.cause) << ", press " << static_cast<int>(reported.press) << ", letter "
       << static_cast<int>(reported.letter) << "}";
}

// Runs what is queued for this thread as the program's message loop runs it.
void RunAsTheProgram() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchProgramMessage(message);
}

// A click of the mouse's left button at `at` in `control`, once or twice, as the system posts it.
void PostClickAt(HWND control, POINT at, bool twice = false) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageW(control, WM_LBUTTONUP, 0, where);
  if (!twice) return;
  PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
  PostMessageW(control, WM_LBUTTONUP, 0, where);
}

POINT Middle(HWND control) {
  RECT box;
  GetClientRect(control, &box);
  return {box.right / 2, box.bottom / 2};
}

// A key as the system posts it to the control with the focus: pressed now, or repeated while held.
void PostKey(HWND control, WPARAM key, KeyPress press = KeyPress::First) {
  const LPARAM held = press == KeyPress::Repeat ? LPARAM{1} << 30 : 0;
  PostMessageW(control, WM_KEYDOWN, key, 1 | held);
  PostMessageW(control, WM_KEYUP, key, 1 | (LPARAM{3} << 30));
}

// F1 through the system's keyboard input, which alone turns it into WM_HELP for the focused
// control, which hands it up to the window; the test's window is made the one that takes input.
class EventReportTest;
void PressF1(EventReportTest& test);

// Three files and a sub-folder, staged before the window lists them.
struct StagedFolder : testing::TempFolder {
  StagedFolder() {
    Files({"banana.txt", "apple.txt", "cherry.txt"});
    Folder("sub");
  }
};

class EventReportTest : public ::testing::Test {
 public:
  EventReportTest() {
    // The window model hears nothing: what is reported is only recorded.
    window_.controls().ReportEventsTo([this](std::string_view control, const ControlEvent& event) {
      reported_.push_back({std::string(control), event.kind, event.cause, event.press, event.letter});
      return true;
    });
  }

  HWND Of(const char* name) const { return Control(window_.window(), name); }

  StagedFolder folder_;
  testing::FakePlatform fake_;
  Rename window_{fake_, folder_.Path(), fake_};
  std::vector<Reported> reported_;
};

void PressF1(EventReportTest& test) {
  SetForegroundWindow(test.window_.window());
  SetFocus(test.Of("filList"));
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_F1;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  for (int wait = 0; wait < 50 && test.reported_.empty(); ++wait) {
    Sleep(20);
    RunAsTheProgram();
  }
}

// Each kind of control with each event the window model hears from it, and the window's own keys
// and close box; the focus is on `focus` before the user acts.
TEST_F(EventReportTest, EachControlKindReportsWhatTheUserDoesToIt) {
  const std::string window(RenameLayout().name);
  using Act = std::function<void(EventReportTest&)>;
  const auto click = [](const char* name) {
    return [name](EventReportTest& test) { PostClickAt(test.Of(name), Middle(test.Of(name))); };
  };
  const auto key = [](const char* name, WPARAM key, KeyPress press = KeyPress::First) {
    return [=](EventReportTest& test) { PostKey(test.Of(name), key, press); };
  };
  const auto character = [](const char* name, wchar_t typed) {
    return [=](EventReportTest& test) { PostMessageW(test.Of(name), WM_CHAR, typed, 1); };
  };
  // clang-format off
  const struct { const char* how; const char* focus; Act act; std::vector<Reported> reported; } kCases[] = {
      {"push button clicked",    "cmdFilter", click("refrsh"),   {{"refrsh", EventKind::Click}}},
      {"check box clicked",      "cmdFilter", click("chkCopy"),  {{"chkCopy", EventKind::Click}}},
      {"option button clicked",  "cmdFilter", click("convopt"),  {{"convopt", EventKind::Click}}},
      {"clickable label clicked", "cmdFilter", click("lblAbout"), {{"lblAbout", EventKind::Click}}},
      {"text box typed in",      "chrA",      character("chrA", L'x'), {{"chrA", EventKind::Change}}},
      {"text box focused",       "cmdFilter",
       [](EventReportTest& test) { SetFocus(test.Of("batxt")); },
       {{"batxt", EventKind::Focus}}},
      {"text box focused again as the window comes back", "batxt",
       [](EventReportTest& test) {
         SendMessageW(test.window_.window(), WM_ACTIVATE, WA_INACTIVE, 0);
         SetFocus(nullptr);
         SendMessageW(test.window_.window(), WM_ACTIVATE, WA_ACTIVE, 0);
       },
       {{"batxt", EventKind::Focus, FocusCause::WindowActivated}}},
      {"drive chosen with a key", "drvList",
       [](EventReportTest& test) {
         const HWND drives = test.Of("drvList");
         const LRESULT last = SendMessageW(drives, CB_GETCOUNT, 0, 0) - 1;
         PostKey(drives, SendMessageW(drives, CB_GETCURSEL, 0, 0) < last ? VK_DOWN : VK_UP);
       },
       {{"drvList", EventKind::Change}}},
      {"folder double-clicked",  "dirList",
       [](EventReportTest& test) {
         const RECT row = RowBox(test.Of("dirList"), 0);
         PostClickAt(test.Of("dirList"), {(row.left + row.right) / 2, (row.top + row.bottom) / 2}, true);
       },
       {{"dirList", EventKind::DoubleClick}}},
      {"letter in the folders",  "dirList",   character("dirList", L's'), {{"dirList", EventKind::Letter, {}, {}, u's'}}},
      {"letter in the files",    "filList",   character("filList", L'B'), {{"filList", EventKind::Letter, {}, {}, u'B'}}},
      {"Ctrl+A in the files",    "filList",   character("filList", 1),    {{"filList", EventKind::SelectAll}}},
      {"Enter in a list",        "filList",   key("filList", VK_RETURN),  {{"filList", EventKind::Enter}}},
      {"Enter on a button",      "refrsh",    key("refrsh", VK_RETURN),   {{"refrsh", EventKind::Enter}}},
      {"Enter held on a button", "refrsh",    key("refrsh", VK_RETURN, KeyPress::Repeat),
       {{"refrsh", EventKind::Enter, {}, KeyPress::Repeat}}},
      {"Esc",                    "chrA",      key("chrA", VK_ESCAPE),     {{window, EventKind::Escape}}},
      {"Esc held",               "chrA",      key("chrA", VK_ESCAPE, KeyPress::Repeat),
       {{window, EventKind::Escape, {}, KeyPress::Repeat}}},
      {"F1",                     "filList",   PressF1,                    {{"filList", EventKind::Help}}},
      {"the close box",          "cmdFilter",
       [](EventReportTest& test) { PostMessageW(test.window_.window(), WM_SYSCOMMAND, SC_CLOSE, 0); },
       {{window, EventKind::Close}}},
  };
  // clang-format on
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.how);
    SetFocus(Of(row.focus));
    RunAsTheProgram();
    reported_.clear();
    row.act(*this);
    RunAsTheProgram();
    EXPECT_EQ(reported_, row.reported);
  }
}

}  // namespace
}  // namespace quillmark
