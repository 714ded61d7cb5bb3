#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_listing.h"

namespace quillmark {

// Reads a folder the way ListFolder does; tests put a listing of their own in its place.
using FolderLister = std::function<std::optional<FolderListing>(std::u16string_view folder)>;

// How long the window waits for a folder that finds no entry before it counts as unreadable. A
// network share or a drive that has stopped answering can block a reading for minutes; a folder
// of a million files that is still being read is waited for as long as it keeps finding entries.
inline constexpr std::chrono::milliseconds kListingPatience{3000};

// Reads `folder` through `lister` on a reading thread and waits for it while it makes progress
// (ReportListedEntries), giving up after `patience` without any, so no file system that has
// stopped answering holds up the caller longer than that. A reading given up counts as a
// failure (nullopt): its thread is left to finish on its own, what it finds is thrown away, and
// the next reading gets a thread of its own. It does not retry and does not cancel the reading,
// which the system offers no way to do. Callers take turns.
std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              std::chrono::milliseconds patience);

// A reading started on the reading thread (StartListing) whose caller goes on with other work,
// and waits for it later, with the same patience and the same outcome as ListFolderWithin. It
// holds the callers' turn until it is waited for or let go of (which waits no longer). Another
// reading started on the same thread meanwhile takes the turn over and comes after it on the
// reading thread, so that neither waits for the other longer than its patience.
class ListingUnderWay {
 public:
  ListingUnderWay(ListingUnderWay&&) noexcept;
  ListingUnderWay& operator=(ListingUnderWay&&) noexcept;
  ~ListingUnderWay();

  // Waits for the reading while it reports progress, at most `patience` (from now) without any;
  // only the first call waits.
  std::optional<FolderListing> Wait(std::chrono::milliseconds patience);

 private:
  struct State;
  explicit ListingUnderWay(std::unique_ptr<State> state);
  friend ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder);

  std::unique_ptr<State> state_;
};

ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder);

}  // namespace quillmark
