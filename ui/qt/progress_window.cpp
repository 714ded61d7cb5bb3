#include "ui/qt/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <utility>

#include "ui/model/window_layout.h"
#include "ui/qt/window_builder.h"

namespace quillmark {

ProgressWindow::ProgressWindow(QWidget& owner, EventReport report) : QDialog(&owner), report_(std::move(report)) {
  const WindowLayout& layout = ProgressLayout();
  BuildWindow(*this, layout);
  // A dialog of the main window (kept above it), with a close box and nothing to minimise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(QApplication::windowIcon());
  ReportEvents(*this, layout, report_);
  // Enter on the only button is a Stop too; no other button may become the default.
  if (auto* stop = ControlOf<QPushButton>(*this, "cmdStop")) stop->setDefault(true);
}

void ProgressWindow::reject() { AskToStop(); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  AskToStop();
}

void ProgressWindow::AskToStop() { report_("cmdStop", ControlEvent{EventKind::Click}); }

}  // namespace quillmark
