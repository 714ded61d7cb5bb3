#include "platform/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmark {
namespace {

constexpr std::size_t kBig = std::size_t{1} << 18;  // units: room worth keeping

std::vector<std::u16string> Names(const NameList& list) { return list.ToVector(); }

// A folder read again is written into the memory of its last reading, once that is let go of;
// the names of the old list never show in the new one, and two lists alive never share memory.
TEST(NameListRoom, ABigListLeavesItsMemoryToTheNextBigList) {
  const char16_t* room = nullptr;
  {
    NameList gone;
    gone.Reserve(1000, kBig);
    gone.Append(u"old name");
    room = gone.Stored(0).data();
  }
  NameList next;
  next.Reserve(1000, kBig);
  next.Append(u"new");
  EXPECT_EQ(next.Stored(0).data(), room);
  EXPECT_EQ(Names(next), std::vector<std::u16string>{u"new"});

  NameList another;
  another.Reserve(1000, kBig);
  another.Append(u"other");
  EXPECT_NE(another.Stored(0).data(), room);
  EXPECT_EQ(Names(next), std::vector<std::u16string>{u"new"});
}

// Each row keeps what the listing saw of its own file, whatever order the rows are put in; a name
// added without what the listing saw, and every one after it, has none.
TEST(NameListIdentity, EachRowKeepsWhatTheListingSawOfItsFile) {
  NameList list;
  list.SetFolderIdentity({7, 2, 040000});
  // clang-format off
  const struct { const char16_t* name; std::uint64_t inode; bool link; } kSeen[] = {
      {u"a", 11, false},
      {u"b", 12, true},
      {u"c", 13, false},
      {u"d", 14, true},
  };
  // clang-format on
  for (const auto& seen : kSeen) {
    list.OpenName() += seen.name;
    list.EndName(seen.inode, seen.link);
  }
  list.Append(u"e");
  list.OpenName() += u"f";
  list.EndName(16, true);
  list.SetOrder({5, 3, 2, 1, 0, 4});
  const std::vector<FileIdentity> expected = {
      {}, {7, 14, 0120000}, {7, 13, 0100000}, {7, 12, 0120000}, {7, 11, 0100000}, {}};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(list.Identity(row), expected[row])
        << "row " << row << ": " << std::string(list[row].begin(), list[row].end());
  }
}

TEST(NameListRoom, AListWithNamesKeepsThem) {
  {
    NameList gone;
    gone.Reserve(1000, kBig);
    gone.Append(u"old name");
  }
  NameList filled{u"a", u"b"};
  filled.Reserve(1000, kBig);
  filled.Append(u"c");
  EXPECT_EQ(Names(filled), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

}  // namespace
}  // namespace quillmark
