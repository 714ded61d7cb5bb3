#include "ui/win32/application.h"

#include "ui/win32/window_builder.h"

namespace quillmark {

namespace {
LastWindowClosed lastWindowClosed = LastWindowClosed::KeepRunning;
int openWindows = 0;
Busy programBusy = Busy::No;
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
  if (--openWindows == 0 && lastWindowClosed == LastWindowClosed::Quit) PostQuitMessage(0);
}

int OpenTopLevelWindows() { return openWindows; }

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsBuiltWindow(root) && IsDialogMessageW(root, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace quillmark
