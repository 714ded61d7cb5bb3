#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmark {

// A set of rows of a list, one bit a row. Asking for the next member takes a word of 64 rows at a
// time and the number of members is kept as rows are marked, so a list of a million rows with half
// of them chosen answers in microseconds.
class RowSet {
 public:
  RowSet() = default;
  explicit RowSet(std::size_t rows);

  std::size_t size() const { return rows_; }
  bool Contains(std::size_t row) const { return row < rows_ && (words_[row / 64] >> (row % 64) & 1) != 0; }
  // Puts rows first to last (both included) in or out of the set; rows past the end are ignored.
  void Mark(std::size_t first, std::size_t last, bool member);
  // The first member at or after `row`, or size() when there is none.
  std::size_t Next(std::size_t row) const;
  std::size_t Count() const { return count_; }

 private:
  std::size_t rows_ = 0;
  std::size_t count_ = 0;  // kept as rows are marked: counting a million rows' words takes long
  std::vector<std::uint64_t> words_;
};

}  // namespace quillmark
