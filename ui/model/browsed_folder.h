#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_listing.h"
#include "platform/name_list.h"
#include "ui/model/bounded_listing.h"
#include "ui/model/natural_order.h"

namespace quillmark {

// The folder the directory list and the file list show. Opening a folder reads it once, and that
// one reading gives both lists their rows: its sub-folders and its files, each in natural order,
// sorted on the reading thread.
// A reading is waited for while it finds entries, and given up after its patience without any
// (ListFolderWithin), so a folder that does not answer counts as one that cannot be read. A reading
// given up goes on by itself; opening the same folder again while it does waits for it again
// instead of reading the folder twice. It holds names only; how they are drawn, and which rows are
// selected, is the front end's business.
class BrowsedFolder {
 public:
  using Names = NameList;

  explicit BrowsedFolder(FolderLister lister = ListFolder, ListingPatience patience = kListingPatience);

  // Starts reading `path` (an absolute folder) at once, for an Open(path) to come, so that the
  // window reads its first folder while it builds its controls. The next Open or RereadFiles takes
  // the reading (whatever folder it opens); another BrowsedFolder may read meanwhile.
  void ReadAhead(std::u16string path);
  // Reads `path` (an absolute folder) and makes it the browsed folder, waiting through `how`.
  // Returns false, keeping everything as it was, when the folder cannot be read.
  bool Open(std::u16string path, const ListingWait& how = {});
  // Reads the files of the same folder again, so they are as they now stand on disk; its
  // sub-folders stay as they were read. Returns false, keeping the files, when that fails.
  bool RereadFiles(const ListingWait& how = {});

  // Opening without holding the caller, for a window that goes on taking input: BeginOpen starts
  // the reading (or takes up one of the same folder still under way) and returns at once; Look
  // says whether it has ended, telling `progress` how far it got and blocking at most `longest`;
  // FinishOpen then does what Open does. Abandon lets the reading go on by itself, unwaited for,
  // as one given up; a BeginOpen abandons the one before it.
  using Progress = std::function<void(std::chrono::steady_clock::duration waited, std::size_t entries)>;
  void BeginOpen(std::u16string path, std::function<void()> wake);
  bool Look(const Progress& progress, std::chrono::milliseconds longest = std::chrono::milliseconds(0));
  bool FinishOpen();
  void Abandon();
  bool opening() const { return opening_.has_value(); }

  // Whether the last Open or RereadFiles that failed gave up waiting for a folder that did not
  // answer, rather than found it unreadable.
  bool givenUp() const { return lastGivenUp_; }

  const std::u16string& path() const { return path_; }
  const Names& folders() const { return folders_; }
  // Shared, so that a command's view of the list costs no copy of a hundred thousand names; a
  // new reading replaces the pointer and leaves earlier holders their names.
  std::shared_ptr<const Names> files() const { return files_; }

 private:
  struct Opening {
    ListingUnderWay reading;
    std::u16string path;
  };

  std::optional<FolderListing> Read(const std::u16string& path, const ListingWait& how);
  ListingUnderWay StartReading(const std::u16string& path);
  void Ended(ListingUnderWay& reading, const std::u16string& path, bool read);
  void Show(std::u16string path, FolderListing listing);

  FolderLister lister_;
  ListingPatience patience_;
  std::optional<ListingUnderWay> ahead_;
  std::u16string aheadPath_;
  // The last reading given up, which a reading of the same folder joins while it is under way.
  std::optional<ListingUnderWay> givenUp_;
  std::u16string givenUpPath_;
  bool lastGivenUp_ = false;
  std::optional<Opening> opening_;
  std::u16string path_;
  Names folders_;
  std::shared_ptr<const Names> files_ = std::make_shared<const Names>();
};

}  // namespace quillmark
