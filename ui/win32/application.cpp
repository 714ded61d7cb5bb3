/*
 * Holds the state shared by the program's windows on its one thread: the busy cursor, the count of
 * open top-level windows and what happens when it drops to zero, and the message loop. The loop
 * sends keys of built windows through the dialog manager and records meanwhile whether a key is
 * held.
 */
#include "ui/win32/application.h"

#include "ui/win32/window_builder.h"

namespace quillmark {

namespace {
LastWindowClosed lastWindowClosed = LastWindowClosed::KeepRunning;
int openWindows = 0;
Busy programBusy = Busy::No;
KeyPress dialogKeyPress = KeyPress::First;
}  // namespace

void SetProgramBusy(Busy busy) { programBusy = busy; }
bool ProgramBusy() { return programBusy != Busy::No; }

bool AnswerBusyCursor() {
  if (programBusy == Busy::No) return false;
  // IDC_APPSTARTING and IDC_WAIT.
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(programBusy == Busy::Stoppable ? 32650 : 32514)));
  return true;
}

void SetLastWindowClosed(LastWindowClosed action) { lastWindowClosed = action; }

void TopLevelWindowOpened() { ++openWindows; }

void TopLevelWindowClosed() {
  // Under KeepRunning the count reaches zero and no quit message is posted.
  if (--openWindows == 0 && lastWindowClosed == LastWindowClosed::Quit) PostQuitMessage(0);
}

int OpenTopLevelWindows() { return openWindows; }

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchProgramMessage(message);
  // After WM_QUIT, wParam holds the code passed to PostQuitMessage, which is 0 from
  // TopLevelWindowClosed.
  return static_cast<int>(message.wParam);
}

void DispatchProgramMessage(MSG& message) {
  const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root != nullptr && IsBuiltWindow(root)) {
    // Bit 30: the key was already down before this message.
    const bool held = message.message == WM_KEYDOWN && (message.lParam & (LPARAM{1} << 30)) != 0;
    dialogKeyPress = held ? KeyPress::Repeat : KeyPress::First;
    // IsDialogMessageW sends the IDOK or IDCANCEL command to the window before it returns, so the
    // window's handler reads the flag set just above.
    const bool handled = IsDialogMessageW(root, &message) != FALSE;
    dialogKeyPress = KeyPress::First;
    if (handled) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

KeyPress DialogKeyPress() { return dialogKeyPress; }

}  // namespace quillmark
