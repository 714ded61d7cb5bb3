#include "ui/model/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quillmark {
namespace {

using Names = std::vector<std::u16string>;

// Sorts `names` the way a folder's listing is sorted.
Names Sorted(const Names& names, NaturalSortBuffers& buffers) {
  NameList list;
  for (const std::u16string& name : names) list.Append(name);
  SortNaturally(list, buffers);
  return list.ToVector();
}

struct OrderCase {
  const char* rule;
  Names expected;  // the order; the input is the same names scrambled
};

const OrderCase kOrders[] = {
    {"NumbersByValue", {u"file1.txt", u"File2.txt", u"file10.txt", u"file100.txt"}},
    {"LeadingZerosIgnoredThenExactText", {u"photo 007.jpg", u"photo 7.jpg", u"photo 8.jpg"}},
    {"CaseIgnored", {u"apple", u"Banana", u"cherry", u"Date"}},
    {"CaseOnlyTieByExactText", {u"README", u"ReadMe", u"readme"}},
    {"AccentsIgnored", {u"eclair", u"\u00C9clair", u"\u00E9clair", u"f"}},
    {"NumbersSortWhereDigitsWould", {u"a b", u"a1", u"a2", u"a_", u"ab"}},
    {"ShorterNameFirst", {u"a", u"a.txt", u"ab"}},
    {"GreekAndCyrillicFoldToo", {u"\u03B1lpha", u"\u0391lpha2", u"\u0411", u"\u0431b"}},
    // Names that share more than the twenty units each entry carries: the tail decides.
    {"TailDecidesByNumber", {u"holiday pictures from the summer 9.jpg", u"holiday pictures from the summer 10.jpg"}},
    {"TailDecidesByLetterIgnoringCase",
     {u"holiday pictures from the summer a.jpg", u"Holiday pictures from the summer B.jpg",
      u"holiday pictures from the summer c.jpg"}},
    {"TailEqualButForCaseTieByExactText",
     {u"holiday pictures from the summer X.jpg", u"holiday pictures from the summer x.jpg"}},
    {"TailPrefixOfAnother", {u"holiday pictures from the summer", u"holiday pictures from the summer.jpg"}},
    {"KeysThatEndWithAChunk", {u"abcdef", u"abcdef1", u"abcdefa", u"ABCDEFabcdef", u"abcdefabcdef"}},
    {"LongNumbersByValueAcrossChunks",
     {u"photo 99999.jpg", u"photo 100000.jpg", u"photo 100001.jpg", u"photo 1000000.jpg"}},
    {"HeadExactlyTwentyUnits", {u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrst0", u"abcdefghijklmnopqrsu"}},
    // An entry carries twelve bytes of a key: a number two digits to a byte, a unit in one to three.
    {"DigitsTwoToAByteByValue",
     {u"a 9", u"a 10", u"a 99", u"a 100", u"a 101", u"a 110", u"a 1000", u"a 1001", u"a 9990"}},
    {"NumberAcrossTheTwelfthByte", {u"abcdefghij 999", u"abcdefghij 12345", u"abcdefghij 12346", u"abcdefghij 123456"}},
    {"WideUnitsAcrossTheTwelfthByte",
     {u"abcdefghijz", u"abcdefghij\u00F7a", u"abcdefghij\u00F7b", u"abcdefghij\u2192a", u"abcdefghij\u2192b",
      u"abcdefghij\xDC80"}},
    {"EqualTwelveBytesThenTheRest", {u"abcdefghijkl", u"abcdefghijkl 2", u"abcdefghijkl 10", u"abcdefghijkla"}},
    {"NonAsciiInTheTail",
     {u"holiday pictures from the summer \u00E9t\u00E9 1", u"holiday pictures from the summer \u00C9t\u00E9 2"}},
    // Plain ASCII is read eight units at a time: the marks beside the letters keep their places,
    // at the start and past the first eight units.
    {"MarksBesideTheLettersAreNotFolded", {u"x@", u"x[", u"x`", u"xA", u"xb", u"XZ", u"xz", u"x{"}},
    {"MarksBesideTheLettersPastEightUnits",
     {u"abcdefghij@", u"abcdefghij[", u"abcdefghij`", u"abcdefghijA", u"ABCDEFGHIJz", u"abcdefghij{"}},
    {"NumbersStartingAtEachUnitOfTheFirstEight",
     {u"abcdefg9", u"abcdefg12", u"abcdefgh3", u"abcdefgh10", u"abcdefgh12", u"abcdefgha"}},
    {"NumbersOfSevenAndEightDigits",
     {u"a 999999", u"a 1000000", u"a 9999999", u"a 10000000", u"a 10000001", u"a 99999999", u"a 100000000"}},
    {"LastOddDigitByValue", {u"a 100", u"a 105", u"a 109", u"a 110", u"a 11111", u"a 11119", u"a 11120"}},
    {"UnitsBeyondAsciiAmongTheFirstEight",
     {u"abc\u00E9f", u"ABC\u00C9g", u"abc\u00F7", u"ab\xDC80", u"ab\xDC81", u"\uFF21b", u"\uFF41c"}},
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.rule; }

class SortNaturallyCase : public testing::TestWithParam<OrderCase> {};

TEST_P(SortNaturallyCase, OrdersWhateverTheListingOrder) {
  const Names& expected = GetParam().expected;
  NaturalSortBuffers buffers;
  EXPECT_EQ(Sorted(Names(expected.rbegin(), expected.rend()), buffers), expected);
  Names rotated = expected;
  std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
  EXPECT_EQ(Sorted(rotated, buffers), expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, SortNaturallyCase, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(SortNaturally, BuffersServeListingsOfEverySize) {
  NaturalSortBuffers buffers;
  Names big;
  for (int number = 500; number > 0; --number) big.push_back(u"n" + std::u16string(1, u'a' + number % 26) + u"x");
  big = Sorted(big, buffers);
  EXPECT_TRUE(std::is_sorted(big.begin(), big.end(), [](const auto& l, const auto& r) { return l[1] < r[1]; }));

  EXPECT_EQ(Sorted(Names{u"b", u"A"}, buffers), (Names{u"A", u"b"}));
  EXPECT_TRUE(Sorted(Names{}, buffers).empty());
}

// The order spelled out on whole names: folded units, each run of digits by its value (the count of
// significant digits, then the digits), and the exact text when all that is equal.
std::u16string FullKey(const std::u16string& name) {
  std::u16string key;
  for (std::size_t at = 0; at < name.size();) {
    if (name[at] < u'0' || name[at] > u'9') {
      key += FoldForOrder(name[at++]);
      continue;
    }
    while (at + 1 < name.size() && name[at] == u'0' && name[at + 1] >= u'0' && name[at + 1] <= u'9') ++at;
    const std::size_t start = at;
    while (at < name.size() && name[at] >= u'0' && name[at] <= u'9') ++at;
    key += u'0';
    key += static_cast<char16_t>(at - start);
    key.append(name, start, at - start);
  }
  return key;
}

// Many names that agree far into their keys, in every shape the sorting treats apart: long shared
// prefixes, numbers of every length (their digits reaching across the units each pass looks at),
// leading zeros, case and accents, undecodable bytes, names that are prefixes of others. Whatever
// depth the names part at, the rows must come out in the order of their whole keys.
TEST(SortNaturally, AgreesWithTheOrderOfWholeKeysOnManyNames) {
  std::mt19937 random(12);
  const std::u16string kPieces[] = {
      u"photo ", u"Photo ", u"IMG_", u"img_", u"\u00C9t\u00E9 ", u"0", u"00", u"7", u"42", u"2024", u"123456", u"-",
      u".jpg", u".JPG", u"a", u"B",
      // a byte no encoding decoded, a character beyond 16 bits, units of two and three bytes
      u"\xDCE9", u"\xD83D\xDCF7", u"\u2192", u"\u00F7",
      // marks beside the letters, numbers read whole or a unit at a time, a wide letter that folds
      u"@", u"[", u"`", u"{", u"Z", u"1234567", u"12345678", u"\uFF21"};
  Names names;
  for (int n = 0; n < 20000; ++n) {
    std::u16string name;
    for (std::size_t pieces = 1 + random() % 6; pieces > 0; --pieces) name += kPieces[random() % std::size(kPieces)];
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::shuffle(names.begin(), names.end(), random);

  std::vector<std::pair<std::u16string, std::u16string>> keyed;
  for (const std::u16string& name : names) keyed.emplace_back(FullKey(name), name);
  std::sort(keyed.begin(), keyed.end());
  Names expected;
  for (const auto& [key, name] : keyed) expected.push_back(name);
  NaturalSortBuffers buffers;
  EXPECT_EQ(Sorted(names, buffers), expected);
}

TEST(FoldForOrder, LowerCaseWithoutAccent) {
  const std::pair<char16_t, char16_t> kFolds[] = {
      {u'A', u'a'},           {u'z', u'z'},           {u'0', u'0'},           {u'_', u'_'},
      {u'\u00C9', u'e'},      {u'\u00E9', u'e'},      {u'\u00C6', u'\u00E6'}, {u'\u00B5', u'\u03BC'},
      {u'\u03A9', u'\u03C9'}, {u'\u0416', u'\u0436'}, {u'\uAC00', u'\u1100'}, {u'\xD83D', u'\xD83D'},
      {u'\uFF21', u'\uFF41'},
  };
  for (const auto& [unit, folded] : kFolds) EXPECT_EQ(FoldForOrder(unit), folded) << int(unit);
}

}  // namespace
}  // namespace quillmark
