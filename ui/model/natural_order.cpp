#include "ui/model/natural_order.h"

#include <algorithm>
#include <string_view>

namespace quillmark {

namespace {

// A run of units that fold alike: every `step`-th unit from `first` to `last` folds to `target`
// (Same) or to `target` shifted by its distance from `first` (Shift).
struct FoldRun {
  enum class Kind : std::uint8_t { Same, Shift };
  char16_t first;
  char16_t last;
  std::uint8_t step;
  Kind kind;
  char16_t target;
};

constexpr FoldRun kFoldRuns[] = {
#include "ui/model/fold_runs.inc"
};

constexpr std::array<char16_t, 0x10000> BuildFoldTable() {
  std::array<char16_t, 0x10000> table{};
  for (std::size_t unit = 0; unit < table.size(); ++unit) table[unit] = static_cast<char16_t>(unit);
  for (char16_t unit = u'A'; unit <= u'Z'; ++unit) table[unit] = static_cast<char16_t>(unit + (u'a' - u'A'));
  for (const FoldRun& run : kFoldRuns) {
    for (std::size_t unit = run.first; unit <= run.last; unit += run.step) {
      table[unit] = run.kind == FoldRun::Kind::Same ? run.target
                                                     : static_cast<char16_t>(run.target + (unit - run.first));
    }
  }
  return table;
}

// One load per unit while the keys are built.
constexpr std::array<char16_t, 0x10000> kFoldTable = BuildFoldTable();

// Stands for a run of digits in a sort key. It has the code of "0", so numbers sort among the
// other characters where digits would, and is followed by the number of significant digits, then
// the digits: a shorter number is a smaller one.
constexpr char16_t kNumberMark = u'0';

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

void AppendKey(std::u16string_view name, std::u16string& keys) {
  const std::size_t length = name.size();
  for (std::size_t at = 0; at < length;) {
    if (!IsDigit(name[at])) {
      keys.push_back(kFoldTable[name[at++]]);
      continue;
    }
    while (at + 1 < length && name[at] == u'0' && IsDigit(name[at + 1])) ++at;  // leading zeros
    const std::size_t start = at;
    while (at < length && IsDigit(name[at])) ++at;
    keys.push_back(kNumberMark);
    keys.push_back(static_cast<char16_t>(std::min<std::size_t>(at - start, 0xFFFF)));
    keys.append(name.substr(start, at - start));
  }
}

}  // namespace

char16_t FoldForOrder(char16_t unit) { return kFoldTable[unit]; }

void SortNaturally(std::vector<std::u16string>& names, NaturalSortBuffers& buffers) {
  // Every key goes into one buffer, built once. Most comparisons are decided by the heads the
  // entries carry, without a trip into the buffer (with a hundred thousand names, that trip is a
  // cache miss).
  using Entry = NaturalSortBuffers::Entry;
  constexpr std::size_t kHeadWords = NaturalSortBuffers::kHeadWords;
  constexpr std::size_t kHeadUnits = NaturalSortBuffers::kHeadUnits;
  std::u16string& keys = buffers.keys_;
  std::vector<Entry>& entries = buffers.entries_;
  keys.clear();
  entries.clear();
  std::size_t textLength = 0;
  for (const std::u16string& name : names) textLength += name.size();
  keys.reserve(textLength + textLength / 4);  // numbers add two units each
  entries.reserve(names.size());
  for (std::size_t row = 0; row < names.size(); ++row) {
    const std::size_t offset = keys.size();
    AppendKey(names[row], keys);
    Entry entry{{}, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(keys.size() - offset),
                static_cast<std::uint32_t>(row)};
    for (std::size_t unit = 0; unit < std::min<std::size_t>(entry.length, kHeadUnits); ++unit) {
      entry.head[unit / 4] |= std::uint64_t{keys[offset + unit]} << (16 * (3 - unit % 4));
    }
    entries.push_back(entry);
  }

  // No key holds a zero unit, so the zeros that pad a short head sort it before a longer one.
  const std::u16string_view all(keys);
  std::sort(entries.begin(), entries.end(), [&](const Entry& left, const Entry& right) {
    for (std::size_t word = 0; word < kHeadWords; ++word) {
      if (left.head[word] != right.head[word]) return left.head[word] < right.head[word];
    }
    if (left.length > kHeadUnits || right.length > kHeadUnits) {
      const std::u16string_view leftRest = all.substr(left.offset, left.length).substr(std::min<std::size_t>(left.length, kHeadUnits));
      const std::u16string_view rightRest = all.substr(right.offset, right.length).substr(std::min<std::size_t>(right.length, kHeadUnits));
      if (const int byRest = leftRest.compare(rightRest); byRest != 0) return byRest < 0;
    }
    // Names that differ only in case, accents or leading zeros: a fixed order all the same.
    return names[left.row] < names[right.row];
  });

  std::vector<std::u16string>& sorted = buffers.sorted_;
  sorted.clear();
  sorted.reserve(names.size());
  for (const Entry& entry : entries) sorted.push_back(std::move(names[entry.row]));
  names.swap(sorted);
  sorted.clear();
}

}  // namespace quillmark
