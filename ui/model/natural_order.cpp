#include "ui/model/natural_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A number's digits are written two to a byte, as this plus their value as a number of two digits;
// a last odd digit as if a zero followed it. Two numbers' digits are compared only when their counts
// agree, so their last bytes line up and keep the order of their last digits.
constexpr unsigned kDigitPairBase = 1;

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

using Entry = NaturalSortBuffers::Entry;
constexpr std::size_t kHeadBytes = 12;

// The sort key of a name: each unit folded; each run of digits as the mark, its number of
// significant digits, then those digits. An entry carries twelve bytes of it at a time, written so
// that comparing the bytes compares the keys: each unit as UTF-8 writes a code point (one byte for
// the ASCII most names are made of, whose order the bytes keep), and the digits of a number two to
// a byte (kDigitPairBase). No byte is zero, so zeros past the key's end make a key that ends sort
// before a longer one. Twelve bytes tell most folders' names apart at the first look,
// "photo 12345.jpg" included.
//
// SetHead gives kHeadBytes of the key from `depth` on. It is worked out afresh wherever it is
// needed: keeping every key would double the memory a huge folder takes. What lies before `depth`
// is stepped over without being written, a whole number at a time where it ends before `depth`.
//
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

// Puts a head's bytes in order. A full head holds at least kHeadBytes; the first ones count.
// kDeep: the head begins past the key's first byte, so bytes are stepped over first.
template <bool kDeep>
struct HeadWriter {
  // Room for a head with a unit of three bytes begun in its last byte, or eight bytes put at once
  // after its eleventh, and zeros past what was put.
  std::array<std::uint8_t, kHeadBytes + 12> bytes{};
  std::size_t filled = 0;
  std::size_t skip;

  bool Full() const { return filled >= kHeadBytes; }
  // Called only while not Full(); a unit's last bytes may land past the twelfth, and are dropped.
  void Put(std::uint8_t byte) {
    if constexpr (kDeep) {
      if (skip > 0) {
        --skip;
        return;
      }
    }
    bytes[filled++] = byte;
  }
  // The first `count` (1 to 8) bytes of `eight`, whose first byte is the one in its lowest bits
  // and whose bytes past `count` are zeros.
  void PutBytes(std::uint64_t eight, std::size_t count) {
    if constexpr (kDeep) {
      if (skip >= count) {
        skip -= count;
        return;
      }
      eight >>= 8 * skip;
      count -= skip;
      skip = 0;
    }
    std::memcpy(bytes.data() + filled, &eight, sizeof eight);
    filled += count;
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
  void Into(Entry& entry) const {
    entry.high = BigEndian(bytes.data());
    entry.low = static_cast<std::uint32_t>(BigEndian(bytes.data() + 8) >> 32);
  }
};

std::size_t BytesOfUnit(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

// The lowest `count` (0 to 8) bytes of `eight`, the others zeros.
std::uint64_t LowBytes(std::uint64_t eight, std::size_t count) {
  return count == 0 ? 0 : eight & (~std::uint64_t{0} >> (64 - 8 * count));
}

#if defined(__SSE2__) && defined(__x86_64__)
// Most names are plain ASCII letters and marks around their numbers, whose key is the name's own
// bytes with A to Z in lower case: such a stretch is taken eight units at a time, folded and put at
// once, and so is a number of up to seven digits. Anything else is taken one unit at a time.
#define QUILLMARK_EIGHT_UNITS_AT_ONCE 1

// The folding of the ASCII units that the stretches do, checked against the table here.
constexpr bool AsciiFoldsAsTheTable() {
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    const bool upper = unit >= u'A' && unit <= u'Z';
    if (kFoldTable[unit] != (upper ? unit + (u'a' - u'A') : unit)) return false;
  }
  return true;
}
static_assert(AsciiFoldsAsTheTable());

// The eight units from `at`, those from `end` on as 0xFFFF (beyond ASCII, no digit), so that
// neither a stretch nor a number goes on past the name. The units up to `readable` may be read:
// the names lie one after the other in one text.
__m128i LoadEight(const char16_t* at, const char16_t* end, const char16_t* readable) {
  const auto left = static_cast<short>(std::min<std::ptrdiff_t>(end - at, 8));
  const __m128i pastEnd = _mm_cmpgt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(left - 1));
  if (readable - at >= 8) return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), pastEnd);
  alignas(16) char16_t units[8] = {};
  std::copy(at, at + left, units);
  return _mm_or_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(units)), pastEnd);
}

__m128i DigitLanes(__m128i units) {
  return _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(u'0' - 1)),
                       _mm_cmplt_epi16(units, _mm_set1_epi16(u'9' + 1)));
}

// How many of the eight units, from the first, are ASCII and no digit; and the key bytes of those
// in `bytes`, the first lowest: A to Z in lower case, the others as they are.
std::size_t PlainUnits(__m128i units, std::uint64_t& bytes) {
  // A unit beyond ASCII gets its top bit set (the sum stops at 0xFFFF).
  const __m128i beyondAscii = _mm_adds_epu16(units, _mm_set1_epi16(0x8000 - 0x80));
  const unsigned special =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(DigitLanes(units), beyondAscii))) & 0xAAAAu;
  const std::size_t plain = special == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(special)) / 2;
  const __m128i upper =
      _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(u'A' - 1)), _mm_cmplt_epi16(units, _mm_set1_epi16(u'Z' + 1)));
  const __m128i folded = _mm_add_epi16(units, _mm_and_si128(upper, _mm_set1_epi16(u'a' - u'A')));
  bytes = LowBytes(static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(folded, folded))), plain);
  return plain;
}

// The key of a number of up to seven digits at the start of the units, its first digit not a
// zero: the mark, the count, the digits two to a byte, the first byte lowest. None (size zero)
// when the units begin with eight digits.
struct NumberKey {
  std::uint64_t bytes;
  std::size_t size;
  std::size_t digits;
};
inline NumberKey NumberBytes(__m128i units) {
  const unsigned notDigit = ~static_cast<unsigned>(_mm_movemask_epi8(DigitLanes(units))) & 0xAAAAu;
  const auto count = static_cast<short>(std::countr_zero(notDigit | 0x10000u) / 2);
  if (count == 8) return {0, 0, 0};
  const __m128i digits = _mm_and_si128(_mm_sub_epi16(units, _mm_set1_epi16(u'0')),
                                       _mm_cmpgt_epi16(_mm_set1_epi16(count), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7)));
  const __m128i pairs = _mm_madd_epi16(digits, _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1));
  const __m128i pairBytes = _mm_packus_epi16(_mm_packs_epi32(pairs, pairs), pairs);
  const auto pairCount = static_cast<std::size_t>((count + 1) / 2);
  const std::uint64_t digitBytes =
      LowBytes(static_cast<std::uint32_t>(_mm_cvtsi128_si32(pairBytes)) + kDigitPairBase * 0x01010101u, pairCount);
  return {static_cast<std::uint8_t>(kNumberMark) | std::uint64_t(count) << 8 | digitBytes << 16, 2 + pairCount,
          static_cast<std::size_t>(count)};
}
#else
#define QUILLMARK_EIGHT_UNITS_AT_ONCE 0
#endif

// `readable`: the units up to it may be read, though past the name's end.
template <bool kDeep>
void SetHeadFrom(Entry& entry, std::u16string_view name, std::size_t depth, const char16_t* readable) {
  HeadWriter<kDeep> head;
  head.skip = depth;
  const char16_t* at = name.data();
  const char16_t* const end = at + name.size();
  while (at != end && !head.Full()) {
#if QUILLMARK_EIGHT_UNITS_AT_ONCE
    std::uint64_t bytes = 0;
    if (const std::size_t plain = PlainUnits(LoadEight(at, end, readable), bytes); plain != 0) {
      head.PutBytes(bytes, plain);
      at += plain;
      // Unless the name ended, the unit after the stretch is a digit or beyond ASCII.
      if (plain == 8 || at == end || head.Full()) continue;
    }
#else
    (void)readable;
#endif
    if (!IsDigit(*at)) {
      head.PutUnit(kFoldTable[*at++]);
      continue;
    }
    while (at + 1 != end && *at == u'0' && IsDigit(at[1])) ++at;  // leading zeros
#if QUILLMARK_EIGHT_UNITS_AT_ONCE
    if (const NumberKey number = NumberBytes(LoadEight(at, end, readable)); number.size != 0) {
      head.PutBytes(number.bytes, number.size);
      at += number.digits;
      continue;
    }
#endif
    const char16_t* const digits = at;
    while (at != end && IsDigit(*at)) ++at;
    const auto count = static_cast<std::size_t>(at - digits);
    const auto countUnit = static_cast<char16_t>(std::min<std::size_t>(count, 0xFFFF));
    if constexpr (kDeep) {
      const std::size_t numberBytes = 1 + BytesOfUnit(countUnit) + (count + 1) / 2;
      if (head.skip >= numberBytes) {
        head.skip -= numberBytes;
        continue;
      }
    }
    head.Put(static_cast<std::uint8_t>(kNumberMark));
    head.PutUnit(countUnit);
    for (std::size_t digit = 0; digit < count && !head.Full(); digit += 2) {
      const int low = digit + 1 < count ? digits[digit + 1] - u'0' : 0;
      head.Put(static_cast<std::uint8_t>(kDigitPairBase + (digits[digit] - u'0') * 10 + low));
    }
  }
  head.Into(entry);
}

void SetHead(Entry& entry, std::u16string_view name, std::size_t depth, const char16_t* readable) {
  if (depth == 0) {
    SetHeadFrom<false>(entry, name, depth, readable);
  } else {
    SetHeadFrom<true>(entry, name, depth, readable);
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
                         const NameList& names, std::vector<std::uint32_t>& place, const char16_t* readable) {
  constexpr std::uint32_t kNotInARun = UINT32_MAX;
  std::fill(place.begin(), place.end(), kNotInARun);
  for (const Run& run : runs) {
    for (std::uint32_t at = run.first; at != run.last; ++at) place[entries[at].index] = at;
  }
  for (std::size_t index = 0; index < place.size(); ++index) {
    if (place[index] != kNotInARun) SetHead(entries[place[index]], names.Stored(index), depth, readable);
  }
}

}  // namespace

char16_t FoldForOrder(char16_t unit) { return kFoldTable[unit]; }

void SortNaturally(NameList& names, NaturalSortBuffers& buffers) {
  std::vector<Entry>& entries = buffers.entries_;
  if (names.size() < entries.capacity() / 4) std::vector<Entry>().swap(entries);
  entries.resize(names.size());
  // The names lie one after the other in one text, which ends with the last one stored.
  const std::u16string_view last = names.size() != 0 ? names.Stored(names.size() - 1) : std::u16string_view();
  const char16_t* const readable = last.data() + last.size();
  for (std::size_t index = 0; index < names.size(); ++index) {
    entries[index].index = static_cast<std::uint32_t>(index);
    SetHead(entries[index], names.Stored(index), 0, readable);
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
    if (!deeper.empty()) SetHeadsInNameOrder(entries, deeper, depth, names, order, readable);
    runs.swap(deeper);
  }

  for (std::size_t row = 0; row < entries.size(); ++row) order[row] = entries[row].index;
  names.SetOrder(std::move(order));
}

}  // namespace quillmark
