/*
 * Publishes a listing thread's progress to a counter set for that thread beforehand: batches of
 * entries are added, then the finished mark is stored; without a counter, reports do nothing.
 */
#include "platform/folder_listing.h"

namespace quillmark {
namespace {
thread_local std::atomic<std::size_t>* listingProgress = nullptr;
}  // namespace

void ReportListingProgressTo(std::atomic<std::size_t>* counter) { listingProgress = counter; }

void ReportListingFinished() {
  if (listingProgress != nullptr) listingProgress->store(kListingFinished, std::memory_order_relaxed);
}

void ReportListedEntries(std::size_t entries) {
  if (listingProgress != nullptr) listingProgress->fetch_add(entries, std::memory_order_relaxed);
}

}  // namespace quillmark
