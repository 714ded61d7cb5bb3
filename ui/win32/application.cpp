#include "ui/win32/application.h"

#include "ui/win32/window_builder.h"

namespace quillmark {

namespace {
LastWindowClosed lastWindowClosed = LastWindowClosed::KeepRunning;
int openWindows = 0;
bool programBusy = false;
}  // namespace

void SetProgramBusy(bool busy) { programBusy = busy; }
bool ProgramBusy() { return programBusy; }

bool AnswerBusyCursor() {
  if (!programBusy) return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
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
