#include "ui/model/browsed_folder.h"

#include <optional>
#include <utility>

namespace quillmark {

namespace {

// The reading and the natural sort of both lists, on the reading thread: the window's thread
// only takes the result. Each reading thread keeps its own sorting memory for its next reading; a
// reading given up and still running on another thread never shares it with the next one.
FolderLister SortedAsRead(FolderLister lister) {
  return [lister = std::move(lister)](std::u16string_view path) {
    std::optional<FolderListing> listing = lister(path);
    ReportListingFinished();
    if (listing) {
      thread_local NaturalSortBuffers buffers;
      SortNaturally(listing->files, buffers);
      SortNaturally(listing->folders, buffers);
    }
    return listing;
  };
}

}  // namespace

BrowsedFolder::BrowsedFolder(FolderLister lister, ListingPatience patience)
    : lister_(SortedAsRead(std::move(lister))), patience_(patience) {}

void BrowsedFolder::ReadAhead(std::u16string path) {
  ahead_.reset();  // a reading ahead that nobody took: the turn is needed for this one
  ahead_ = StartListing(lister_, path);
  aheadPath_ = std::move(path);
}

ListingUnderWay BrowsedFolder::StartReading(const std::u16string& path) {
  std::optional<ListingUnderWay> reading = std::exchange(ahead_, std::nullopt);
  if (!reading || aheadPath_ != path) {
    reading.reset();  // a reading of another folder waits no longer, and gives up the turn
    // A second double-click on a folder that took too long: the reading still under way is the
    // one wanted, and a second reading beside it would only double the work and the memory.
    if (givenUp_ && givenUpPath_ == path && givenUp_->Rejoin())
      reading = std::exchange(givenUp_, std::nullopt);
    else
      reading = StartListing(lister_, path);
  }
  return std::move(*reading);
}

void BrowsedFolder::Ended(ListingUnderWay& reading, const std::u16string& path, bool read) {
  lastGivenUp_ = !read && reading.GivenUp();
  if (lastGivenUp_) {
    givenUp_ = std::move(reading);
    givenUpPath_ = path;
  }
}

std::optional<FolderListing> BrowsedFolder::Read(const std::u16string& path, const ListingWait& how) {
  ListingUnderWay reading = StartReading(path);
  std::optional<FolderListing> listing = reading.Wait(patience_, how);
  Ended(reading, path, listing.has_value());
  return listing;
}

void BrowsedFolder::Show(std::u16string path, FolderListing listing) {
  path_ = std::move(path);
  folders_ = std::move(listing.folders);
  files_ = std::make_shared<const Names>(std::move(listing.files));
}

bool BrowsedFolder::Open(std::u16string path, const ListingWait& how) {
  std::optional<FolderListing> listing = Read(path, how);
  if (!listing) return false;
  Show(std::move(path), std::move(*listing));
  return true;
}

void BrowsedFolder::BeginOpen(std::u16string path, std::function<void()> wake) {
  Abandon();
  opening_.emplace(Opening{StartReading(path), std::move(path)});
  opening_->reading.Watch(patience_, std::move(wake));
}

bool BrowsedFolder::Look(const Progress& progress, std::chrono::milliseconds longest) {
  return !opening_ || opening_->reading.Look(progress, longest);
}

bool BrowsedFolder::FinishOpen() {
  if (!opening_) return false;
  Opening opening = std::move(*opening_);
  opening_.reset();
  std::optional<FolderListing> listing = opening.reading.Take();
  Ended(opening.reading, opening.path, listing.has_value());
  if (!listing) return false;
  Show(std::move(opening.path), std::move(*listing));
  return true;
}

void BrowsedFolder::Abandon() {
  if (!opening_) return;
  Opening opening = std::move(*opening_);
  opening_.reset();
  // What it found, if it has ended, is not wanted: the user went elsewhere.
  const bool read = opening.reading.Take().has_value();
  Ended(opening.reading, opening.path, read);
}

bool BrowsedFolder::RereadFiles(const ListingWait& how) {
  if (path_.empty()) return false;
  std::optional<FolderListing> listing = Read(path_, how);
  if (!listing) return false;
  files_ = std::make_shared<const Names>(std::move(listing->files));
  return true;
}

}  // namespace quillmark
