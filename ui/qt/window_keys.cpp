#include "ui/qt/window_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "ui/model/control_rules.h"

namespace quillmark {

namespace {

// Watches the window's push buttons for Enter. A button with the focus takes the key before any
// shortcut of the window could, so the rule is asked here.
class EnterPressesButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!enter || button == nullptr) return false;
    if (MainWindowKey(WindowKey::Enter, FocusedControl::PushButton) != KeyVerdict::PressFocusedButton) return false;
    // Pressed as the space bar presses it: shown down for a moment, then clicked.
    if (!key->isAutoRepeat()) button->animateClick();
    return true;
  }
};

}  // namespace

void InstallWindowKeys(QWidget& window, std::function<void()> openAbout) {
  auto* enter = new EnterPressesButton(&window);
  for (QPushButton* button : window.findChildren<QPushButton*>()) button->installEventFilter(enter);

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, &window, [openAbout = std::move(openAbout)] {
    if (MainWindowKey(WindowKey::Help, FocusedControl::Other) == KeyVerdict::OpenAbout) openAbout();
  });
}

}  // namespace quillmark
