#include "ui/model/natural_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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
constexpr std::size_t kHeadBytes = 12;

// The sort key of a name: each unit folded; each run of digits as the mark, its number of
// significant digits, then those digits. An entry carries twelve bytes of it at a time, written so
// that comparing the bytes compares the keys: each unit as UTF-8 writes a code point (one byte for
// the ASCII most names are made of, whose order the bytes keep), and the digits of a number two to
// a byte (1 + their value as a number of two digits, a last odd digit alone), since two numbers'
// digits are compared only when their counts agree. No byte is zero, so zeros past the key's end
// make a key that ends sort before a longer one. Twelve bytes tell most folders' names apart at
// the first look, "photo 12345.jpg" included.
//
// SetHead gives kHeadBytes of the key from `depth` on. It is worked out afresh wherever it is
// needed: keeping every key would double the memory a huge folder takes. What lies before `depth`
// is stepped over without being written, a whole number at a time where it ends before `depth`.
// Reads eight bytes as a number whose first byte is its highest.
std::uint64_t BigEndian(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::little) {
    value = ((value & 0x00000000000000FFull) << 56) | ((value & 0x000000000000FF00ull) << 40) |
            ((value & 0x0000000000FF0000ull) << 24) | ((value & 0x00000000FF000000ull) << 8) |
            ((value & 0x000000FF00000000ull) >> 8) | ((value & 0x0000FF0000000000ull) >> 24) |
            ((value & 0x00FF000000000000ull) >> 40) | ((value & 0xFF00000000000000ull) >> 56);
  }
  return value;
}

// kDeep: the head begins past the key's first byte, so bytes are stepped over first.
template <bool kDeep>
class HeadWriter {
 public:
  explicit HeadWriter(std::size_t depth) : skip_(depth) {}
  bool Full() const { return filled_ >= kHeadBytes; }
  std::size_t Skip() const { return skip_; }
  void Skipped(std::size_t bytes) { skip_ -= bytes; }
  // Called only while not Full(); a unit's last bytes may land past the twelfth, and are dropped.
  void Put(std::uint8_t byte) {
    if constexpr (kDeep) {
      if (skip_ > 0) {
        --skip_;
        return;
      }
    }
    bytes_[filled_++] = byte;
  }
  void PutUnit(char16_t unit) {
    if (unit < 0x80) {
      Put(static_cast<std::uint8_t>(unit));
    } else if (unit < 0x800) {
      Put(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
      Put(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    } else {
      Put(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
      Put(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
      Put(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
  }
  void Into(Entry& entry) {
    if (filled_ > kHeadBytes) std::memset(bytes_.data() + kHeadBytes, 0, bytes_.size() - kHeadBytes);
    entry.high = BigEndian(bytes_.data());
    entry.low = static_cast<std::uint32_t>(BigEndian(bytes_.data() + 8) >> 32);
  }

 private:
  // The head, room for a number's mark and count or a unit begun in its last byte, and zeros to
  // read the last four bytes as eight.
  std::array<std::uint8_t, kHeadBytes + 4> bytes_{};
  std::size_t skip_;
  std::size_t filled_ = 0;
};

std::size_t BytesOfUnit(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

template <bool kDeep>
void SetHeadFrom(Entry& entry, std::u16string_view name, std::size_t depth) {
  HeadWriter<kDeep> head(depth);
  const char16_t* at = name.data();
  const char16_t* const end = at + name.size();
  while (at != end && !head.Full()) {
    if (!IsDigit(*at)) {
      head.PutUnit(kFoldTable[*at++]);
      continue;
    }
    while (at + 1 != end && *at == u'0' && IsDigit(at[1])) ++at;  // leading zeros
    const char16_t* const digits = at;
    while (at != end && IsDigit(*at)) ++at;
    const auto count = static_cast<std::size_t>(at - digits);
    const auto countUnit = static_cast<char16_t>(std::min<std::size_t>(count, 0xFFFF));
    const std::size_t numberBytes = 1 + BytesOfUnit(countUnit) + (count + 1) / 2;
    if (head.Skip() >= numberBytes) {
      head.Skipped(numberBytes);
      continue;
    }
    head.Put(static_cast<std::uint8_t>(kNumberMark));
    head.PutUnit(countUnit);
    for (std::size_t digit = 0; digit < count && !head.Full(); digit += 2) {
      const int high = digits[digit] - u'0';
      head.Put(static_cast<std::uint8_t>(digit + 1 < count ? 1 + high * 10 + (digits[digit + 1] - u'0') : 1 + high));
    }
  }
  head.Into(entry);
}

void SetHead(Entry& entry, std::u16string_view name, std::size_t depth) {
  if (depth == 0) {
    SetHeadFrom<false>(entry, name, depth);
  } else {
    SetHeadFrom<true>(entry, name, depth);
  }
}

bool SameHead(const Entry& left, const Entry& right) { return left.high == right.high && left.low == right.low; }

bool HeadBefore(const Entry& left, const Entry& right) {
  return left.high != right.high ? left.high < right.high : left.low < right.low;
}

// A head with a zero last byte holds the end of its key.
bool KeyEndsIn(const Entry& entry) { return (entry.low & 0xFF) == 0; }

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
  // One depth at a time, over every run that still agrees: most folders are told apart by the first
  // twelve bytes of their keys ("photo 1.jpg" to "photo 1000000.jpg" among them, their numbers two
  // digits to a byte); names that share a longer start need a look further on.
  std::vector<Run> runs;
  if (entries.size() > 1) runs.push_back({0, static_cast<std::uint32_t>(entries.size())});
  std::vector<Run> deeper;
  for (std::size_t depth = kHeadBytes; !runs.empty(); depth += kHeadBytes) {
    SortRunsByHead(entries, runs, deeper, names);
    if (!deeper.empty()) SetHeadsInNameOrder(entries, deeper, depth, names, order);
    runs.swap(deeper);
  }

  for (std::size_t row = 0; row < entries.size(); ++row) order[row] = entries[row].index;
  names.SetOrder(std::move(order));
}

}  // namespace quillmark
