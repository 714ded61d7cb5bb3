#include "platform/name_list.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace quillmark {

namespace {

// Less than this is not worth keeping: the heap keeps small blocks at hand by itself.
constexpr std::size_t kRoomWorthKeeping = std::size_t{1} << 16;  // 16-bit units of text

// The memory of the last big list let go of. Lists are let go of on one thread and filled on
// another (the reading thread).
struct SpareRoom {
  std::mutex mutex;
  std::u16string text;
  std::vector<std::uint32_t> starts;
};

SpareRoom& Spare() {
  // Never destroyed: a list may be let go of after the end of main.
  static auto* const spare = new SpareRoom;
  return *spare;
}

}  // namespace

NameList::NameList(std::initializer_list<std::u16string_view> names) {
  for (const std::u16string_view name : names) Append(name);
}

NameList::~NameList() {
  if (text_.capacity() < kRoomWorthKeeping) return;
  // The newest room stands for the folder most likely read next; the older one goes (freed once
  // the lock is let go of).
  SpareRoom& spare = Spare();
  const std::lock_guard lock(spare.mutex);
  text_.swap(spare.text);
  starts_.swap(spare.starts);
}

void NameList::Reserve(std::size_t names, std::size_t units) {
  if (units >= kRoomWorthKeeping && text_.empty() && starts_.size() == 1) {
    SpareRoom& spare = Spare();
    const std::lock_guard lock(spare.mutex);
    if (spare.text.capacity() > text_.capacity()) {
      text_.swap(spare.text);
      starts_.swap(spare.starts);
      spare.text = std::u16string();
      spare.starts = std::vector<std::uint32_t>();
      text_.clear();
      starts_.assign(1, 0);
    }
  }
  text_.reserve(units);
  starts_.reserve(names + 1);
  inodes_.reserve(names);
}

void NameList::ForgetSpareRoom() {
  std::u16string text;
  std::vector<std::uint32_t> starts;
  SpareRoom& spare = Spare();
  const std::lock_guard lock(spare.mutex);
  text.swap(spare.text);
  starts.swap(spare.starts);
}

void NameList::Append(std::u16string_view name) {
  text_.append(name);
  EndName();
}

void NameList::EndName() { starts_.push_back(static_cast<std::uint32_t>(text_.size())); }

void NameList::EndName(std::uint64_t inode, bool link) {
  // A list given identities for some names only keeps those of the names before the first without:
  // a later one would land on another name.
  const bool aligned = inodes_.size() + 1 == starts_.size();
  EndName();
  if (!aligned) return;
  if (link) links_.push_back(static_cast<std::uint32_t>(inodes_.size()));
  inodes_.push_back(inode);
}

FileIdentity NameList::Identity(std::size_t row) const {
  if (!folder_.known() || row >= size()) return {};
  const std::size_t index = OrderOf(row);
  if (index >= inodes_.size()) return {};
  // The kinds as the system numbers them: a link, or a regular file.
  constexpr std::uint32_t kLink = 0120000;
  constexpr std::uint32_t kFile = 0100000;
  const bool link = std::binary_search(links_.begin(), links_.end(), static_cast<std::uint32_t>(index));
  // A listing reads its entries from the folder's volume.
  return {folder_.device, inodes_[index], link ? kLink : kFile, folder_.volume};
}

namespace {

void Prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

}  // namespace

void NameList::Prefetch(std::span<const int> rows) const {
  // Where each name starts first, then the names themselves, so that neither sweep waits on the
  // other row by row.
  for (const int row : rows) {
    if (row >= 0 && static_cast<std::size_t>(row) < size())
      quillmark::Prefetch(&starts_[OrderOf(static_cast<std::size_t>(row))]);
  }
  for (const int row : rows) {
    if (row < 0 || static_cast<std::size_t>(row) >= size()) continue;
    const std::size_t index = OrderOf(static_cast<std::size_t>(row));
    // A name may run over into the next cache line.
    quillmark::Prefetch(text_.data() + starts_[index]);
    if (starts_[index + 1] > starts_[index]) quillmark::Prefetch(text_.data() + starts_[index + 1] - 1);
    // What the listing saw of the file is read beside its name.
    if (index < inodes_.size()) quillmark::Prefetch(&inodes_[index]);
  }
}

std::vector<std::u16string> NameList::ToVector() const {
  std::vector<std::u16string> names;
  names.reserve(size());
  for (std::size_t row = 0; row < size(); ++row) names.emplace_back((*this)[row]);
  return names;
}

bool operator==(const NameList& left, const NameList& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t row = 0; row < left.size(); ++row) {
    if (left[row] != right[row]) return false;
  }
  return true;
}

}  // namespace quillmark
