#include "ui/model/browsed_folder.h"

#include <optional>
#include <utility>

#include "platform/folder_listing.h"

namespace quillmark {

bool BrowsedFolder::Open(std::u16string path) {
  std::optional<FolderListing> listing = ListFolder(path);
  if (!listing) return false;
  SortNaturally(listing->files, sortBuffers_);
  SortNaturally(listing->folders, sortBuffers_);
  path_ = std::move(path);
  folders_ = std::move(listing->folders);
  files_ = std::make_shared<const Names>(std::move(listing->files));
  return true;
}

bool BrowsedFolder::RereadFiles() {
  if (path_.empty()) return false;
  std::optional<FolderListing> listing = ListFolder(path_);
  if (!listing) return false;
  SortNaturally(listing->files, sortBuffers_);
  files_ = std::make_shared<const Names>(std::move(listing->files));
  return true;
}

}  // namespace quillmark
