#include "ui/model/natural_order.h"

#include <algorithm>
#include <array>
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
      table[unit] =
          run.kind == FoldRun::Kind::Same ? run.target : static_cast<char16_t>(run.target + (unit - run.first));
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

using Entry = NaturalSortBuffers::Entry;
constexpr std::size_t kHeadUnits = 6;

// The sort key of a name, as a sequence of units: each unit folded; each run of digits as the mark,
// its number of significant digits, then those digits. SetHead gives kHeadUnits of it from `depth`
// on, zeros past its end (no key holds a zero unit, so a key that ends sorts before a longer one).
// It is worked out afresh wherever it is needed: keeping every key would double the memory a huge
// folder takes. Most calls go deeper than a name's first units, so what lies before `depth` is
// stepped over without being written: a whole number at a time where it ends before `depth`.
void SetHead(Entry& entry, std::u16string_view name, std::size_t depth) {
  std::array<char16_t, kHeadUnits> units{};
  std::size_t skip = depth;
  std::size_t filled = 0;
  const char16_t* at = name.data();
  const char16_t* const end = at + name.size();
  while (at != end && filled < kHeadUnits) {
    if (!IsDigit(*at)) {
      if (skip > 0) {
        --skip;
      } else {
        units[filled++] = kFoldTable[*at];
      }
      ++at;
      continue;
    }
    while (at + 1 != end && *at == u'0' && IsDigit(at[1])) ++at;  // leading zeros
    const char16_t* const digits = at;
    while (at != end && IsDigit(*at)) ++at;
    const std::size_t count = static_cast<std::size_t>(at - digits);
    // The number's part of the key: the mark, the count, the digits.
    const std::size_t numberUnits = 2 + count;
    if (skip >= numberUnits) {
      skip -= numberUnits;
      continue;
    }
    for (std::size_t unit = skip; unit < numberUnits && filled < kHeadUnits; ++unit) {
      units[filled++] = unit == 0   ? kNumberMark
                        : unit == 1 ? static_cast<char16_t>(std::min<std::size_t>(count, 0xFFFF))
                                    : digits[unit - 2];
    }
    skip = 0;
  }
  entry.high = 0;
  for (std::size_t unit = 0; unit < 4; ++unit) entry.high = (entry.high << 16) | units[unit];
  entry.low = (std::uint32_t{units[4]} << 16) | units[5];
}

bool SameHead(const Entry& left, const Entry& right) { return left.high == right.high && left.low == right.low; }

bool HeadBefore(const Entry& left, const Entry& right) {
  return left.high != right.high ? left.high < right.high : left.low < right.low;
}

// A head with a zero last unit holds the end of its key.
bool KeyEndsIn(const Entry& entry) { return (entry.low & 0xFFFF) == 0; }

// A stretch of entries whose keys agree so far.
struct Run {
  std::uint32_t first;
  std::uint32_t last;  // one past the end
};

// Sorts each run by the heads its entries now carry, and splits it into runs of equal heads. A run
// whose keys end there goes by the names' exact text; each run whose keys go on is kept for the
// next depth.
void SortRunsByHead(std::vector<Entry>& entries, const std::vector<Run>& runs, std::vector<Run>& deeper,
                    const NameList& names) {
  deeper.clear();
  for (const Run& run : runs) {
    Entry* const first = entries.data() + run.first;
    Entry* const last = entries.data() + run.last;
    if (std::adjacent_find(first, last, [](const Entry& l, const Entry& r) { return !SameHead(l, r); }) != last) {
      std::sort(first, last, [](const Entry& l, const Entry& r) { return HeadBefore(l, r); });
    }
    for (Entry* tie = first; tie != last;) {
      Entry* const tieEnd = std::find_if(tie + 1, last, [tie](const Entry& entry) { return !SameHead(*tie, entry); });
      if (tieEnd - tie > 1) {
        if (KeyEndsIn(*tie)) {
          // Names that differ only in case, accents or leading zeros: a fixed order all the same.
          std::sort(tie, tieEnd,
                    [&names](const Entry& l, const Entry& r) { return names.Stored(l.index) < names.Stored(r.index); });
        } else {
          deeper.push_back(
              {static_cast<std::uint32_t>(tie - entries.data()), static_cast<std::uint32_t>(tieEnd - entries.data())});
        }
      }
      tie = tieEnd;
    }
  }
}

// Gives every entry of `runs` its head from `depth` on. The entries lie in sorted order while the
// names lie in the order of the listing, so visiting the entries would jump across all the names'
// text, which for a huge folder is far bigger than the processor's caches. The names are visited in
// their own order instead, each finding its entry through `place`.
void SetHeadsInNameOrder(std::vector<Entry>& entries, const std::vector<Run>& runs, std::size_t depth,
                         const NameList& names, std::vector<std::uint32_t>& place) {
  constexpr std::uint32_t kNotInARun = UINT32_MAX;
  std::fill(place.begin(), place.end(), kNotInARun);
  for (const Run& run : runs) {
    for (std::uint32_t at = run.first; at != run.last; ++at) place[entries[at].index] = at;
  }
  for (std::size_t index = 0; index < place.size(); ++index) {
    if (place[index] != kNotInARun) SetHead(entries[place[index]], names.Stored(index), depth);
  }
}

}  // namespace

char16_t FoldForOrder(char16_t unit) { return kFoldTable[unit]; }

void SortNaturally(NameList& names, NaturalSortBuffers& buffers) {
  std::vector<Entry>& entries = buffers.entries_;
  if (names.size() < entries.capacity() / 4) std::vector<Entry>().swap(entries);
  entries.resize(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    entries[index].index = static_cast<std::uint32_t>(index);
    SetHead(entries[index], names.Stored(index), 0);
  }

  // The rows' order at the end; until then, where each name's entry lies.
  std::vector<std::uint32_t> order(entries.size());
  // One depth at a time, over every run that still agrees: most folders are told apart by their
  // first few units; a folder of "photo 1.jpg" to "photo 100000.jpg" agrees on its first six and is
  // told apart by the next, and a million such names need a third look.
  std::vector<Run> runs;
  if (entries.size() > 1) runs.push_back({0, static_cast<std::uint32_t>(entries.size())});
  std::vector<Run> deeper;
  for (std::size_t depth = kHeadUnits; !runs.empty(); depth += kHeadUnits) {
    SortRunsByHead(entries, runs, deeper, names);
    if (!deeper.empty()) SetHeadsInNameOrder(entries, deeper, depth, names, order);
    runs.swap(deeper);
  }

  for (std::size_t row = 0; row < entries.size(); ++row) order[row] = entries[row].index;
  names.SetOrder(std::move(order));
}

}  // namespace quillmark
