#pragma once

#include "ui/model/window_controls.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// What happens when the program's last top-level window closes: the real program ends; tests,
// which open and close windows one after the other, keep their thread's message queue free of
// a quit message.
enum class LastWindowClosed { Quit, KeepRunning };

void SetLastWindowClosed(LastWindowClosed action);

// Every top-level window of the program reports its creation and its destruction here.
void TopLevelWindowOpened();
void TopLevelWindowClosed();
int OpenTopLevelWindows();

// What the pointer says over the program's windows, as the window model chose: each window then
// answers WM_SETCURSOR with it (AnswerBusyCursor), over its controls too, since a control asks its
// window first.
void SetProgramBusy(Busy busy);
bool ProgramBusy();
// The answer of a window to WM_SETCURSOR while the program is busy: the wait cursor (with the arrow
// while Stop listens), and true; false when the program is not busy and the window answers as usual.
bool AnswerBusyCursor();

// The message loop of the program's one thread, until the last window has closed; each message
// goes where DispatchProgramMessage sends it.
int RunMessageLoop();

// Hands on one message of the thread's queue. Keyboard messages of the program's windows go
// through the dialog manager first, which moves the focus with Tab; Enter and Esc then reach a
// window as the commands IDOK and IDCANCEL, which no push button answers.
void DispatchProgramMessage(MSG& message);

// While the dialog manager turns a key into a command: whether the key was pressed now or is held
// down from before, which the command no longer says. First at any other time.
KeyPress DialogKeyPress();

}  // namespace quillmark
