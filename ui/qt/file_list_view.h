#pragma once

#include <QListView>

#include "ui/model/row_set.h"

namespace quillmark {

// The file list's view: several entries selectable at once, each switched on or off by itself.
// Only a click on an entry, or the space bar on the current one, changes the selection: typing a
// letter or an arrow key moves the current entry and leaves the selection alone, so no command
// works on a file the user never chose. It shows entries; it does not read them.
//
// The selection is Qt's own selection model, so painting, a screen reader and anything that asks
// the view the standard way see the same rows; a new reading of the folder (a model reset) drops it.
class FileListView : public QListView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // The selected rows, read from the selection model at once.
  RowSet selectedRows() const;
  // Selects exactly `rows`; a set made for another number of rows than the list has selects none.
  void setSelectedRows(const RowSet& rows);

 signals:
  // A click or the space bar switched an entry on or off.
  void selectionToggled();

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Toggle(const QModelIndex& index);
};

}  // namespace quillmark
