#include "ui/model/browsed_folder.h"

#include <optional>
#include <utility>

namespace quillmark {

BrowsedFolder::BrowsedFolder(FolderLister lister, std::chrono::milliseconds patience)
    : lister_(std::move(lister)), patience_(patience) {}

std::optional<FolderListing> BrowsedFolder::Read(const std::u16string& path) {
  std::optional<FolderListing> listing = ListFolderWithin(lister_, path, patience_);
  if (listing) SortNaturally(listing->files, sortBuffers_);
  return listing;
}

bool BrowsedFolder::Open(std::u16string path) {
  std::optional<FolderListing> listing = Read(path);
  if (!listing) return false;
  SortNaturally(listing->folders, sortBuffers_);
  path_ = std::move(path);
  folders_ = std::move(listing->folders);
  files_ = std::make_shared<const Names>(std::move(listing->files));
  return true;
}

bool BrowsedFolder::RereadFiles() {
  if (path_.empty()) return false;
  std::optional<FolderListing> listing = Read(path_);
  if (!listing) return false;
  files_ = std::make_shared<const Names>(std::move(listing->files));
  return true;
}

}  // namespace quillmark
