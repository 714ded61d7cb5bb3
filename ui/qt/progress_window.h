#pragma once

#include <QDialog>

#include "ui/qt/qt_controls.h"

class QCloseEvent;

namespace quillmark {

// The small window a long command shows over the main window, built from ProgressLayout: what is
// being done, the file in hand, a bar, "n of N" and Stop. It belongs to the main window, which
// builds it once and shows and hides it as the window model says. It reports a click of Stop, its
// keys and its close box; what stops the command is the window model's rule, and the window itself
// stays up until the command has ended. It decides nothing and keeps no one from anything: while it is open the
// main window's input is held back by the wait it belongs to (QtControls::WaitModal). It is not
// modal to Qt, as Qt would then drop the main window's close requests, which the command answers.
class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  ProgressWindow(QWidget& owner, EventReport report);

  // Esc as QDialog answers it: the window stays, as the window model hears the key itself.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  EventReport report_;
};

}  // namespace quillmark
