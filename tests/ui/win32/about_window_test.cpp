/*
 * Drives the Win32 About window by clicking the main window's lblAbout label and checks the
 * result: its client size, the exact placement and text of its child controls, and a read-only
 * help box that starts at its first line with the focus. A second click must bring back the same
 * window. Once it is closed, a fresh one opens at the top, and closing the main window leaves it
 * open. Each test builds a temp folder, a fake platform and a Rename window in that order. The
 * fixture's destructor destroys the About window it grabbed and then expects no visible About
 * windows, so none carry over into the next test.
 */
#include "ui/win32/about_quillmark.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/application.h"
#include "ui/win32/rename.h"

namespace quillmark {
namespace {

using testing::Click;
using testing::Control;
using testing::RunQueuedMessages;
using testing::TextOf;

// An expected rectangle in the About window's client coordinates, with the control's name.
struct Place {
  const char* name;
  int left, top, width, height;
};

const Place kAboutPlaces[] = {
    {"Text1", 16, 168, 209, 113}, {"Label2", 8, 8, 225, 25},    {"Label3", 160, 40, 73, 17},
    {"Image1", 8, 64, 61, 84},    {"Label6", 72, 96, 161, 57},  {"Label5", 72, 64, 169, 33},
    {"Label4", 8, 40, 145, 17},   {"Label1", 16, 152, 209, 17},
};

int OpenAboutWindows() {
  // EnumThreadWindows visits this thread's top-level windows. The callback counts the visible ones
  // of window class QuillmarkAbout through the int pointer passed as LPARAM, and it returns TRUE
  // to keep enumerating.
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM counter) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == L"QuillmarkAbout" && IsWindowVisible(window)) ++*reinterpret_cast<int*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class AboutWindowTest : public ::testing::Test {
 protected:
  ~AboutWindowTest() override {
    // IsWindow guards against a handle that the test already closed, before the count is checked.
    if (about_ != nullptr && IsWindow(about_)) DestroyWindow(about_);
    EXPECT_EQ(OpenAboutWindows(), 0);
  }

  HWND ClickAbout() {
    Click(Control(main_.window(), "lblAbout"));
    // The handle is taken from the foreground window, so the click must leave the About window in
    // front. It is kept for the destructor.
    about_ = GetForegroundWindow();
    return about_;
  }

  testing::TempFolder folder_;
  testing::FakePlatform fake_;
  // Members are built in declaration order, so the folder and fake platform exist before the main
  // window takes them.
  Rename main_{fake_, folder_.Path()};
  HWND about_ = nullptr;
};

TEST_F(AboutWindowTest, OpensWithItsLayoutAndTheHelpTextFromTheFirstLine) {
  const HWND about = ClickAbout();
  ASSERT_EQ(OpenAboutWindows(), 1);
  EXPECT_EQ(TextOf(about), u"About Quillmark 2000");
  RECT client;
  GetClientRect(about, &client);
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 283);
  for (const Place& place : kAboutPlaces) {
    SCOPED_TRACE(place.name);
    const HWND control = Control(about, place.name);
    ASSERT_NE(control, nullptr);
    RECT box;
    GetWindowRect(control, &box);
    // Maps the screen rectangle, passed as two POINTs, into the About window's client coordinates
    // so it can be compared with kAboutPlaces.
    MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_EQ(box.left, place.left);
    EXPECT_EQ(box.top, place.top);
    EXPECT_EQ(box.right - box.left, place.width);
    EXPECT_EQ(box.bottom - box.top, place.height);
  }
  EXPECT_EQ(TextOf(Control(about, "Label2")), u"Quillmark 2000");
  EXPECT_EQ(TextOf(Control(about, "Label3")), u"version 1.0");
  EXPECT_EQ(TextOf(Control(about, "Label1")), u"Help /  User Agreement / Tips");

  const HWND text = Control(about, "Text1");
  EXPECT_TRUE(TextOf(text).starts_with(
      u"The Quillmark 2000 is a simple\r\nfile naming utility. It is can perform two \r\ntypes of"));
  EXPECT_NE(TextOf(text).find(u"User Agreement"), std::u16string::npos);
  EXPECT_EQ(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(GetFocus(), text);
  const LONG_PTR style = GetWindowLongPtrW(text, GWL_STYLE);
  EXPECT_NE(style & ES_READONLY, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_EQ(style & WS_HSCROLL, 0);
  EXPECT_NE(style & ES_NOHIDESEL, 0);
}

TEST_F(AboutWindowTest, SecondClickBringsTheSameWindowAndClosingLetsTheNextClickMakeANewOne) {
  const HWND first = ClickAbout();
  // Brings the main window to the front first, so the second click must itself bring back the
  // existing About window.
  SetForegroundWindow(main_.window());
  RunQueuedMessages();
  EXPECT_EQ(ClickAbout(), first);
  EXPECT_EQ(OpenAboutWindows(), 1);

  SendMessageW(Control(first, "Text1"), WM_VSCROLL, SB_PAGEDOWN, 0);
  SendMessageW(first, WM_CLOSE, 0, 0);
  RunQueuedMessages();
  EXPECT_EQ(OpenAboutWindows(), 0);

  const HWND again = ClickAbout();
  ASSERT_EQ(OpenAboutWindows(), 1);
  EXPECT_EQ(SendMessageW(Control(again, "Text1"), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(AboutWindowTest, ClosingTheMainWindowLeavesTheAboutWindowOpen) {
  ClickAbout();
  const int open = OpenTopLevelWindows();
  SendMessageW(main_.window(), WM_CLOSE, 0, 0);
  RunQueuedMessages();
  EXPECT_EQ(main_.window(), nullptr);
  // Closing the main window removes exactly one top-level window, and the About window is not it.
  EXPECT_EQ(OpenTopLevelWindows(), open - 1);
  EXPECT_EQ(OpenAboutWindows(), 1);
}

}  // namespace
}  // namespace quillmark
