#include "ui/qt/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <string>
#include <utility>

namespace quillmark {

namespace {

std::string NameOf(const QObject* control) {
  return control == nullptr ? std::string() : control->objectName().toStdString();
}

// Watches the window's push buttons for Enter.
class EnterOnButton : public QObject {
 public:
  EnterOnButton(QObject* parent, EventReport report) : QObject(parent), report_(std::move(report)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || qobject_cast<QPushButton*>(watched) == nullptr) return false;
    if (!key->isAutoRepeat()) report_(NameOf(watched), {EventKind::Enter});
    return true;
  }

 private:
  EventReport report_;
};

}  // namespace

void ReportWindowKeys(QWidget& window, EventReport report) {
  auto* enter = new EnterOnButton(&window, report);
  for (QPushButton* button : window.findChildren<QPushButton*>()) button->installEventFilter(enter);

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, &window,
                   [report = std::move(report)] { report(NameOf(QApplication::focusWidget()), {EventKind::Help}); });
}

}  // namespace quillmark
