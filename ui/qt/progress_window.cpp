#include "ui/qt/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <utility>

#include "ui/model/window_layout.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

namespace quillmark {

ProgressWindow::ProgressWindow(QWidget& owner, EventReport report) : QDialog(&owner), report_(std::move(report)) {
  const WindowLayout& layout = ProgressLayout();
  BuildWindow(*this, layout);
  // A dialog of the main window (kept above it), with a close box and nothing to minimise or resize.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(QApplication::windowIcon());
  ReportEvents(*this, layout, report_);
  ReportWindowKeys(*this, layout, report_);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  report_(ProgressLayout().name, ControlEvent{EventKind::Close});
}

}  // namespace quillmark
