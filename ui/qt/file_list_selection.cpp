#include "ui/qt/file_list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "ui/qt/file_list_model.h"

namespace quillmark {

FileListSelection::FileListSelection(const QAbstractItemView& view) {
  const auto* model = qobject_cast<const FileListModel*>(view.model());
  if (model == nullptr) return;
  // The names are shared with the model: a reference count, not a copy of the names.
  names_ = model->sharedNames();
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
  return index >= 0 && static_cast<std::size_t>(index) < selected_.size() &&
         selected_[static_cast<std::size_t>(index)];
}

std::u16string FileListSelection::text(int index) const {
  if (index < 0 || index >= count()) return {};
  return std::u16string((*names_)[static_cast<std::size_t>(index)]);
}

}  // namespace quillmark
