#include "ui/qt/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <string>
#include <utility>

namespace quillmark {

namespace {

std::string NameOf(const QObject* control) {
  return control == nullptr ? std::string() : control->objectName().toStdString();
}

bool IsList(ControlKind kind) { return kind == ControlKind::DirectoryList || kind == ControlKind::FileList; }

// Turns the key presses on the window's controls into events for the window model.
class KeyReporter : public QObject {
 public:
  KeyReporter(QObject* parent, const WindowLayout& layout, EventReport report)
      : QObject(parent), layout_(layout), report_(std::move(report)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const KeyPress press = key->isAutoRepeat() ? KeyPress::Repeat : KeyPress::First;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // A key that a control leaves goes on to the frame that holds it and then to the window, where
    // this filter sees it again: each key is reported once. Esc is the window's, wherever the focus
    // is: reported when it reaches the window (no control takes it). Every other key is reported for
    // the control that had the focus, which frames, labels and pictures never have.
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
      if (watched != parent()) return false;
      return report_(layout_.name, {.kind = EventKind::Escape, .press = press});
    }
    const ControlLayout* control = FindControl(layout_, NameOf(watched));
    if (control == nullptr || !TakesFocus(control->kind)) return false;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
      const bool answered = report_(control->name, {.kind = EventKind::Enter, .press = press});
      // A push button never answers Enter by itself.
      return answered || control->kind == ControlKind::PushButton;
    }
    if (!IsList(control->kind)) return false;
    if (key->matches(QKeySequence::SelectAll)) return report_(control->name, {.kind = EventKind::SelectAll});
    const QString text = key->text();
    if (text.size() == 1 && text[0] > QLatin1Char(' ') && text[0].isPrint() &&
        (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
      return report_(control->name, {.kind = EventKind::Letter, .letter = text[0].unicode()});
    return false;
  }

 private:
  const WindowLayout& layout_;
  EventReport report_;
};

}  // namespace

void ReportWindowKeys(QWidget& window, const WindowLayout& layout, EventReport report) {
  auto* keys = new KeyReporter(&window, layout, report);
  window.installEventFilter(keys);
  for (const ControlLayout& control : layout.controls) {
    if (QWidget* widget = window.findChild<QWidget*>(
            QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()))))
      widget->installEventFilter(keys);
  }

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, &window,
                   [report = std::move(report)] { report(NameOf(QApplication::focusWidget()), {EventKind::Help}); });
}

}  // namespace quillmark
