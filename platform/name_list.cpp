#include "platform/name_list.h"

namespace quillmark {

NameList::NameList(std::initializer_list<std::u16string_view> names) {
  for (const std::u16string_view name : names) Append(name);
}

void NameList::Append(std::u16string_view name) {
  text_.append(name);
  EndName();
}

void NameList::EndName() { starts_.push_back(static_cast<std::uint32_t>(text_.size())); }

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
