/*
 * Carries out the window model's reads and writes on the Qt widgets of one window, finding each
 * control by its objectName among the window's descendants. The progress window is built as a
 * child of the main window, so its controls are found the same way. A missing control, or one of
 * an unexpected class, is passed over: reads give an empty, false or -1 answer, and writes do
 * nothing. WaitModal runs a nested event loop, with an InputBlocker on the application, until its
 * finished test holds. WakeWait posts a Wake to the window's thread, which ends the innermost wait
 * or, outside any wait, runs the ticker's function once. ReportEvents ties each control's signal
 * to an EventReport.
 */
#include "ui/qt/qt_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "ui/qt/about_quillmark.h"
#include "ui/qt/clickable_label.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/list_note.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/window_builder.h"

namespace quillmark {

namespace {

// Control names are taken as Latin-1 bytes, the same way BuildWindow sets objectName, so a lookup
// matches the name a control was built with.
QString Name(std::string_view control) {
  return QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size()));
}

// Activation of the window and the closing of a popup get causes of their own; every other reason,
// Tab and mouse clicks included, counts as a move of the focus.
FocusCause CauseOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
      return FocusCause::WindowActivated;
    case Qt::PopupFocusReason:
      return FocusCause::PopupClosed;
    default:
      return FocusCause::Moved;
  }
}

// Hears the focus coming into the text boxes, which Qt reports as an event rather than a signal.
class FocusReporter : public QObject {
 public:
  FocusReporter(QObject* parent, EventReport report) : QObject(parent), report_(std::move(report)) {}

  // The local byte array keeps the name alive while the report runs, since the string_view points
  // into it. The event is then passed on unchanged, so the box still takes the focus.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const QByteArray name = watched->objectName().toLatin1();
      report_(std::string_view(name.constData(), static_cast<std::size_t>(name.size())),
              {EventKind::Focus, CauseOf(static_cast<QFocusEvent*>(event)->reason())});
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  EventReport report_;
};

// Holds back the user's input from every window of the program but one (the progress window, when
// it is open), for as long as it is installed: dropped, not kept for later, as a window behind a
// message box drops it. Painting, moving windows and close requests pass.
class InputBlocker : public QObject {
 public:
  // Installed on the application object, it sees every event of every object before its receiver
  // does; removing it in the destructor ends the blocking when the blocker leaves scope.
  explicit InputBlocker(const QPointer<QWidget>& allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  // Returning true drops the event. Only input kinds are listed, so paint, move and close events
  // fall to the default and pass.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return !Allowed(watched);
      default:
        return false;
    }
  }

 private:
  // With no progress window, or a hidden one, nothing is allowed. A widget counts by its top-level
  // window, so a click on a button inside the progress window passes; a QWindow counts only when
  // it is that window's native handle.
  bool Allowed(QObject* watched) const {
    const QWidget* allowed = allowed_.data();
    if (allowed == nullptr || !allowed->isVisible()) return false;
    if (const auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == allowed;
    if (const auto* window = qobject_cast<QWindow*>(watched)) return window == allowed->windowHandle();
    return false;
  }

  // A reference to the owner's QPointer, not a copy, so a progress window built or destroyed
  // during the wait is seen at once; the blocker must not outlive that pointer.
  const QPointer<QWidget>& allowed_;
};

}  // namespace

// One level of WaitModal: the loop it runs and its finished test, held by reference because the
// Wait lives in WaitModal's frame.
struct QtControls::Wait {
  explicit Wait(const std::function<bool()>& isFinished) : finished(isFinished) {}
  QEventLoop loop;
  const std::function<bool()>& finished;
};

// The timer's timeout runs Tick with waker_ as context, so the connection ends when waker_ is
// destroyed.
QtControls::QtControls(QWidget& window)
    : window_(window), waker_(std::make_unique<QObject>()), ticker_(std::make_unique<QTimer>()) {
  QObject::connect(ticker_.get(), &QTimer::timeout, waker_.get(), [this] { Tick(); });
}

// Only an override this object pushed is popped, keeping Qt's override cursor stack balanced.
QtControls::~QtControls() {
  if (cursorShown_) QGuiApplication::restoreOverrideCursor();
}

template <typename Control>
Control* QtControls::Find(std::string_view control) const {
  return window_.findChild<Control*>(Name(control));
}

// Line edits, multi-line boxes, buttons and labels give their text; any other widget, or a name
// not found, gives an empty string.
std::u16string QtControls::Text(std::string_view control) const {
  QWidget* widget = Find(control);
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text().toStdU16String();
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return box->toPlainText().toStdU16String();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdU16String();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdU16String();
  return {};
}

// Takes the same classes as Text; a control of any other class, or one not found, is left alone.
void QtControls::SetText(std::string_view control, std::u16string_view text) {
  const QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QWidget* widget = Find(control);
  if (auto* box = qobject_cast<QLineEdit*>(widget))
    box->setText(shown);
  else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
    box->setPlainText(shown);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(shown);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(shown);
}

// A missing control, or one that is not a button, reads as unchecked.
bool QtControls::Checked(std::string_view control) const {
  const auto* button = Find<QAbstractButton>(control);
  return button != nullptr && button->isChecked();
}

void QtControls::SetChecked(std::string_view control, bool checked) {
  if (auto* button = Find<QAbstractButton>(control)) button->setChecked(checked);
}

void QtControls::SetEnabled(std::string_view control, bool enabled) {
  if (QWidget* widget = Find(control)) widget->setEnabled(enabled);
}

void QtControls::SetFocus(std::string_view control) {
  if (QWidget* widget = Find(control)) widget->setFocus(Qt::OtherFocusReason);
}

void QtControls::Press(std::string_view control) {
  // Pressed as the space bar presses it: shown down for a moment, then clicked.
  if (auto* button = Find<QAbstractButton>(control)) button->animateClick();
}

// The drive list gets a copy of the rows and the directory list takes them over; any other control
// ignores them.
void QtControls::SetRows(std::string_view control, std::vector<ListRow> rows, int current) {
  QWidget* widget = Find(control);
  if (auto* drives = qobject_cast<DriveList*>(widget))
    drives->setRows(rows, current);
  else if (auto* folders = qobject_cast<DirList*>(widget))
    folders->setRows(std::move(rows), current);
}

// The drive list answers with its own index, and any other item view with its current row, or -1
// when it has none. Anything else gives -1.
int QtControls::CurrentRow(std::string_view control) const {
  QWidget* widget = Find(control);
  if (auto* drives = qobject_cast<DriveList*>(widget)) return drives->currentIndex();
  if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
  }
  return -1;
}

// Nothing happens when the control is not an item view or has no model yet.
void QtControls::SetCurrentRow(std::string_view control, int row) {
  auto* list = Find<QAbstractItemView>(control);
  if (list == nullptr || list->model() == nullptr) return;
  // Each list's own selection rule applies: the directory list chooses the row, the file list's
  // selection stays as it is.
  const QModelIndex index = list->model()->index(row, 0);
  list->setCurrentIndex(index);
  list->scrollTo(index);
}

// Only a file list view whose model is a FileListModel takes the names; the shared list is handed
// on to the model.
void QtControls::SetNames(std::string_view control, std::shared_ptr<const NameList> names) {
  auto* list = Find<FileListView>(control);
  if (list == nullptr) return;
  if (auto* model = qobject_cast<FileListModel*>(list->model())) model->setFiles(std::move(names));
}

RowSet QtControls::SelectedRows(std::string_view control) const {
  auto* list = Find<FileListView>(control);
  return list == nullptr ? RowSet() : list->selectedRows();
}

void QtControls::SetSelectedRows(std::string_view control, const RowSet& rows) {
  if (auto* list = Find<FileListView>(control)) list->setSelectedRows(rows);
}

// Stoppable work shows the busy cursor and other work the wait cursor. Once set, the override is
// changed in place rather than pushed again, so one restore undoes it, and std::exchange makes
// Busy::No restore at most once. A busy call made before the window is visible sets nothing; a
// later call, once the window is shown, does.
void QtControls::SetBusy(Busy busy) {
  if (busy == Busy::No) {
    if (std::exchange(cursorShown_, false)) QGuiApplication::restoreOverrideCursor();
    return;
  }
  const Qt::CursorShape shape = busy == Busy::Stoppable ? Qt::BusyCursor : Qt::WaitCursor;
  if (cursorShown_) {
    QGuiApplication::changeOverrideCursor(shape);
  } else if (window_.isVisible()) {
    // Before the window is shown there is nothing to point at.
    QGuiApplication::setOverrideCursor(shape);
    cursorShown_ = true;
  }
}

void QtControls::OpenAboutWindow() { ShowAboutQuillmark(); }

// Showing and activating happen only while the window is hidden; a visible window is not raised
// again.
void QtControls::ShowMainWindow() {
  if (window_.isVisible()) return;
  window_.show();
  window_.activateWindow();
}

// A loop of its own, as a modal message box runs one: the windows are painted and moved, and
// what the user types or clicks is dropped, except on the progress window.
void QtControls::WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                           std::chrono::milliseconds interval) {
  // One tick comes first: when it already finishes the work, no loop runs and no input is held
  // back.
  tick();
  if (finished()) return;
  Wait wait(finished);
  // Waits may nest. The outer wait is restored when this loop ends, so Wake always reaches the
  // innermost one.
  Wait* const outer = std::exchange(wait_, &wait);
  // Holds back input for exactly the lifetime of the loop, letting the progress window through.
  const InputBlocker blocker(progress_);
  QTimer ticker;
  // The timer's context is the loop, and both end with this frame.
  QObject::connect(&ticker, &QTimer::timeout, &wait.loop, [&] {
    tick();
    if (finished()) wait.loop.quit();
  });
  ticker.start(interval);
  // A wake posted before the loop began is handled in it.
  wait.loop.exec();
  wait_ = outer;
}

// Queued to waker_, which lives on the window's thread, so Wake runs there from the event loop
// rather than on the caller's thread.
void QtControls::WakeWait() {
  QMetaObject::invokeMethod(
      waker_.get(), [this] { Wake(); }, Qt::QueuedConnection);
}

// Outside any wait, a wake runs the ticker's function once; inside one, it ends the loop only when
// the wait's own test says the work is done.
void QtControls::Wake() {
  if (wait_ == nullptr) {
    Tick();
    return;
  }
  if (wait_->finished()) wait_->loop.quit();
}

// An empty function stops the timer; a non-empty one restarts it at the new interval.
void QtControls::SetTicker(std::function<void()> tick, std::chrono::milliseconds interval) {
  tick_ = std::move(tick);
  if (tick_)
    ticker_->start(interval);
  else
    ticker_->stop();
}

void QtControls::Tick() {
  // A copy: the tick may stop or replace the ticker while it runs.
  if (const std::function<void()> tick = tick_) tick();
}

// Built on first use as a child of the main window, so Find reaches its controls, and given the
// event report of that moment. The QPointer lets a destroyed window be rebuilt, and the window is
// placed again each time it is shown.
void QtControls::OpenProgressWindow() {
  if (progress_.isNull()) progress_ = new ProgressWindow(window_, report_);
  if (progress_->isVisible()) return;
  PlaceWindow(*progress_, ProgressLayout(), &window_);
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
}

// Hidden rather than destroyed, so it can be shown again; the main window is activated so the
// focus returns to it.
void QtControls::CloseProgressWindow() {
  if (progress_.isNull() || !progress_->isVisible()) return;
  progress_->hide();
  window_.activateWindow();
}

// The range is set before the value because QProgressBar ignores a value outside its range: with
// an old range of 0 to 100, setting value 150 of 200 first would keep the old value.
void QtControls::SetValue(std::string_view control, int value, int maximum) {
  if (auto* bar = Find<QProgressBar>(control)) {
    bar->setRange(0, maximum);
    bar->setValue(value);
  }
}

// Qualified so that the free function is called, not this member, which would otherwise hide it.
void QtControls::SetListNote(std::string_view control, std::u16string_view note) {
  if (auto* list = Find<QAbstractItemView>(control))
    quillmark::SetListNote(*list, QString::fromUtf16(note.data(), static_cast<qsizetype>(note.size())));
}

// One FocusReporter, a child of the window, serves every text box. Each lambda keeps a view of its
// control's name, so the layout's names must outlive the connections; each connection uses the
// widget as context and ends with it.
QObject* ReportEvents(QWidget& window, const WindowLayout& layout, EventReport report) {
  auto* focus = new FocusReporter(&window, report);
  for (const ControlLayout& control : layout.controls) {
    QWidget* widget = window.findChild<QWidget*>(Name(control.name));
    if (widget == nullptr) continue;
    const std::string_view name = control.name;
    // Builds, for each event kind, the slot that reports that kind for this control.
    const auto send = [report, name](EventKind kind) { return [report, name, kind] { report(name, {kind}); }; };
    // The static_casts assume that the widget built for each kind is of the class that kind makes.
    switch (control.kind) {
      case ControlKind::DriveList:
        QObject::connect(static_cast<DriveList*>(widget), &DriveList::driveChosen, widget, send(EventKind::Change));
        break;
      case ControlKind::DirectoryList: {
        auto* list = static_cast<DirList*>(widget);
        QObject::connect(list, &QAbstractItemView::doubleClicked, list, send(EventKind::DoubleClick));
        break;
      }
      case ControlKind::PushButton:
      case ControlKind::CheckBox:
      case ControlKind::OptionButton:
        QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, widget,
                         send(EventKind::Click));
        break;
      case ControlKind::ClickableLabel:
        QObject::connect(static_cast<ClickableLabel*>(widget), &ClickableLabel::clicked, widget,
                         send(EventKind::Click));
        break;
      case ControlKind::TextBox:
        QObject::connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, widget, send(EventKind::Change));
        widget->installEventFilter(focus);
        break;
      // These kinds connect no signal here.
      case ControlKind::FileList:
      case ControlKind::Frame:
      case ControlKind::MultiLineTextBox:
      case ControlKind::Label:
      case ControlKind::Picture:
      case ControlKind::ProgressBar:
        break;
    }
  }
  return focus;
}

}  // namespace quillmark
