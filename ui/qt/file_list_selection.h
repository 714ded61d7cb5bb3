#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rename_table.h"
#include "platform/name_list.h"

class QAbstractItemView;

namespace quillmark {

// What the engine sees of the file list at the moment a command starts: the entries and which of
// them are selected. The selection is read once, range by range, when this is built; the view is
// not asked about single rows afterwards. Build it right before the command and drop it after.
class FileListSelection final : public FileList {
 public:
  // `view` must show a FileListModel.
  explicit FileListSelection(const QAbstractItemView& view);

  int count() const override;
  bool isSelected(int index) const override;
  std::u16string text(int index) const override;

 private:
  std::shared_ptr<const NameList> names_;
  std::vector<bool> selected_;
};

}  // namespace quillmark
