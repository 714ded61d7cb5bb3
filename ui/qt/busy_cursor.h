#pragma once

#include <QCursor>

class QWidget;

namespace quillmark {

// Shows the wait cursor over every window of the program for as long as it lives: a reading of a
// folder or a command runs on the user-interface thread, and the window takes no input meanwhile.
// It changes the cursor only; it does not keep the user from anything. Before `window` is shown
// there is nothing to point at, and it does nothing.
class BusyCursor {
 public:
  explicit BusyCursor(const QWidget& window);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

// Puts the usual cursor back for as long as it lives, whatever BusyCursor is showing: a message
// in the middle of a command waits for the user, not the other way round.
class IdleCursor {
 public:
  IdleCursor();
  ~IdleCursor();
  IdleCursor(const IdleCursor&) = delete;
  IdleCursor& operator=(const IdleCursor&) = delete;

 private:
  int hidden_ = 0;
};

}  // namespace quillmark
