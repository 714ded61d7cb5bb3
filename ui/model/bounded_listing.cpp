#include "ui/model/bounded_listing.h"

#include <atomic>
#include <condition_variable>
#include <deque>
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
  std::atomic<std::size_t> entries{0};  // what the reading has reported so far
};

// One thread that reads folders, one at a time, and sleeps between readings. It is kept for the
// next reading because a thread that wakes up is run at once on a busy machine, where a new one
// waits its turn behind every other program. One that is stuck in a reading is retired: it ends
// when its reading does.
struct Reader {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;  // in the order they were started
  bool retired = false;
};

void Serve(const std::shared_ptr<Reader>& reader) {
  std::unique_lock lock(reader->mutex);
  while (true) {
    reader->wake.wait(lock, [&reader] { return !reader->jobs.empty() || reader->retired; });
    if (reader->retired) return;
    const std::function<void()> job = std::move(reader->jobs.front());
    reader->jobs.pop_front();
    lock.unlock();
    job();
    lock.lock();
    if (reader->retired) return;
  }
}

// The callers' turn, and the reader that serves them while it is not stuck.
std::mutex& Turn() {
  static std::mutex turn;
  return turn;
}
std::shared_ptr<Reader>& CurrentReader() {
  static std::shared_ptr<Reader> reader;
  return reader;
}

}  // namespace

struct ListingUnderWay::State {
  std::unique_lock<std::mutex> turn;
  std::shared_ptr<Reading> reading;  // null when no thread could be had, or once waited for
};

namespace {

// The reading of this thread that holds the callers' turn, if any. A thread never waits for a
// turn it holds itself: a second reading started on it takes the turn over (see StartListing).
thread_local std::unique_lock<std::mutex>* turnHeldHere = nullptr;

}  // namespace

ListingUnderWay::ListingUnderWay(std::unique_ptr<State> state) : state_(std::move(state)) {}
ListingUnderWay::ListingUnderWay(ListingUnderWay&&) noexcept = default;
ListingUnderWay& ListingUnderWay::operator=(ListingUnderWay&& other) noexcept {
  if (this != &other) {
    if (state_ != nullptr) Wait(std::chrono::milliseconds(0));
    state_ = std::move(other.state_);
  }
  return *this;
}
ListingUnderWay::~ListingUnderWay() {
  if (state_ != nullptr) Wait(std::chrono::milliseconds(0));
}

ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder) {
  // One reading at a time: the reader serves one reading at a time.
  auto state = std::make_unique<ListingUnderWay::State>();
  if (turnHeldHere != nullptr) {
    // An earlier reading of this thread nobody has waited for yet: waiting for the turn it holds
    // would wait forever. This one takes the turn over and queues behind it on the reader; the
    // earlier one still gets its listing, and its caller still waits for it with its patience.
    state->turn = std::move(*turnHeldHere);
  } else {
    state->turn = std::unique_lock(Turn());
  }
  turnHeldHere = &state->turn;
  auto reading = std::make_shared<Reading>();
  std::function<void()> job = [reading, lister, folder = std::move(folder)] {
    ReportListingProgressTo(&reading->entries);
    std::optional<FolderListing> listing = lister(folder);
    ReportListingProgressTo(nullptr);
    const std::lock_guard done(reading->mutex);
    reading->listing = std::move(listing);
    reading->finished = true;
    reading->done.notify_one();
  };

  std::shared_ptr<Reader>& reader = CurrentReader();
  if (reader == nullptr) {
    // A new thread starts with its first reading in hand: woken up for it later, it would be
    // woken on the caller's core, and wait there behind the caller's own work.
    auto fresh = std::make_shared<Reader>();
    fresh->jobs.push_back(std::move(job));
    try {
      std::thread([fresh] { Serve(fresh); }).detach();
    } catch (const std::system_error&) {
      return ListingUnderWay(std::move(state));  // no thread to be had: a step that fails, like any other
    }
    reader = std::move(fresh);
  } else {
    {
      const std::lock_guard lock(reader->mutex);
      reader->jobs.push_back(std::move(job));
    }
    reader->wake.notify_one();
  }
  state->reading = std::move(reading);
  return ListingUnderWay(std::move(state));
}

std::optional<FolderListing> ListingUnderWay::Wait(std::chrono::milliseconds patience) {
  if (state_ == nullptr) return std::nullopt;
  // The turn, unless a later reading of this thread took it over; that one lets go of it.
  const std::unique_lock turn = std::move(state_->turn);
  if (turnHeldHere == &state_->turn) turnHeldHere = nullptr;
  const std::shared_ptr<Reading> reading = std::move(state_->reading);
  if (reading == nullptr) return std::nullopt;
  std::unique_lock lock(reading->mutex);
  std::size_t seen = reading->entries.load(std::memory_order_relaxed);
  while (!reading->done.wait_for(lock, patience, [&reading] { return reading->finished; })) {
    // Entries found meanwhile: a big folder, not a stuck one. It gets another spell of patience.
    const std::size_t now = reading->entries.load(std::memory_order_relaxed);
    if (patience.count() > 0 && now == kListingFinished) {
      reading->done.wait(lock, [&reading] { return reading->finished; });
      break;
    }
    if (patience.count() > 0 && now != seen) {
      seen = now;
      continue;
    }
    std::shared_ptr<Reader>& reader = CurrentReader();
    if (reader != nullptr) {
      const std::lock_guard retire(reader->mutex);
      reader->retired = true;
      reader = nullptr;
    }
    return std::nullopt;
  }
  return std::move(reading->listing);
}

std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              std::chrono::milliseconds patience) {
  return StartListing(lister, std::move(folder)).Wait(patience);
}

}  // namespace quillmark
