#pragma once

#include <QListView>
#include <QMetaObject>
#include <vector>

#include "ui/model/row_set.h"

namespace quillmark {

// The file list's view: several entries selectable at once, each switched on or off by itself.
// Only a click on an entry, or the space bar on the current one, changes the selection: typing a
// letter or an arrow key moves the current entry and leaves the selection alone, so no command
// works on a file the user never chose. It shows entries; it does not read them.
//
// The view keeps the selection itself, a bit a row. Qt's selection model keeps a range for every
// run of selected rows, each range tied to the model by two persistent indexes: with tens of
// thousands of files chosen one by one, a click and a repaint search them all, and a new reading
// of the folder drops them one at a time (milliseconds before the new list can show). Qt's model
// stays empty, except that it follows ours while an assistive technology listens, as that is where
// a screen reader learns what is selected.
class FileListView : public QListView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // A new model, a new reading or any change of the rows drops the selection.
  void setModel(QAbstractItemModel* model) override;

  const RowSet& selectedRows() const { return selected_; }
  // Selects exactly `rows`; a set made for another number of rows than the list has selects none.
  void setSelectedRows(RowSet rows);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Toggle(const QModelIndex& index);
  void SelectNone();

  RowSet selected_;
  std::vector<QMetaObject::Connection> modelWatch_;
};

}  // namespace quillmark
