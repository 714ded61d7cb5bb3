#pragma once

#include <QObject>

#include "ui/model/file_list_snapshot.h"
#include "ui/model/row_set.h"

class QAbstractItemView;
class QItemSelection;

namespace quillmark {

// Follows which rows of a file list are selected, as the selection changes. Qt keeps a selection as
// ranges, one per run of selected rows, and reading fifty thousand of them back cost more than the
// rest of a command; a click changes one row here, and a command reads the rows at once. It is a
// child of the view it follows, which must show a FileListModel; it selects nothing itself.
class SelectedRows : public QObject {
  Q_OBJECT

 public:
  explicit SelectedRows(QAbstractItemView& view);

  const RowSet& rows() const { return rows_; }

 private:
  void Mark(const QItemSelection& ranges, bool selected);

  RowSet rows_;
};

// What the engine sees of the file list at the moment a command starts. The view must show a
// FileListModel; the selection is read from its SelectedRows when it has one, else once, range by
// range, from the view.
FileListSnapshot SnapshotOf(const QAbstractItemView& view);

}  // namespace quillmark
