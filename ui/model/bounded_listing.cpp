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

// One thread that reads folders, one at a time, and sleeps between readings. It is kept for the
// next reading because a thread that wakes up is run at once on a busy machine, where a new one
// waits its turn behind every other program. One that is stuck in a reading is retired: it ends
// when its reading does.
struct Reader {
  std::mutex mutex;
  std::condition_variable wake;
  std::function<void()> job;
  bool retired = false;
};

void Serve(const std::shared_ptr<Reader>& reader) {
  std::unique_lock lock(reader->mutex);
  while (true) {
    reader->wake.wait(lock, [&reader] { return reader->job != nullptr || reader->retired; });
    if (reader->job == nullptr) return;
    const std::function<void()> job = std::move(reader->job);
    reader->job = nullptr;
    lock.unlock();
    job();
    lock.lock();
    if (reader->retired) return;
  }
}

}  // namespace

std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              std::chrono::milliseconds patience) {
  // One caller at a time: the reader serves one reading at a time.
  static std::mutex callers;
  static std::shared_ptr<Reader> reader;
  const std::lock_guard oneCaller(callers);

  if (reader == nullptr) {
    auto fresh = std::make_shared<Reader>();
    try {
      std::thread([fresh] { Serve(fresh); }).detach();
    } catch (const std::system_error&) {
      return std::nullopt;  // no thread to be had: a step that fails, like any other
    }
    reader = std::move(fresh);
  }

  auto reading = std::make_shared<Reading>();
  {
    const std::lock_guard lock(reader->mutex);
    reader->job = [reading, lister, folder = std::move(folder)] {
      std::optional<FolderListing> listing = lister(folder);
      const std::lock_guard done(reading->mutex);
      reading->listing = std::move(listing);
      reading->finished = true;
      reading->done.notify_one();
    };
  }
  reader->wake.notify_one();

  std::unique_lock lock(reading->mutex);
  if (!reading->done.wait_for(lock, patience, [&reading] { return reading->finished; })) {
    const std::lock_guard retire(reader->mutex);
    reader->retired = true;
    reader = nullptr;
    return std::nullopt;
  }
  return std::move(reading->listing);
}

}  // namespace quillmark
