#include "platform/name_list.h"

namespace quillmark {

NameList::NameList(std::initializer_list<std::u16string_view> names) {
  for (const std::u16string_view name : names) Append(name);
}

void NameList::Reserve(std::size_t names, std::size_t units) {
  text_.reserve(units);
  starts_.reserve(names + 1);
}

void NameList::Append(std::u16string_view name) {
  text_.append(name);
  EndName();
}

void NameList::EndName() { starts_.push_back(static_cast<std::uint32_t>(text_.size())); }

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
