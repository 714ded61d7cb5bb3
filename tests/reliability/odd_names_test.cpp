// Names a desktop really has: bytes that are not UTF-8, names at the length limit of the file
// system, characters beyond the first plane (two 16-bit halves), blanks at either end, and a dash
// in front. Each is renamed and copied through the commands, on real files.
#include <gtest/gtest.h>

#include "platform/name_codec.h"
#include "tests/reliability/scenario_runner.h"

namespace quillmark::testing {
namespace {

// Latin-1 bytes, as an old archive or another system leaves them; the byte that is not UTF-8 is
// listed as an escape of its own.
const std::string kLatin1Cafe = "caf\xE9.txt";
// Its look-alikes: the same word in UTF-8, and spelled with U+FFFD, which some desktops show for
// the byte that is not UTF-8.
const std::string kUtf8Cafe = "caf\xC3\xA9.txt";
const std::string kCafeWithReplacementCharacter = "caf\xEF\xBF\xBD.txt";
const std::string kTwoStrayBytes = "\xFF\xFE";
// U+1F600, one character of two 16-bit halves.
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::u16string kSmileHigh = u"\xD83D";
const std::u16string kSmileLow = u"\xDE00";
#ifdef _WIN32
// "x", 250 letters and ".txt": 255 UTF-16 units, the longest name Windows takes. Letters of one
// byte, so that a host file system that counts bytes (under Wine) takes the name as well.
std::string Longest(const std::string& first) { return first + std::string(250, 'e') + ".txt"; }
// One unit longer than the "x" it replaces.
const std::u16string kWiderThanX = NameFromBytes(kSmile);
#else
// "x", 125 two-byte characters and ".txt": 255 bytes, the longest name the file system takes.
std::string Longest(const std::string& first) {
  std::string name = first;
  for (int i = 0; i < 125; ++i) name += "\xC3\xA9";
  return name + ".txt";
}
// One byte longer than the "x" it replaces.
const std::u16string kWiderThanX = u"\u00e9";
#endif
const std::string kCommonNameTooLong(251, 'n');

const Scenario kOddNames[] = {
    {"NotUtf8ThenAnOrdinaryName",
     {FileIn(kLatin1Cafe), FileIn("cafe.txt")},
     {NameFromBytes(kLatin1Cafe), u"cafe.txt"},
     Filter{u"c", u"k", FilterMode::Convert},
     {{kLatin1Cafe, "kaf\xE9.txt"}, {"cafe.txt", "kafe.txt"}},
     {{kLatin1Cafe, "kaf\xE9.txt"}, {"cafe.txt", "kafe.txt"}}},
    // Three names a desktop may show alike: each selected one is renamed or copied exactly, and
    // its look-alikes stay as they are.
    {"NotUtf8BesideItsLookAlikes",
     {FileIn(kLatin1Cafe), FileIn(kUtf8Cafe), FileIn(kCafeWithReplacementCharacter)},
     {NameFromBytes(kLatin1Cafe)},
     Filter{u"c", u"k", FilterMode::Convert},
     {{kLatin1Cafe, "kaf\xE9.txt"}},
     {{kLatin1Cafe, "kaf\xE9.txt"}}},
    {"Utf8BesideItsLookAlikes",
     {FileIn(kLatin1Cafe), FileIn(kUtf8Cafe), FileIn(kCafeWithReplacementCharacter)},
     {NameFromBytes(kUtf8Cafe)},
     Filter{u"c", u"k", FilterMode::Convert},
     {{kUtf8Cafe, "kaf\xC3\xA9.txt"}},
     {{kUtf8Cafe, "kaf\xC3\xA9.txt"}}},
    {"ReplacementCharacterBesideItsLookAlikes",
     {FileIn(kLatin1Cafe), FileIn(kUtf8Cafe), FileIn(kCafeWithReplacementCharacter)},
     {NameFromBytes(kCafeWithReplacementCharacter)},
     Filter{u"c", u"k", FilterMode::Convert},
     {{kCafeWithReplacementCharacter, "kaf\xEF\xBF\xBD.txt"}},
     {{kCafeWithReplacementCharacter, "kaf\xEF\xBF\xBD.txt"}}},
    {"NotUtf8ByBatch",
     {FileIn(kTwoStrayBytes + ".txt"), FileIn("ok.txt")},
     {NameFromBytes(kTwoStrayBytes + ".txt"), u"ok.txt"},
     Batch{u"N"},
     {{kTwoStrayBytes + ".txt", "N1.txt"}, {"ok.txt", "N2.txt"}},
     {{kTwoStrayBytes + ".txt", "N1.txt"}, {"ok.txt", "N2.txt"}}},
    {"NotUtf8WithoutExtension",
     {FileIn(kTwoStrayBytes)},
     {NameFromBytes(kTwoStrayBytes)},
     Batch{u"N"},
     {{kTwoStrayBytes, "N1.unk"}},
     {{kTwoStrayBytes, "N1.unk"}}},
    {"NameOf255Bytes",
     {FileIn(Longest("x"))},
     {NameFromBytes(Longest("x"))},
     Filter{u"x", u"y", FilterMode::Convert},
     {{Longest("x"), Longest("y")}},
     {{Longest("x"), Longest("y")}}},
    {"NewNameOver255BytesByFilter",
     {FileIn(Longest("x")), FileIn("x.txt")},
     {NameFromBytes(Longest("x")), u"x.txt"},
     Filter{u"x", kWiderThanX, FilterMode::Convert},
     {{"x.txt", *NameToBytes(kWiderThanX) + ".txt"}},
     {{"x.txt", *NameToBytes(kWiderThanX) + ".txt"}}},
    {"NewNameOver255BytesByBatch", {FileIn("a.txt")}, {u"a.txt"}, Batch{NameFromBytes(kCommonNameTooLong)}, {}, {}},
    {"BeyondTheFirstPlaneKeptWhole",
     {FileIn(kSmile + " smile.txt")},
     {NameFromBytes(kSmile + " smile.txt")},
     Filter{u"spc", u"_", FilterMode::Convert},
     {{kSmile + " smile.txt", kSmile + "_smile.txt"}},
     {{kSmile + " smile.txt", kSmile + "_smile.txt"}}},
    {"BeyondTheFirstPlaneAsCommonName",
     {FileIn("a.txt")},
     {u"a.txt"},
     Batch{NameFromBytes(kSmile)},
     {{"a.txt", kSmile + "1.txt"}},
     {{"a.txt", kSmile + "1.txt"}}},
    // Converting or deleting one half leaves the other alone, which has no spelling on disk.
    {"FilterConvertsTheFirstHalf",
     {FileIn(kSmile + " smile.txt")},
     {NameFromBytes(kSmile + " smile.txt")},
     Filter{kSmileHigh, u"x", FilterMode::Convert},
     {},
     {}},
    {"FilterDeletesTheSecondHalf",
     {FileIn(kSmile + " smile.txt")},
     {NameFromBytes(kSmile + " smile.txt")},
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
     {NameFromBytes(kSmile + kSmile + ".txt")},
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
#ifdef _WIN32
     // A new name ending in a blank is refused there: other programs would see it trimmed.
     {{"   ", " 2.unk"}},
     {{"   ", " 2.unk"}}},
#else
     {{"end.txt ", " 1.txt "}, {"   ", " 2.unk"}},
     {{"end.txt ", " 1.txt "}, {"   ", " 2.unk"}}},
#endif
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
  if (const char* reason = WhyNotHere(scenario, mode)) GTEST_SKIP() << reason;
  RunScenario(scenario, mode);
  ++TheTally().oddNameCases;
}

INSTANTIATE_TEST_SUITE_P(RenameAndCopy, OddNames,
                         ::testing::Combine(::testing::ValuesIn(kOddNames),
                                            ::testing::Values(ApplyMode::Rename, ApplyMode::Copy)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == ApplyMode::Rename ? "_Rename" : "_Copy");
                         });

}  // namespace
}  // namespace quillmark::testing
