/*
 * Builds the About window from its layout, gives the focus to its first control and closes it when
 * the common key rule says so. ShowAboutQuillmark keeps one instance in a static QPointer, which
 * turns null once the window deletes itself on close, so the next call builds a fresh one.
 */
#include "ui/qt/about_quillmark.h"

#include <QApplication>
#include <QPointer>
#include <string>

#include "ui/model/window_layout.h"
#include "ui/model/window_controller.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

namespace quillmark {

AboutQuillmark::AboutQuillmark(QWidget* parent) : QWidget(parent) {
  BuildWindow(*this, AboutQuillmarkLayout());
  setWindowIcon(QApplication::windowIcon());
  setAttribute(Qt::WA_DeleteOnClose);

  ControlOf(*this, std::string(FirstFocus(AboutQuillmarkLayout())->name).c_str())->setFocus();
  // It has no window model of its own: its keys follow the rule of every window.
  ReportWindowKeys(*this, AboutQuillmarkLayout(), [this](std::string_view control, const ControlEvent& event) {
    // Any other verdict returns false, and this handler does nothing with the key.
    if (KeyRuleFor(AboutQuillmarkLayout(), control, event).verdict != KeyVerdict::CloseWindow) return false;
    close();
    return true;
  });
}

AboutQuillmark* ShowAboutQuillmark() {
  static QPointer<AboutQuillmark> window;
  if (window.isNull()) {
    window = new AboutQuillmark();
    // Placed only when first created, centred as the layout says over whichever window is active
    // then; a window already open stays where it is.
    PlaceWindow(*window, AboutQuillmarkLayout(), QApplication::activeWindow());
  }
  // Clears only the minimized flag, so a maximized window stays maximized.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace quillmark
