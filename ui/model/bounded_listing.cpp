#include "ui/model/bounded_listing.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/memory.h"

namespace quillmark {
namespace {

struct Reader;

// What the reading thread and the waiting caller share. The thread holds it until it ends, so a
// reading that outlives its caller still has somewhere to put its result.
struct Reading {
  std::mutex mutex;
  bool finished = false;
  // Nobody waits for it any more: what it finds is thrown away as soon as it ends.
  bool givenUp = false;
  std::optional<FolderListing> listing;
  std::function<void()> wake;           // the waiting caller's, while it waits
  std::atomic<std::size_t> entries{0};  // what the reading has reported so far
  std::weak_ptr<Reader> reader;         // the thread it is read on
};

// One reading to do on the reader's thread.
struct Job {
  std::function<void()> run;
  std::shared_ptr<Reading> reading;
};

// One thread that reads folders, one at a time, and sleeps between readings. It is kept for the
// next reading because a thread that wakes up is run at once on a busy machine, where a new one
// waits its turn behind every other program. One whose reading was given up is retired: it ends
// when its reading does.
struct Reader {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;  // in the order they were started
  bool retired = false;
};

// Gives the heap's free memory back when a retired reader's thread ends. Made before anything a
// reading keeps for its thread (the sort's buffers), it is destroyed after all of it.
struct GiveBackWhenRetired {
  bool retired = false;
  GiveBackWhenRetired() = default;
  GiveBackWhenRetired(const GiveBackWhenRetired&) = delete;
  GiveBackWhenRetired& operator=(const GiveBackWhenRetired&) = delete;
  ~GiveBackWhenRetired() {
    // A thread that ended a reading nobody wanted: its million names were kept as the spare room
    // of the next big list (NameList), which is not coming, and the heap holds on to the free
    // blocks of the thread's own arena. Two such readings left 54 MiB resident for good.
    if (retired) GiveBackFreeMemory();
  }
};

void Serve(const std::shared_ptr<Reader>& reader) {
  thread_local GiveBackWhenRetired giveBack;
  std::unique_lock lock(reader->mutex);
  while (true) {
    reader->wake.wait(lock, [&reader] { return !reader->jobs.empty() || reader->retired; });
    if (reader->retired) break;
    Job job = std::move(reader->jobs.front());
    reader->jobs.pop_front();
    lock.unlock();
    job.run();
    job = {};  // what the reading held goes with it, before the thread sleeps or ends
    lock.lock();
    if (reader->retired) break;
  }
  // Readings queued behind the one given up would wait on a thread that is about to end: they end
  // unread, as a reading that could not be had, so that nobody waits for them, or joins them.
  for (const Job& job : reader->jobs) {
    const std::lock_guard unread(job.reading->mutex);
    job.reading->finished = true;
    if (job.reading->wake) job.reading->wake();
  }
  reader->jobs.clear();
  giveBack.retired = true;
}

// The callers' turn, and the reader that serves them while none of its readings is given up.
std::mutex& Turn() {
  static std::mutex turn;
  return turn;
}
std::mutex& ReaderLock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<Reader>& CurrentReader() {
  static std::shared_ptr<Reader> reader;
  return reader;
}

// Lets the thread of a reading given up end once that reading does; the next reading starts a
// thread of its own.
void Retire(const Reading& reading) {
  const std::shared_ptr<Reader> reader = reading.reader.lock();
  if (reader == nullptr) return;
  {
    const std::lock_guard lock(ReaderLock());
    if (CurrentReader() == reader) CurrentReader() = nullptr;
  }
  {
    const std::lock_guard lock(reader->mutex);
    reader->retired = true;
  }
  reader->wake.notify_one();
}

// The job of one reading on the reader's thread.
std::function<void()> ReadingJob(const std::shared_ptr<Reading>& reading, const FolderLister& lister,
                                 std::u16string folder) {
  return [reading, lister, folder = std::move(folder)] {
    ReportListingProgressTo(&reading->entries);
    std::optional<FolderListing> listing = lister(folder);
    ReportListingProgressTo(nullptr);
    const std::lock_guard done(reading->mutex);
    reading->finished = true;
    if (reading->givenUp) return;  // `listing` goes here, on the reading's own thread
    reading->listing = std::move(listing);
    // Under the lock: a caller that stops waiting takes its wake away first, and is never called
    // after it has gone.
    if (reading->wake) reading->wake();
  };
}

// Blocks the calling thread: the wait of a caller that has no window to keep painted.
void BlockingWait(const std::function<bool()>& finished, const std::function<void()>& tick,
                  std::chrono::milliseconds interval, std::mutex& mutex, std::condition_variable& woken,
                  const bool& wakeCalled) {
  for (tick(); !finished(); tick()) {
    std::unique_lock lock(mutex);
    woken.wait_for(lock, interval, [&wakeCalled] { return wakeCalled; });
  }
}

}  // namespace

struct ListingUnderWay::State {
  // What a waiter has heard of a reading, and whether its patience has run out.
  struct News {
    explicit News(ListingPatience patience, std::size_t seen)
        : patience(patience), start(std::chrono::steady_clock::now()), lastNews(start), seen(seen) {}
    ListingPatience patience;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastNews;
    std::size_t seen;
    bool answered = false;  // the file system is done; the sort that follows is our own work
    bool stuck = false;

    // Takes in the reading's count of entries so far.
    void Hear(std::size_t entries, std::chrono::steady_clock::time_point now) {
      if (entries == kListingFinished) {
        answered = true;
      } else if (entries != seen) {
        // Entries found meanwhile: a big folder, not a stuck one. It gets another spell of patience.
        seen = entries;
        lastNews = now;
      }
      const std::chrono::milliseconds limit = seen == 0 ? patience.first : patience.between;
      if (!answered && now - lastNews >= limit) stuck = true;
    }
  };

  // A wait that does not hold the caller (Watch): what Wait keeps on its stack.
  struct Watching : News {
    using News::News;
    std::mutex mutex;
    std::condition_variable woken;
    bool wakeCalled = false;
    std::function<void()> wake;
  };

  std::unique_lock<std::mutex> turn;
  std::shared_ptr<Reading> reading;  // null when no thread could be had, or once its listing is taken
  std::unique_ptr<Watching> watching;
};

namespace {

// The reading of this thread that holds the callers' turn, if any. A thread never waits for a
// turn it holds itself: a second reading started on it takes the turn over (see TakeTurn).
thread_local std::unique_lock<std::mutex>* turnHeldHere = nullptr;

void TakeTurn(std::unique_lock<std::mutex>& turn) {
  if (turnHeldHere != nullptr) {
    // An earlier reading of this thread nobody has waited for yet: waiting for the turn it holds
    // would wait forever. This one takes the turn over and queues behind it on the reader; the
    // earlier one still gets its listing, and its caller still waits for it with its patience.
    turn = std::move(*turnHeldHere);
  } else {
    turn = std::unique_lock(Turn());
  }
  turnHeldHere = &turn;
}

std::unique_lock<std::mutex> GiveUpTurn(std::unique_lock<std::mutex>& turn) {
  if (turnHeldHere == &turn) turnHeldHere = nullptr;
  return std::move(turn);
}

}  // namespace

ListingUnderWay::ListingUnderWay(std::unique_ptr<State> state) : state_(std::move(state)) {}
ListingUnderWay::ListingUnderWay(ListingUnderWay&&) noexcept = default;
ListingUnderWay& ListingUnderWay::operator=(ListingUnderWay&& other) noexcept {
  if (this != &other) {
    LetGo();
    state_ = std::move(other.state_);
  }
  return *this;
}
ListingUnderWay::~ListingUnderWay() { LetGo(); }

ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder) {
  // One reading at a time: the reader serves one reading at a time.
  auto state = std::make_unique<ListingUnderWay::State>();
  TakeTurn(state->turn);
  auto reading = std::make_shared<Reading>();
  Job job{ReadingJob(reading, lister, std::move(folder)), reading};

  const std::lock_guard lock(ReaderLock());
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
      const std::lock_guard queue(reader->mutex);
      reader->jobs.push_back(std::move(job));
    }
    reader->wake.notify_one();
  }
  reading->reader = reader;
  state->reading = std::move(reading);
  return ListingUnderWay(std::move(state));
}

std::optional<FolderListing> ListingUnderWay::Wait(ListingPatience patience, const ListingWait& how) {
  if (state_ == nullptr) return std::nullopt;
  // The turn, unless a later reading of this thread took it over; that one lets go of it.
  const std::unique_lock turn = GiveUpTurn(state_->turn);
  const std::shared_ptr<Reading> reading = state_->reading;
  if (reading == nullptr) return std::nullopt;

  // A caller given no way to wait blocks here, woken by the reading's end.
  std::mutex blockMutex;
  std::condition_variable blockWoken;
  bool blockWakeCalled = false;
  const auto blockingWake = [&] {
    {
      const std::lock_guard lock(blockMutex);
      blockWakeCalled = true;
    }
    blockWoken.notify_one();
  };
  {
    const std::lock_guard lock(reading->mutex);
    if (reading->givenUp) return std::nullopt;  // given up before, and not taken up again
    if (how.wait) {
      reading->wake = how.wake;
    } else {
      reading->wake = blockingWake;
    }
  }

  State::News news(patience, reading->entries.load(std::memory_order_relaxed));
  const auto finished = [&] {
    if (news.stuck) return true;
    const std::lock_guard lock(reading->mutex);
    return reading->finished;
  };
  const auto tick = [&] {
    const auto now = std::chrono::steady_clock::now();
    news.Hear(reading->entries.load(std::memory_order_relaxed), now);
    if (how.progress) how.progress(now - news.start, news.seen);
  };
  // Often enough to notice the end of the patience in good time, and the reading's progress.
  const std::chrono::milliseconds interval = std::clamp(std::min(patience.first, patience.between) / 4,
                                                        std::chrono::milliseconds(1), std::chrono::milliseconds(100));
  if (how.wait) {
    how.wait(finished, tick, interval);
  } else {
    BlockingWait(finished, tick, interval, blockMutex, blockWoken, blockWakeCalled);
  }
  return Collect();
}

std::optional<FolderListing> ListingUnderWay::Collect() {
  const std::shared_ptr<Reading> reading = state_->reading;
  std::unique_lock lock(reading->mutex);
  reading->wake = nullptr;
  if (reading->finished) {
    // Even when the patience ran out at the same moment: it answered, and it is shown.
    std::optional<FolderListing> listing = std::move(reading->listing);
    lock.unlock();
    state_->reading = nullptr;
    return listing;
  }
  reading->givenUp = true;
  lock.unlock();
  Retire(*reading);
  return std::nullopt;
}

void ListingUnderWay::Watch(ListingPatience patience, std::function<void()> wake) {
  if (state_ == nullptr) return;
  const std::shared_ptr<Reading>& reading = state_->reading;
  auto watching = std::make_unique<State::Watching>(
      patience, reading == nullptr ? 0 : reading->entries.load(std::memory_order_relaxed));
  watching->wake = std::move(wake);
  State::Watching* const watched = watching.get();
  state_->watching = std::move(watching);
  if (reading == nullptr) return;
  const std::lock_guard lock(reading->mutex);
  // Called under the reading's lock, which Take and LetGo hold while they take it away again.
  reading->wake = [watched] {
    {
      const std::lock_guard woken(watched->mutex);
      watched->wakeCalled = true;
    }
    watched->woken.notify_all();
    if (watched->wake) watched->wake();
  };
}

bool ListingUnderWay::Look(
    const std::function<void(std::chrono::steady_clock::duration waited, std::size_t entries)>& progress,
    std::chrono::milliseconds longest) {
  if (state_ == nullptr || state_->reading == nullptr || state_->watching == nullptr) return true;
  State::Watching& watching = *state_->watching;
  Reading& reading = *state_->reading;
  const auto ended = [&reading] {
    const std::lock_guard lock(reading.mutex);
    return reading.finished;
  };
  if (longest > std::chrono::milliseconds(0) && !ended()) {
    std::unique_lock lock(watching.mutex);
    watching.woken.wait_for(lock, longest, [&watching] { return watching.wakeCalled; });
  }
  const auto now = std::chrono::steady_clock::now();
  watching.Hear(reading.entries.load(std::memory_order_relaxed), now);
  if (progress) progress(now - watching.start, watching.seen);
  return watching.stuck || ended();
}

std::optional<FolderListing> ListingUnderWay::Take() {
  if (state_ == nullptr) return std::nullopt;
  const std::unique_lock turn = GiveUpTurn(state_->turn);
  if (state_->reading == nullptr) return std::nullopt;
  return Collect();
}

bool ListingUnderWay::Rejoin() {
  if (state_ == nullptr || state_->reading == nullptr) return false;
  {
    const std::lock_guard lock(state_->reading->mutex);
    if (!state_->reading->givenUp || state_->reading->finished) return false;
    state_->reading->givenUp = false;
  }
  TakeTurn(state_->turn);
  return true;
}

bool ListingUnderWay::GivenUp() const { return state_ != nullptr && state_->reading != nullptr; }

void ListingUnderWay::LetGo() {
  if (state_ == nullptr) return;
  const std::unique_lock turn = GiveUpTurn(state_->turn);
  const std::shared_ptr<Reading> reading = std::move(state_->reading);
  state_ = nullptr;
  if (reading == nullptr) return;
  std::optional<FolderListing> unwanted;
  std::unique_lock lock(reading->mutex);
  reading->wake = nullptr;  // a Watch's, which goes with this object
  if (reading->finished) {
    unwanted = std::move(reading->listing);  // read, never waited for
    return;
  }
  const bool wasGivenUp = std::exchange(reading->givenUp, true);
  lock.unlock();
  if (!wasGivenUp) Retire(*reading);
}

std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              ListingPatience patience, const ListingWait& how) {
  return StartListing(lister, std::move(folder)).Wait(patience, how);
}

}  // namespace quillmark
