/*
 * Stores one bit per row in 64-bit words. Mark flips a range with one mask per word and moves the
 * kept count by the bits that really changed; Next scans word by word from a row to the next set
 * bit.
 */
#include "ui/model/row_set.h"

#include <algorithm>
#include <bit>

namespace quillmark {

// Rounds up: 65 rows need (65 + 63) / 64 = 2 words, and all rows start out of the set.
RowSet::RowSet(std::size_t rows) : rows_(rows), words_((rows + 63) / 64) {}

void RowSet::Mark(std::size_t first, std::size_t last, bool member) {
  // An empty set, a reversed range or a start past the end changes nothing; an end past the last
  // row is cut back to it.
  if (rows_ == 0 || first > last || first >= rows_) return;
  last = std::min(last, rows_ - 1);
  for (std::size_t word = first / 64; word <= last / 64; ++word) {
    const std::size_t low = word == first / 64 ? first % 64 : 0;
    const std::size_t high = word == last / 64 ? last % 64 : 63;
    // Bits low to high of this word: for low 3 and high 5, all ones shifted right by 58 keeps bits
    // 0 to 5, shifted left by 3 keeps bits 3 upward, and their and is bits 3 to 5.
    const std::uint64_t bits = (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
    // Only bits not already in the wanted state flip and are counted, so marking a member again
    // leaves count_ unchanged.
    const std::uint64_t changed = member ? bits & ~words_[word] : bits & words_[word];
    const auto flipped = static_cast<std::size_t>(std::popcount(changed));
    count_ = member ? count_ + flipped : count_ - flipped;
    words_[word] ^= changed;
  }
}

std::size_t RowSet::Next(std::size_t row) const {
  if (row >= rows_) return rows_;
  std::size_t word = row / 64;
  // Rows past the end are never members, so the last word needs no mask.
  std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (row % 64));
  while (bits == 0) {
    if (++word == words_.size()) return rows_;
    bits = words_[word];
  }
  return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

}  // namespace quillmark
