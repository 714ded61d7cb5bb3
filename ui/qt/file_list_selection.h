#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rename_table.h"
#include "platform/name_list.h"

#include <QObject>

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

  const std::vector<bool>& rows() const { return rows_; }

 private:
  void Mark(const QItemSelection& ranges, bool selected);

  std::vector<bool> rows_;
};

// What the engine sees of the file list at the moment a command starts: the entries and which of
// them are selected. The selection is read once, range by range, when this is built; the view is
// not asked about single rows afterwards. Build it right before the command and drop it after.
class FileListSelection final : public FileList {
 public:
  // `view` must show a FileListModel; the selection is read from its SelectedRows when it has one.
  explicit FileListSelection(const QAbstractItemView& view);

  int count() const override;
  bool isSelected(int index) const override;
  std::u16string text(int index) const override;

 private:
  std::shared_ptr<const NameList> names_;
  std::vector<bool> selected_;
};

}  // namespace quillmark
