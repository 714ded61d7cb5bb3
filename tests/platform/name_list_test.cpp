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
