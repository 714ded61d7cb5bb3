#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmark {

// The memory SortNaturally works in. Its owner keeps it from one sorting to the next, so that a
// re-reading of a big folder reuses the pages of the last one: fresh pages cost a fault each on
// first touch, which for a hundred thousand names took longer than building the keys. It holds
// nothing between calls that a caller could see.
class NaturalSortBuffers {
 public:
  // Each entry carries the start of its key, packed four units to a word with the first unit
  // highest, so that comparing the words compares the keys.
  static constexpr std::size_t kHeadWords = 5;
  static constexpr std::size_t kHeadUnits = 4 * kHeadWords;

 private:
  friend void SortNaturally(std::vector<std::u16string>& names, NaturalSortBuffers& buffers);

  struct Entry {
    std::array<std::uint64_t, kHeadWords> head;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t row;
  };
  std::u16string keys_;
  std::vector<Entry> entries_;
  std::vector<std::u16string> sorted_;
};

// Sorts names as people expect in a file manager: digits by value (file2 before file10, leading
// zeros ignored), letter case and accents ignored; names that differ only there keep a fixed order
// by their exact text, so the order never depends on the order of the listing.
void SortNaturally(std::vector<std::u16string>& names, NaturalSortBuffers& buffers);

// A 16-bit unit as the order sees it: lower case, without its accent (É sorts with e).
char16_t FoldForOrder(char16_t unit);

}  // namespace quillmark
