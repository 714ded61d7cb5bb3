#include "ui/model/bounded_listing.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace quillmark {
namespace {

// What the reading thread and the waiting caller share. The thread holds it until it ends, so a
// reading that outlives its caller still has somewhere to put its result.
struct Reading {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::optional<FolderListing> listing;
};

}  // namespace

std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              std::chrono::milliseconds patience) {
  auto reading = std::make_shared<Reading>();
  try {
    std::thread([reading, lister, folder = std::move(folder)] {
      std::optional<FolderListing> listing = lister(folder);
      const std::lock_guard lock(reading->mutex);
      reading->listing = std::move(listing);
      reading->finished = true;
      reading->done.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;  // no thread to be had: a step that fails, like any other
  }

  std::unique_lock lock(reading->mutex);
  if (!reading->done.wait_for(lock, patience, [&reading] { return reading->finished; })) return std::nullopt;
  return std::move(reading->listing);
}

}  // namespace quillmark
