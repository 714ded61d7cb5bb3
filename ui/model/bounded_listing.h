#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_listing.h"
#include "ui/model/reading_note.h"
#include "ui/model/window_controls.h"

namespace quillmark {

// Reads a folder the way ListFolder does; tests put a listing of their own in its place.
using FolderLister = std::function<std::optional<FolderListing>(std::u16string_view folder)>;

// How long the window waits for a reading that finds no entry before the folder counts as
// unreadable. A network share or a drive that has stopped answering can block a reading for
// minutes; a folder of a million files is waited for as long as it keeps finding entries.
struct ListingPatience {
  // One patience for both; implicit, so a single duration reads as a patience.
  template <typename Rep, typename Period>
  constexpr ListingPatience(std::chrono::duration<Rep, Period> both)
      : first(std::chrono::duration_cast<std::chrono::milliseconds>(both)), between(first) {}
  template <typename Rep1, typename Period1, typename Rep2, typename Period2>
  constexpr ListingPatience(std::chrono::duration<Rep1, Period1> first, std::chrono::duration<Rep2, Period2> between)
      : first(std::chrono::duration_cast<std::chrono::milliseconds>(first)),
        between(std::chrono::duration_cast<std::chrono::milliseconds>(between)) {}

  // From the start of the wait to the first entries. Longer: some systems read a whole folder
  // before they hand out its first entry (Wine's first FindFirstFileExW over a million files takes
  // 3 to 4 s on an idle machine, twice that on a busy one).
  std::chrono::milliseconds first;
  // From one report of entries to the next, once entries come.
  std::chrono::milliseconds between;
  // When the waiting window says more: a first folder read this long shows the window, and a
  // reading this long tells how far it has got. Tests shorten them so as not to wait in real time.
  std::chrono::milliseconds showWindow = kLongWait;
  std::chrono::milliseconds note = kReadingNoteAfter;
};
inline constexpr ListingPatience kListingPatience{std::chrono::seconds(15), std::chrono::seconds(3)};

// How the caller's thread spends its wait for a reading. Left empty, the wait blocks the thread.
struct ListingWait {
  // Runs `tick` at once and then about every `interval` until `finished` returns true, and asks
  // `finished` again whenever `wake` is called (as WindowControls::WaitModal does).
  std::function<void(const std::function<bool()>& finished, const std::function<void()>& tick,
                     std::chrono::milliseconds interval)>
      wait;
  // Called by the reading's own thread when it ends while the caller waits for it.
  std::function<void()> wake;
  // Told on the waiting thread at each tick how long the wait has lasted and how many entries the
  // reading has found so far.
  std::function<void(std::chrono::steady_clock::duration waited, std::size_t entries)> progress;
};

// Reads `folder` through `lister` on a reading thread and waits for it while it makes progress
// (ReportListedEntries), giving up after the patience without any, so no file system that has
// stopped answering holds up the caller longer than that. A reading given up counts as a failure
// (nullopt): its thread is left to finish on its own, what it finds is thrown away and its memory
// given back, and the next reading gets a thread of its own. It does not retry and does not cancel
// the reading, which the system offers no way to do. Callers take turns.
std::optional<FolderListing> ListFolderWithin(const FolderLister& lister, std::u16string folder,
                                              ListingPatience patience, const ListingWait& how = {});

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

  // Waits for the reading through `how` while it reports progress, at most the patience (from
  // now) without any; only the first call waits, unless the reading was given up and taken up
  // again (Rejoin).
  std::optional<FolderListing> Wait(ListingPatience patience, const ListingWait& how = {});

  // The same wait without holding the caller, for a window that goes on taking input: Watch once,
  // then Look on each tick of the caller's own and whenever `wake` is called (from the reading's
  // thread, when it ends), until Look returns true; Take then returns what Wait would have. Look
  // tells `progress` as Wait does, and may first block up to `longest` for the reading to end.
  void Watch(ListingPatience patience, std::function<void()> wake);
  bool Look(const std::function<void(std::chrono::steady_clock::duration waited, std::size_t entries)>& progress,
            std::chrono::milliseconds longest = std::chrono::milliseconds(0));
  std::optional<FolderListing> Take();

  // Takes up a reading that Wait gave up on and that is still under way, so that the next Wait
  // waits for it again with its patience afresh, instead of reading the folder a second time.
  // False when it has ended meanwhile (what it found is gone) or was never given up.
  bool Rejoin();
  // After a Wait that returned nothing: whether it gave up waiting (the reading goes on by itself)
  // rather than heard that the folder could not be read.
  bool GivenUp() const;

 private:
  struct State;
  explicit ListingUnderWay(std::unique_ptr<State> state);
  friend ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder);
  void LetGo();
  // What the reading found, once it has ended; otherwise it is given up and nothing.
  std::optional<FolderListing> Collect();

  std::unique_ptr<State> state_;
};

ListingUnderWay StartListing(const FolderLister& lister, std::u16string folder);

}  // namespace quillmark
