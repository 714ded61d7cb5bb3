#include "ui/qt/file_list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "ui/qt/file_list_model.h"

namespace quillmark {

namespace {

void MarkRanges(RowSet& rows, const QItemSelection& ranges, bool selected) {
  for (const QItemSelectionRange& range : ranges) {
    if (range.bottom() < 0) continue;
    rows.Mark(static_cast<std::size_t>(std::max(range.top(), 0)), static_cast<std::size_t>(range.bottom()), selected);
  }
}

}  // namespace

SelectedRows::SelectedRows(QAbstractItemView& view) : QObject(&view) {
  QAbstractItemModel* model = view.model();
  rows_ = RowSet(static_cast<std::size_t>(model->rowCount()));
  // A new reading of the folder drops the selection with the old rows.
  connect(model, &QAbstractItemModel::modelReset, this,
          [this, model] { rows_ = RowSet(static_cast<std::size_t>(model->rowCount())); });
  connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            Mark(deselected, false);
            Mark(selected, true);
          });
}

void SelectedRows::Mark(const QItemSelection& ranges, bool selected) { MarkRanges(rows_, ranges, selected); }

FileListSnapshot SnapshotOf(const QAbstractItemView& view) {
  const auto* model = qobject_cast<const FileListModel*>(view.model());
  if (model == nullptr) return FileListSnapshot(nullptr, RowSet());
  std::shared_ptr<const NameList> names = model->sharedNames();
  if (const auto* rows = view.findChild<const SelectedRows*>(QString(), Qt::FindDirectChildrenOnly);
      rows != nullptr && rows->rows().size() == names->size()) {
    return FileListSnapshot(std::move(names), rows->rows());
  }

  RowSet selected(names->size());
  if (const QItemSelectionModel* selectionModel = view.selectionModel(); selectionModel != nullptr) {
    MarkRanges(selected, selectionModel->selection(), true);
  }
  return FileListSnapshot(std::move(names), std::move(selected));
}

}  // namespace quillmark
