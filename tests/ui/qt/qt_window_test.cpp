/*
 * Implements the helpers for the Qt window tests: making and reading files in a folder, reading a
 * list view's rows and selection, clicking rows, showing windows and running posted events. It
 * also holds a paint-counting event filter and the QtWindowTest fixture. The fixture keeps three
 * optionals: a temporary folder made on first use, a FakePlatform made fresh in init(), and a
 * Rename window built on demand over that platform. Teardown resets the window before the platform
 * it was built on. cleanup() then closes any About window, deletes what was closed, drops the
 * folder and waits until no top-level window is visible.
 */
#include "tests/ui/qt/qt_window_test.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <algorithm>
#include <utility>

#include "ui/qt/about_quillmark.h"

namespace quillmark::testing {

void MakeFiles(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    QFile file(QDir(folder).filePath(name));
    // qFatal ends the whole test program, not only the current test.
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(file.fileName()));
    // Each file holds its own name as UTF-8, so ContentOf on a copy shows which file it was copied
    // from.
    file.write(name.toUtf8());
  }
}

QStringList FilesOnDisk(const QString& folder) {
  // Hidden is included so dot-files count as well; NoDotAndDotDot leaves out the two directory
  // entries.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString ContentOf(const QString& path) {
  QFile file(path);
  // A missing file gives a marker text rather than an error, so a comparison prints it as a plain
  // mismatch.
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

QStringList Rows(QAbstractItemView* list) {
  QStringList rows;
  for (int row = 0; row < list->model()->rowCount(); ++row) rows << list->model()->index(row, 0).data().toString();
  return rows;
}

QStringList SelectedRows(QAbstractItemView* list) {
  QStringList rows;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    // Reads the selection row by row first, then again from selectedIndexes(), whose order is not
    // fixed and so is sorted below.
    if (list->selectionModel()->isSelected(list->model()->index(row, 0)))
      rows << list->model()->index(row, 0).data().toString();
  }
  QModelIndexList indexes = list->selectionModel()->selectedIndexes();
  std::sort(indexes.begin(), indexes.end());
  QStringList listed;
  for (const QModelIndex& index : indexes) listed << index.data().toString();
  // Any disagreement between the two readings aborts the program rather than returning either
  // list.
  if (listed != rows) qFatal("the selection model's indexes differ from its rows");
  return rows;
}

void ClickRow(QAbstractItemView* list, const QString& name, Qt::KeyboardModifiers modifiers) {
  // Searches from row 0 for at most one exact display-text match, so with duplicate names only the
  // first row is clicked.
  const QModelIndexList found =
      list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
  if (found.isEmpty()) qFatal("no row %s", qPrintable(name));
  // Scrolled into view first so that visualRect lies inside the viewport, where an item view takes
  // its mouse events.
  list->scrollTo(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.first()).center());
}

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  // False when the window does not become active within QTest's default wait.
  return QTest::qWaitForWindowActive(&window);
}

void FlushEvents() {
  QCoreApplication::processEvents();
  // processEvents alone does not run deferred deletions, so objects queued with deleteLater are
  // deleted here explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidgetList ShownWindows() {
  QWidgetList shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown << window;
  }
  return shown;
}

PaintCounter::PaintCounter(QWidget& widget, std::function<bool()> counting) : counting_(std::move(counting)) {
  widget.installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
  // With no predicate, every paint counts. The base filter's result is returned, so the paint
  // still reaches the widget.
  if (event->type() == QEvent::Paint && (!counting_ || counting_())) ++paints_;
  return QObject::eventFilter(watched, event);
}

Rename& QtWindowTest::OpenWindow(const WindowOptions& options) {
  // The old window is destroyed before the new one is built, so at most one main window exists.
  window_.reset();
  const QString start = options.start.isEmpty() ? folder() : options.start;
  FileOperations& files = options.files != nullptr ? *options.files : SafeFileOperations();
  // patience reaches the window only together with a lister; otherwise the window is built without
  // either.
  if (options.lister)
    window_.emplace(*platform_, start, options.lister, options.patience, files);
  else
    window_.emplace(*platform_, start, files);
  return *window_;
}

Rename& QtWindowTest::window() {
  if (!window_) OpenWindow({});
  return *window_;
}

Rename& QtWindowTest::ShownWindow() {
  Rename& shown = window();
  if (!ShowActive(shown)) qFatal("the main window did not become active");
  return shown;
}

QString QtWindowTest::folder() const {
  // mutable lets the const folder() create the folder on first call; QTemporaryDir removes the
  // folder from disk when the optional is reset.
  if (!folder_) {
    folder_.emplace();
    if (!folder_->isValid()) qFatal("no temporary folder");
  }
  return folder_->path();
}

QString QtWindowTest::PathIn(const QString& relative) const { return QDir(folder()).filePath(relative); }

void QtWindowTest::Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }

void QtWindowTest::Type(const char* name, const QString& text) {
  QWidget* box = Find(name);
  // The click moves the focus into the box, so the typed keys land where a user's would.
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClicks(box, text);
}

void QtWindowTest::Key(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* control = Find(name);
  control->setFocus();
  QTest::keyClick(control, key, modifiers);
}

void QtWindowTest::WaitForIdle() {
  // Polls for up to 20 seconds while processing events; on timeout the macro fails the test and
  // returns from here, skipping the flush.
  if (window_) QTRY_VERIFY_WITH_TIMEOUT(!window_->controller().opening(), 20000);
  FlushEvents();
}

QStringList QtWindowTest::Rows(const char* list) { return testing::Rows(Find<QAbstractItemView>(list)); }

QStringList QtWindowTest::SelectedRows(const char* list) {
  return testing::SelectedRows(Find<QAbstractItemView>(list));
}

void QtWindowTest::ClickRow(const char* list, const QString& name, Qt::KeyboardModifiers modifiers) {
  testing::ClickRow(Find<QAbstractItemView>(list), name, modifiers);
}

void QtWindowTest::CloseWindow() {
  // Window first, since it was built on the platform the next line destroys.
  window_.reset();
  platform_.reset();
}

void QtWindowTest::init() {
  folder_.reset();
  // The folder is dropped so that the next folder() call makes an empty one; each test also gets a
  // new FakePlatform.
  platform_.emplace();
}

void QtWindowTest::cleanup() {
  CloseWindow();
  // The About window outlives the main window, as it should; a test closes it at its end.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<AboutQuillmark*>(window) != nullptr) window->close();
  }
  // Runs the deletions of the windows just closed before the visibility check.
  FlushEvents();
  folder_.reset();
  // Every test ends with no window of its own left open.
  QTRY_VERIFY(ShownWindows().isEmpty());
}

}  // namespace quillmark::testing
