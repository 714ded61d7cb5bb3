#include "ui/model/browsed_folder.h"

#include <optional>
#include <utility>

namespace quillmark {

BrowsedFolder::BrowsedFolder(FolderLister lister, std::chrono::milliseconds patience)
    : lister_(std::move(lister)), patience_(patience) {}

void BrowsedFolder::ReadAhead(std::u16string path) {
  ahead_.reset();  // a reading ahead that nobody took: the turn is needed for this one
  ahead_ = StartListing(lister_, path);
  aheadPath_ = std::move(path);
}

std::optional<FolderListing> BrowsedFolder::Read(const std::u16string& path) {
  std::optional<FolderListing> listing;
  std::optional<ListingUnderWay> ahead = std::exchange(ahead_, std::nullopt);
  if (ahead && aheadPath_ == path) {
    listing = ahead->Wait(patience_);
  } else {
    ahead.reset();  // a reading of another folder waits no longer, and gives up the turn
    listing = ListFolderWithin(lister_, path, patience_);
  }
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
