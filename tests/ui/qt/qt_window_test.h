#pragma once

// The base of the Qt window tests. QtWindowTest builds the real main window on the scripted
// platform and a fresh temporary folder, gives the helpers each window test needs (a control by its
// objectName, a click, typing, a key, waiting until the window is idle, a list's rows) and checks in
// cleanup() that no window was left open. PaintCounter counts the paints of a widget for the tests
// that look at painting. The free helpers work on any window, such as the About window.

#include <QAbstractItemView>
#include <QApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_operations.h"
#include "platform/folder_listing.h"
#include "tests/fake/fake_platform.h"
#include "ui/qt/rename.h"

namespace quillmark::testing {

// The control `name` of `window`; a missing one, or one of another kind, ends the test program.
template <typename Control = QWidget>
Control* Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1String(name));
  if (control == nullptr) qFatal("no control %s of the expected kind", name);
  return control;
}

inline QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Creates each file (empty except for its own name, so copies can be told apart) in `folder`.
void MakeFiles(const QString& folder, const QStringList& names);
// The files on disk, sorted by code point.
QStringList FilesOnDisk(const QString& folder);
QString ContentOf(const QString& path);

// What a list shows, top to bottom.
QStringList Rows(QAbstractItemView* list);
// What a list shows selected, top to bottom, asked the standard way: row by row of the view's
// selection model, which must hold the same rows as its list of selected indexes (what painting, a
// screen reader and test tools read).
QStringList SelectedRows(QAbstractItemView* list);
// Clicks the row that shows `name`, as the user would. The list must be on screen.
void ClickRow(QAbstractItemView* list, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Shows the window and waits until it is the active one, so that focus moves deliver their events.
bool ShowActive(QWidget& window);
// Runs what has been posted, the deletion of closed windows included.
void FlushEvents();
// The program's top-level windows that are shown.
QWidgetList ShownWindows();

// Counts the paint events a widget gets; only while `counting` holds, when it is given.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget, std::function<bool()> counting = {});
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;

  int paints() const { return paints_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> counting_;
  int paints_ = 0;
};

class QtWindowTest : public QObject {
  Q_OBJECT

 public:
  struct WindowOptions {
    QString start = {};                           // the folder it opens; the fixture's folder when empty
    FolderLister lister = {};                     // how it reads folders; the real listing when empty
    ListingPatience patience = kListingPatience;  // with `lister` only
    FileOperations* files = nullptr;              // the file operations; the real ones when null
  };

 protected:
  // A new main window (in place of any open one) on the test's scripted platform, built but not
  // shown.
  Rename& OpenWindow(const WindowOptions& options);
  // The open main window; one on the fixture's folder when none is open.
  Rename& window();
  // The same, shown and active.
  Rename& ShownWindow();
  FakePlatform& platform() { return *platform_; }
  // The test's own temporary folder, empty at the start of each test.
  QString folder() const;
  QString PathIn(const QString& relative) const;

  // A control of the main window by its objectName, or of another window.
  template <typename Control = QWidget>
  Control* Find(const char* name) {
    return testing::Find<Control>(window(), name);
  }
  template <typename Control = QWidget>
  static Control* Find(QWidget& window, const char* name) {
    return testing::Find<Control>(window, name);
  }
  // A click of the left button in the middle of the control.
  void Click(const char* name);
  // Clicks into the text box, as a user does before typing, then types `text`.
  void Type(const char* name, const QString& text);
  // Gives the control the focus and presses `key` there.
  void Key(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Waits until the window reads no folder, then runs what has been posted.
  void WaitForIdle();
  // A list of the main window by its objectName, or any list.
  QStringList Rows(const char* list);
  static QStringList Rows(QAbstractItemView* list) { return testing::Rows(list); }
  QStringList SelectedRows(const char* list);
  static QStringList SelectedRows(QAbstractItemView* list) { return testing::SelectedRows(list); }
  void ClickRow(const char* list, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  static void ClickRow(QAbstractItemView* list, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    testing::ClickRow(list, name, modifiers);
  }
  // Closes the main window and lets go of it and of the platform, as cleanup() does first.
  void CloseWindow();

 protected slots:
  void init();
  void cleanup();

 private:
  mutable std::optional<QTemporaryDir> folder_;  // made when first asked for
  std::optional<FakePlatform> platform_;
  std::optional<Rename> window_;
};

}  // namespace quillmark::testing
