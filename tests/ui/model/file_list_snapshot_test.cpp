/*
 * Checks RowSet, a fixed-size set of row numbers that is marked and unmarked by inclusive ranges,
 * and FileListSnapshot, which pairs a shared name list with a selection. The table-driven test
 * marks ranges in and out of a 200-row set. It then compares the members found by walking Next,
 * Count and Contains row by row, including rows past the end. The snapshot test checks that a
 * selection longer or shorter than the name list answers only for rows that hold a name.
 */
#include "ui/model/file_list_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/model/row_set.h"

namespace quillmark {
namespace {

// The loop stops when Next returns size(), which it treats as the answer when no member remains at
// or after the row asked.
std::vector<std::size_t> Members(const RowSet& rows) {
  std::vector<std::size_t> members;
  for (std::size_t row = rows.Next(0); row < rows.size(); row = rows.Next(row + 1)) members.push_back(row);
  return members;
}

// Each row marks ranges into a set of 200 rows (words of 64: 0-63, 64-127, 128-191, 192-199) and
// lists the members that must result.
struct MarkCase {
  const char* name;
  std::vector<std::pair<std::size_t, std::size_t>> in;
  std::vector<std::pair<std::size_t, std::size_t>> out;
  std::vector<std::size_t> members;
};

// For example, RangeAcrossThreeWords marks 62-130, then unmarks 64-127, leaving 62 and 63 of the
// first word and 128-130 of the third.
const MarkCase kMarks[] = {
    {"Nothing", {}, {}, {}},
    {"SingleRowsAtWordEdges", {{0, 0}, {63, 63}, {64, 64}, {199, 199}}, {}, {0, 63, 64, 199}},
    {"RangeAcrossThreeWords", {{62, 130}}, {{64, 127}}, {62, 63, 128, 129, 130}},
    {"RangePastTheEndStopsThere", {{197, 500}}, {}, {197, 198, 199}},
    {"RangeBeyondTheEndIsIgnored", {{200, 300}}, {}, {}},
    {"OutInsideARun", {{10, 14}}, {{12, 12}}, {10, 11, 13, 14}},
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

class RowSetMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(RowSetMarks, HoldExactlyTheMarkedRows) {
  RowSet rows(200);
  for (const auto& [first, last] : GetParam().in) rows.Mark(first, last, true);
  for (const auto& [first, last] : GetParam().out) rows.Mark(first, last, false);
  EXPECT_EQ(Members(rows), GetParam().members);
  EXPECT_EQ(rows.Count(), GetParam().members.size());
  // Goes ten rows past the end, where Contains must answer false.
  for (std::size_t row = 0; row < 210; ++row) {
    const bool member =
        std::find(GetParam().members.begin(), GetParam().members.end(), row) != GetParam().members.end();
    EXPECT_EQ(rows.Contains(row), member) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Marks, RowSetMarks, testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// A default set has size zero, so the Mark is ignored and Next(0) already equals size().
TEST(RowSet, EmptySetHasNoMembers) {
  RowSet rows;
  rows.Mark(0, 5, true);
  EXPECT_EQ(rows.Next(0), 0u);
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_FALSE(rows.Contains(0));
}

// The engine reads the selection through these; a selection taken before a re-read may be longer
// or shorter than the names now shown.
TEST(FileListSnapshot, AnswersOnlyForRowsThatHoldAName) {
  const auto names = std::make_shared<const NameList>(NameList{u"a", u"b", u"c", u"d"});
  struct Case {
    const char* name;
    std::size_t rows;
    std::vector<std::size_t> marked;
    int count;
    // With four names, the longer selection's marks 2, 5 and 8 keep only row 2, so indexes 0-2
    // give 2 and 3-4 give 4, the name count.
    std::vector<int> next;  // nextSelected(0..4)
  };
  const Case cases[] = {
      {"same length", 4, {1, 3}, 2, {1, 1, 3, 3, 4}},
      {"longer selection", 9, {2, 5, 8}, 1, {2, 2, 2, 4, 4}},
      {"shorter selection", 2, {0}, 1, {0, 4, 4, 4, 4}},
      {"nothing selected", 4, {}, 0, {4, 4, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    RowSet selected(c.rows);
    for (std::size_t row : c.marked) selected.Mark(row, row, true);
    const FileListSnapshot snapshot(names, selected);
    EXPECT_EQ(snapshot.count(), 4) << c.name;
    EXPECT_EQ(snapshot.selectedCount(), c.count) << c.name;
    for (int index = 0; index <= 4; ++index) EXPECT_EQ(snapshot.nextSelected(index), c.next[index]) << c.name << index;
    EXPECT_EQ(snapshot.text(2), u"c");
    EXPECT_EQ(snapshot.text(4), u"");
  }
  // A null name list gives zero names, whatever the selection's size.
  EXPECT_EQ(FileListSnapshot(nullptr, RowSet(3)).count(), 0);
}

}  // namespace
}  // namespace quillmark
