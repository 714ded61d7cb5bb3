/*
 * Runs the platform's real message box on a thread timer that finds the open dialog, records what
 * it shows and which windows it has disabled, then answers by posting a button command. The timer
 * callback takes no user data, so the test and the callback share one global record, reset before
 * each case. Each case checks that the button answered maps to its result, the title, text,
 * buttons and default button, and that the owner and the about window are disabled only while the
 * box is open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/rename.h"
#include "ui/win32/win32_platform.h"

namespace quillmark {
namespace {

// What the timer saw of the open box, and how it answered.
struct BoxSeen {
  // The button id that AnswerBox posts to the box once it finds it.
  int answer = IDOK;
  HWND mainWindow = nullptr;
  HWND aboutWindow = nullptr;
  bool found = false;
  std::u16string title;
  std::u16string text;
  bool hasCancel = false;
  LRESULT defaultId = 0;
  bool mainEnabled = true;
  bool aboutEnabled = true;
};
// Global because a timer callback receives no pointer of the caller's; each case resets it before
// showing a box.
BoxSeen seen;

// Looks for the box on each tick until it is open, then answers it with a button.
void CALLBACK AnswerBox(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  // Runs from the box's own modal loop; until the dialog exists and is visible the tick does
  // nothing and the timer keeps running.
  const HWND box = FindWindowW(L"#32770", nullptr);
  if (box == nullptr || !IsWindowVisible(box)) return;
  KillTimer(nullptr, timer);
  seen.found = true;
  seen.title = testing::TextOf(box);
  wchar_t text[256] = {};
  // Reads into a 256-character buffer, so a longer message would be cut short.
  GetDlgItemTextW(box, 0xFFFF, text, 256);
  seen.text = std::u16string(text, text + wcslen(text));
  seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
  // The low word of DM_GETDEFID's answer holds the default button's id.
  seen.defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
  seen.mainEnabled = IsWindowEnabled(seen.mainWindow) != FALSE;
  seen.aboutEnabled = IsWindowEnabled(seen.aboutWindow) != FALSE;
  // Posted, not sent, so the box handles the click in its own loop after this callback returns.
  PostMessageW(box, WM_COMMAND, seen.answer, 0);
}

struct BoxCase {
  MessageButtons buttons;
  std::optional<std::u16string> title;
  int answer;
  MessageResult expected;
  const char16_t* expectedTitle;
};

TEST(Win32MessageBoxTest, RealBoxIsModalOverBothWindowsAndAnswersWithItsButton) {
  const BoxCase cases[] = {
      {MessageButtons::OkCancel, u"Confirm Copy files", IDOK, MessageResult::Ok, u"Confirm Copy files"},
      {MessageButtons::OkCancel, u"Confirm Copy files", IDCANCEL, MessageResult::Cancel, u"Confirm Copy files"},
      {MessageButtons::Ok, std::nullopt, IDOK, MessageResult::Ok, u"Quillmark 2000"},
  };
  testing::TempFolder folder;
  testing::FakePlatform fake;
  Rename main(fake, folder.Path());
  const HWND about = ShowAboutQuillmark();
  ASSERT_NE(about, nullptr);
  Win32Platform platform;
  platform.setOwner(main.window());

  for (const BoxCase& box : cases) {
    SCOPED_TRACE(box.answer);
    seen = BoxSeen{};
    seen.answer = box.answer;
    seen.mainWindow = main.window();
    seen.aboutWindow = about;
    // A thread timer with no window, picked up by the modal loop of ShowMessage.
    SetTimer(nullptr, 0, 20, AnswerBox);
    const MessageResult result = platform.ShowMessage(u"You are about to rename 3 file(s).", box.buttons, box.title);

    EXPECT_TRUE(seen.found);
    EXPECT_EQ(result, box.expected);
    EXPECT_EQ(seen.title, box.expectedTitle);
    EXPECT_EQ(seen.text, u"You are about to rename 3 file(s).");
    EXPECT_EQ(seen.hasCancel, box.buttons == MessageButtons::OkCancel);
    if (box.buttons == MessageButtons::OkCancel) {
      EXPECT_EQ(LOWORD(seen.defaultId), IDOK);
    }
    // Both windows must be disabled while the box is open and enabled again once it returns.
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(seen.aboutEnabled);
    EXPECT_TRUE(IsWindowEnabled(main.window()));
    EXPECT_TRUE(IsWindowEnabled(about));
  }
  DestroyWindow(about);
}

}  // namespace
}  // namespace quillmark
