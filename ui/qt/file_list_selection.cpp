#include "ui/qt/file_list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "ui/qt/file_list_model.h"

namespace quillmark {

SelectedRows::SelectedRows(QAbstractItemView& view) : QObject(&view) {
  QAbstractItemModel* model = view.model();
  rows_.assign(static_cast<std::size_t>(model->rowCount()), false);
  // A new reading of the folder drops the selection with the old rows.
  connect(model, &QAbstractItemModel::modelReset, this,
          [this, model] { rows_.assign(static_cast<std::size_t>(model->rowCount()), false); });
  connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            Mark(deselected, false);
            Mark(selected, true);
          });
}

void SelectedRows::Mark(const QItemSelection& ranges, bool selected) {
  for (const QItemSelectionRange& range : ranges) {
    const int last = std::min(range.bottom(), static_cast<int>(rows_.size()) - 1);
    for (int row = std::max(range.top(), 0); row <= last; ++row) rows_[static_cast<std::size_t>(row)] = selected;
  }
}

FileListSelection::FileListSelection(const QAbstractItemView& view) {
  const auto* model = qobject_cast<const FileListModel*>(view.model());
  if (model == nullptr) return;
  // The names are shared with the model: a reference count, not a copy of the names.
  names_ = model->sharedNames();
  if (const auto* rows = view.findChild<const SelectedRows*>(QString(), Qt::FindDirectChildrenOnly);
      rows != nullptr && rows->rows().size() == names_->size()) {
    selected_ = rows->rows();
    return;
  }
  selected_.assign(names_->size(), false);

  const QItemSelectionModel* selectionModel = view.selectionModel();
  if (selectionModel == nullptr) return;
  for (const QItemSelectionRange& range : selectionModel->selection()) {
    if (range.model() != model) continue;
    const int last = std::min(range.bottom(), static_cast<int>(names_->size()) - 1);
    for (int row = std::max(range.top(), 0); row <= last; ++row) {
      selected_[static_cast<std::size_t>(row)] = true;
    }
  }
}

int FileListSelection::count() const { return names_ ? static_cast<int>(names_->size()) : 0; }

bool FileListSelection::isSelected(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < selected_.size() && selected_[static_cast<std::size_t>(index)];
}

std::u16string FileListSelection::text(int index) const {
  if (index < 0 || index >= count()) return {};
  return std::u16string((*names_)[static_cast<std::size_t>(index)]);
}

}  // namespace quillmark
