/*
 * Builds what the engine sees of the file list from the view, sharing the model's names rather
 * than copying them.
 */
#include "ui/qt/file_list_selection.h"

#include <memory>

#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"

namespace quillmark {

FileListSnapshot SnapshotOf(const FileListView& view) {
  const auto* model = qobject_cast<const FileListModel*>(view.model());
  if (model == nullptr) return FileListSnapshot(nullptr, RowSet());
  return FileListSnapshot(model->sharedNames(), view.selectedRows());
}

}  // namespace quillmark
