#include "ui/qt/accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QRadioButton>

#include "ui/qt/about_quillmark.h"
#include "ui/qt/clickable_label.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/rename.h"

namespace quillmark {

namespace {

// The accessible name, or else the caption the user sees, without its padding blanks.
QString NameOr(const QWidget& control, const QString& caption) {
  const QString given = control.accessibleName();
  return given.isEmpty() ? caption.trimmed() : given;
}

class AccessibleDriveList : public QAccessibleWidget {
 public:
  explicit AccessibleDriveList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return NameOr(*list(), list()->currentText());
    if (kind == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = list()->view()->isVisible();
    return state;
  }

  // The entries, as the drop-down shows them.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) {
      QAccessibleWidget::doAction(action);
    } else if (list()->view()->isVisible()) {
      list()->hidePopup();
    } else {
      list()->showPopup();
    }
  }

 private:
  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

class AccessibleOptionButton : public QAccessibleWidget {
 public:
  explicit AccessibleOptionButton(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return NameOr(*option(), option()->text());
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = option()->isChecked();
    return state;
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      option()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

class AccessibleClickableLabel : public QAccessibleWidget {
 public:
  explicit AccessibleClickableLabel(ClickableLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return NameOr(*label(), label()->text());
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      label()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

// A window of the program, named by its title as Qt's widget gives it. Qt calls a plain widget a
// client area (a "filler" to the desktop's bus) and a dialog a dialog; a screen reader announces
// neither when it appears: a frame is announced when it becomes the active window, an alert as
// soon as it shows, which is what the progress window needs, shown over the main window while the
// focus may stay where it was.
class AccessibleWindow : public QAccessibleWidget {
 public:
  AccessibleWindow(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}
};

// Asked with each class name of the object in turn, most derived first.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(DriveList::staticMetaObject.className())) {
    if (auto* list = qobject_cast<DriveList*>(object)) return new AccessibleDriveList(list);
  } else if (className == QLatin1String(QRadioButton::staticMetaObject.className())) {
    if (auto* option = qobject_cast<QRadioButton*>(object)) return new AccessibleOptionButton(option);
  } else if (className == QLatin1String(ClickableLabel::staticMetaObject.className())) {
    if (auto* label = qobject_cast<ClickableLabel*>(object)) return new AccessibleClickableLabel(label);
  } else if (className == QLatin1String(Rename::staticMetaObject.className()) ||
             className == QLatin1String(AboutQuillmark::staticMetaObject.className())) {
    if (auto* window = qobject_cast<QWidget*>(object)) return new AccessibleWindow(window, QAccessible::Window);
  } else if (className == QLatin1String(ProgressWindow::staticMetaObject.className())) {
    if (auto* window = qobject_cast<QWidget*>(object)) return new AccessibleWindow(window, QAccessible::AlertMessage);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace quillmark
