#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <string>
#include <vector>

#include "ui/model/window_controls.h"
#include "ui/qt/keyed_list_view.h"

namespace quillmark {

// The rows of the directory list as the window model gives them: each with its label, its whole
// path as a tip, its indent and its folder picture.
class DirListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kPathRole = Qt::UserRole;
  static constexpr int kIndentRole = Qt::UserRole + 1;

  explicit DirListModel(QObject* parent = nullptr);

  void setRows(std::vector<ListRow> rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ListRow> rows_;
  QIcon openIcon_;
  QIcon closedIcon_;
};

// The directory list: shows the rows the window model gives it; a double-click or Enter on an entry
// is reported with the window's other events, and which folder that opens is the window model's
// business. It never changes the process's current directory.
class DirList : public KeyedListView {
  Q_OBJECT

 public:
  explicit DirList(QWidget* parent = nullptr);

  // Shows `rows`, with the one at `current` highlighted.
  void setRows(std::vector<ListRow> rows, int current);

  // The folder it shows as current, as its entry's tip gives it (the platform's notation).
  const QString& path() const { return path_; }

 signals:
  // The folder shown as current is now `path`.
  void pathChanged(const QString& path);

 private:
  DirListModel* model_;
  QString path_;
};

}  // namespace quillmark
