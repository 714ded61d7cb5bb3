#include "ui/qt/about_quillmark.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QPointer>
#include <string>

#include "ui/model/window_layout.h"
#include "ui/model/window_controller.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

namespace quillmark {

namespace {

// The help text was broken into lines for a narrow 8-point interface sans; the default font of
// a Linux desktop is wider, and would wrap each line a word short. Liberation Sans at 7.5 points
// (10 pixels at 96 dots per inch) is the largest size of it in which every given line fits the box.
QFont HelpTextFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(7.5);
  return font;
}

}  // namespace

AboutQuillmark::AboutQuillmark(QWidget* parent) : QWidget(parent) {
  BuildWindow(*this, AboutQuillmarkLayout());
  setWindowIcon(QApplication::windowIcon());
  setAttribute(Qt::WA_DeleteOnClose);

  // Label1 reaches one pixel into the help box; keep the box's frame whole.
  auto* text1 = ControlOf<QPlainTextEdit>(*this, "Text1");
  text1->setFont(HelpTextFont());
  text1->raise();
  ControlOf(*this, std::string(FirstFocus(AboutQuillmarkLayout())->name).c_str())->setFocus();
  // It has no window model of its own: its keys follow the rule of every window.
  ReportWindowKeys(*this, AboutQuillmarkLayout(), [this](std::string_view control, const ControlEvent& event) {
    if (KeyRuleFor(AboutQuillmarkLayout(), control, event).verdict != KeyVerdict::CloseWindow) return false;
    close();
    return true;
  });
}

AboutQuillmark* ShowAboutQuillmark() {
  static QPointer<AboutQuillmark> window;
  if (window.isNull()) {
    window = new AboutQuillmark();
    PlaceWindow(*window, AboutQuillmarkLayout(), QApplication::activeWindow());
  }
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace quillmark
