/*
 * Serves the engine's view of a file list from a shared name list and a row set fixed at
 * construction: counts, names and identities come from the names, selection from the set, and a
 * null name list stands as an empty one.
 */
#include "ui/model/file_list_snapshot.h"

#include <algorithm>
#include <utility>

namespace quillmark {

FileListSnapshot::FileListSnapshot(std::shared_ptr<const NameList> names, RowSet selected)
    : names_(names ? std::move(names) : std::make_shared<const NameList>()), selected_(std::move(selected)) {
  // A selection of more rows than there are names (a list re-read in between) keeps only the
  // rows that exist.
  if (selected_.size() > names_->size()) selected_.Mark(names_->size(), selected_.size() - 1, false);
}

int FileListSnapshot::count() const { return static_cast<int>(names_->size()); }

bool FileListSnapshot::isSelected(int index) const {
  return index >= 0 && selected_.Contains(static_cast<std::size_t>(index));
}

// An index outside the names gives an empty text rather than failing.
std::u16string FileListSnapshot::text(int index) const {
  if (index < 0 || index >= count()) return {};
  return std::u16string((*names_)[static_cast<std::size_t>(index)]);
}

int FileListSnapshot::selectedCount() const { return static_cast<int>(selected_.Count()); }

// A negative index asks from row 0; when the set yields no row below its size, count() is returned
// instead.
int FileListSnapshot::nextSelected(int index) const {
  const std::size_t next = selected_.Next(static_cast<std::size_t>(std::max(index, 0)));
  return next < selected_.size() ? static_cast<int>(next) : count();
}

// The names prefetch the rows asked for before the base class reads them.
void FileListSnapshot::readTexts(std::span<const int> indices, std::span<std::u16string> texts) const {
  names_->Prefetch(indices);
  FileList::readTexts(indices, texts);
}

FileIdentity FileListSnapshot::folderIdentity() const { return names_->FolderIdentity(); }

FileIdentity FileListSnapshot::identity(int index) const {
  if (index < 0) return {};
  return names_->Identity(static_cast<std::size_t>(index));
}

}  // namespace quillmark
