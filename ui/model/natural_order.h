#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/name_list.h"

namespace quillmark {

// The memory SortNaturally works in: one entry of sixteen bytes a name. Its owner keeps it from one
// sorting to the next, so a re-reading of a big folder reuses the pages of the last one; a sorting
// of far fewer names gives it back first, so a huge folder's memory does not outlive the visit. It
// holds nothing between calls that a caller could see.
class NaturalSortBuffers {
 public:
  // The next twelve bytes of a name's sort key from some depth on, packed with the first byte
  // highest, so comparing the numbers compares the keys.
  struct Entry {
    std::uint64_t high;   // bytes 1 to 8
    std::uint32_t low;    // bytes 9 to 12
    std::uint32_t index;  // the name's place in its NameList's storage
  };

 private:
  friend void SortNaturally(NameList& names, NaturalSortBuffers& buffers);
  std::vector<Entry> entries_;
};

// Orders the rows of `names` as people expect in a file manager: digits by value (file2 before
// file10, leading zeros ignored), letter case and accents ignored; names that differ only there keep
// a fixed order by their exact text, so the order never depends on the order of the listing.
void SortNaturally(NameList& names, NaturalSortBuffers& buffers);

// A 16-bit unit as the order sees it: lower case, without its accent (É sorts with e).
char16_t FoldForOrder(char16_t unit);

}  // namespace quillmark
