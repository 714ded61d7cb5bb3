#include "ui/qt/file_list_selection.h"

#include <memory>

#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"

namespace quillmark {

FileListSnapshot SnapshotOf(const FileListView& view) {
  const auto* model = qobject_cast<const FileListModel*>(view.model());
  if (model == nullptr) return FileListSnapshot(nullptr, RowSet());
  std::shared_ptr<const NameList> names = model->sharedNames();
  RowSet selected = view.selectedRows().size() == names->size() ? view.selectedRows() : RowSet(names->size());
  return FileListSnapshot(std::move(names), std::move(selected));
}

}  // namespace quillmark
