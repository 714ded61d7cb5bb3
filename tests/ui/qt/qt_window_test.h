#pragma once

// Helpers shared by the main window's tests: finding controls, making small folders of files,
// reading what the file list shows and clicking its rows.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <string>

#include "ui/qt/file_list_view.h"

namespace quillmark::testing {

template <typename Control = QWidget>
Control* Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1String(name));
  if (control == nullptr) qFatal("no control %s of the expected kind", name);
  return control;
}

inline QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Creates each file (empty except for its own name, so copies can be told apart) in `folder`.
inline void MakeFiles(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(file.fileName()));
    file.write(name.toUtf8());
  }
}

// The files on disk, sorted by code point.
inline QStringList FilesOnDisk(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

inline QString ContentOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

// What the file list shows, top to bottom.
inline QStringList Rows(QAbstractItemView* list) {
  QStringList rows;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    rows << list->model()->index(row, 0).data().toString();
  }
  return rows;
}

// What the file list shows selected, top to bottom, asked the standard way: row by row of the
// view's selection model, which must hold the same rows as its list of selected indexes (what
// painting, a screen reader and test tools read).
inline QStringList SelectedRows(QAbstractItemView* list) {
  QStringList rows;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    if (list->selectionModel()->isSelected(list->model()->index(row, 0)))
      rows << list->model()->index(row, 0).data().toString();
  }
  QModelIndexList indexes = list->selectionModel()->selectedIndexes();
  std::sort(indexes.begin(), indexes.end());
  QStringList listed;
  for (const QModelIndex& index : indexes) listed << index.data().toString();
  if (listed != rows) qFatal("the selection model's indexes differ from its rows");
  return rows;
}

// Clicks the row that shows `name`, as the user would. The list must be on screen.
inline void ClickRow(QAbstractItemView* list, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QModelIndexList found =
      list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
  if (found.isEmpty()) qFatal("no row %s", qPrintable(name));
  list->scrollTo(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.first()).center());
}

// Shows the window and waits until it is the active one, so that focus moves deliver their events.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

}  // namespace quillmark::testing
