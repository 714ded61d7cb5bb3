#pragma once

#include <memory>
#include <string>

#include "engine/rename_table.h"
#include "platform/name_list.h"
#include "ui/model/row_set.h"

namespace quillmark {

// What the engine sees of a file list at the moment a command starts: the names of the folder's
// last reading, shared with the list that shows them (a reference count, not a copy), and which
// rows are selected. Built right before a command and dropped after it; the window is not asked
// about single rows in between.
class FileListSnapshot final : public FileList {
 public:
  // Rows of `selected` past the names are ignored.
  FileListSnapshot(std::shared_ptr<const NameList> names, RowSet selected);

  int count() const override;
  bool isSelected(int index) const override;
  std::u16string text(int index) const override;
  int selectedCount() const override;
  int nextSelected(int index) const override;
  void readTexts(std::span<const int> indices, std::span<std::u16string> texts) const override;
  FileIdentity folderIdentity() const override;
  FileIdentity identity(int index) const override;

 private:
  std::shared_ptr<const NameList> names_;
  RowSet selected_;
};

}  // namespace quillmark
