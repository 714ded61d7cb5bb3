// Names a desktop really has: bytes that are not UTF-8, names at the length limit of the file
// system, characters beyond the first plane (two 16-bit halves), blanks at either end, and a dash
// in front. Each is renamed and copied through the commands, on real files.
#include <gtest/gtest.h>

#include "tests/reliability/real_world.h"

namespace quillmark::testing {
namespace {

// Latin-1 bytes, as an old archive or another system leaves them; a desktop lists each as U+FFFD.
const std::string kLatin1Cafe = "caf\xE9.txt";
// The name a desktop shows for kLatin1Cafe, spelled for real with U+FFFD.
const std::string kCafeWithReplacementCharacter = "caf\xEF\xBF\xBD.txt";
const std::string kTwoStrayBytes = "\xFF\xFE";
// U+1F600, one character of two 16-bit halves.
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::u16string kSmileHigh = u"\xD83D";
const std::u16string kSmileLow = u"\xDE00";
// "x", 125 two-byte characters and ".txt": 255 bytes, the longest name the file system takes.
std::string Longest(const std::string& first) {
  std::string name = first;
  for (int i = 0; i < 125; ++i) name += "\xC3\xA9";
  return name + ".txt";
}
const std::string kCommonNameTooLong(251, 'n');

const Scenario kOddNames[] = {
    {"NotUtf8ThenAnOrdinaryName",
     {FileIn(kLatin1Cafe), FileIn("cafe.txt")},
     {Text(kLatin1Cafe), u"cafe.txt"},
     Filter{u"c", u"k", FilterMode::Convert},
     {{"cafe.txt", "kafe.txt"}},
     {{"cafe.txt", "kafe.txt"}}},
    // Both are listed as "caf\uFFFD.txt"; acting on the text would reach the look-alike, which
    // the user never selected, so neither is renamed or copied.
    {"NotUtf8BesideItsLookAlike",
     {FileIn(kLatin1Cafe), FileIn(kCafeWithReplacementCharacter)},
     {Text(kLatin1Cafe)},
     Filter{u"c", u"k", FilterMode::Convert},
     {},
     {}},
    {"NotUtf8ByBatch",
     {FileIn(kTwoStrayBytes + ".txt"), FileIn("ok.txt")},
     {Text(kTwoStrayBytes + ".txt"), u"ok.txt"},
     Batch{u"N"},
     {{"ok.txt", "N2.txt"}},
     {{"ok.txt", "N2.txt"}}},
    {"NotUtf8WithoutExtension",
     {FileIn(kTwoStrayBytes)},
     {Text(kTwoStrayBytes)},
     Batch{u"N"},
     {},
     {}},
    {"NameOf255Bytes",
     {FileIn(Longest("x"))},
     {Text(Longest("x"))},
     Filter{u"x", u"y", FilterMode::Convert},
     {{Longest("x"), Longest("y")}},
     {{Longest("x"), Longest("y")}}},
    {"NewNameOver255BytesByFilter",
     {FileIn(Longest("x")), FileIn("x.txt")},
     {Text(Longest("x")), u"x.txt"},
     Filter{u"x", u"\u00e9", FilterMode::Convert},
     {{"x.txt", "\xC3\xA9.txt"}},
     {{"x.txt", "\xC3\xA9.txt"}}},
    {"NewNameOver255BytesByBatch",
     {FileIn("a.txt")},
     {u"a.txt"},
     Batch{Text(kCommonNameTooLong)},
     {},
     {}},
    {"BeyondTheFirstPlaneKeptWhole",
     {FileIn(kSmile + " smile.txt")},
     {Text(kSmile + " smile.txt")},
     Filter{u"spc", u"_", FilterMode::Convert},
     {{kSmile + " smile.txt", kSmile + "_smile.txt"}},
     {{kSmile + " smile.txt", kSmile + "_smile.txt"}}},
    {"BeyondTheFirstPlaneAsCommonName",
     {FileIn("a.txt")},
     {u"a.txt"},
     Batch{Text(kSmile)},
     {{"a.txt", kSmile + "1.txt"}},
     {{"a.txt", kSmile + "1.txt"}}},
    // Converting or deleting one half leaves the other alone, which has no spelling on disk.
    {"FilterConvertsTheFirstHalf",
     {FileIn(kSmile + " smile.txt")},
     {Text(kSmile + " smile.txt")},
     Filter{kSmileHigh, u"x", FilterMode::Convert},
     {},
     {}},
    {"FilterDeletesTheSecondHalf",
     {FileIn(kSmile + " smile.txt")},
     {Text(kSmile + " smile.txt")},
     Filter{kSmileLow, u"", FilterMode::Delete},
     {},
     {}},
    {"FilterWritesAHalfAsB",
     {FileIn("a b.txt")},
     {u"a b.txt"},
     Filter{u"spc", kSmileHigh, FilterMode::Convert},
     {},
     {}},
    // Both halves replaced by the halves of another character: a whole character again.
    {"FilterTurnsOneCharacterIntoAnother",
     {FileIn(kSmile + kSmile + ".txt")},
     {Text(kSmile + kSmile + ".txt")},
     Filter{kSmileLow, u"\xDE01", FilterMode::Convert},
     {{kSmile + kSmile + ".txt", "\xF0\x9F\x98\x81\xF0\x9F\x98\x81.txt"}},
     {{kSmile + kSmile + ".txt", "\xF0\x9F\x98\x81\xF0\x9F\x98\x81.txt"}}},
    {"BlanksAtTheStartAndBeforeTheDotDeleted",
     {FileIn(" lead.txt"), FileIn("trail .txt")},
     {u" lead.txt", u"trail .txt"},
     Filter{u"spc", u"", FilterMode::Delete},
     {{" lead.txt", "lead.txt"}, {"trail .txt", "trail.txt"}},
     {{" lead.txt", "lead.txt"}, {"trail .txt", "trail.txt"}}},
    {"BlanksAtTheEndAndBlanksOnly",
     {FileIn("end.txt "), FileIn("   ")},
     {u"end.txt ", u"   "},
     Batch{u" "},
     {{"end.txt ", " 1.txt "}, {"   ", " 2.unk"}},
     {{"end.txt ", " 1.txt "}, {"   ", " 2.unk"}}},
    {"DashInFront",
     {FileIn("-rf.txt"), FileIn("--help")},
     {u"-rf.txt", u"--help"},
     Filter{u"-", u"_", FilterMode::Convert},
     {{"-rf.txt", "_rf.txt"}, {"--help", "__help"}},
     {{"-rf.txt", "_rf.txt"}, {"--help", "__help"}}},
    {"DashInFrontOfTheCommonName",
     {FileIn("a.txt"), FileIn("-")},
     {u"a.txt", u"-"},
     Batch{u"-n"},
     {{"a.txt", "-n1.txt"}, {"-", "-n2.unk"}},
     {{"a.txt", "-n1.txt"}, {"-", "-n2.unk"}}},
};

class OddNames : public ::testing::TestWithParam<std::tuple<Scenario, ApplyMode>> {};

TEST_P(OddNames, WorkOrFailWithoutTouchingAnotherFile) {
  const auto& [scenario, mode] = GetParam();
  RunScenario(scenario, mode);
  ++TheTally().oddNameCases;
}

INSTANTIATE_TEST_SUITE_P(
    RenameAndCopy, OddNames,
    ::testing::Combine(::testing::ValuesIn(kOddNames), ::testing::Values(ApplyMode::Rename, ApplyMode::Copy)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == ApplyMode::Rename ? "_Rename" : "_Copy");
    });

}  // namespace
}  // namespace quillmark::testing
