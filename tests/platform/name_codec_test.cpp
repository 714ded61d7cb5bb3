#include "platform/name_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

struct CodecCase {
  const char* rule;
  std::string bytes;
  std::u16string text;
};

void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.rule; }

class NameCodec : public testing::TestWithParam<CodecCase> {};

TEST_P(NameCodec, DecodesAndReadsBack) {
  const CodecCase& c = GetParam();
  EXPECT_EQ(NameFromBytes(c.bytes), c.text);
  const auto bytes = NameToBytes(c.text);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, c.bytes);
}

const CodecCase kCases[] = {
    {"Ascii", "report.txt", u"report.txt"},
    {"Empty", "", u""},
    {"TwoByteUtf8", "caf\xC3\xA9.txt", u"caf\u00E9.txt"},
    {"ThreeByteUtf8", "\xE6\x97\xA5.txt", u"\u65E5.txt"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFreport.txt", u"\uFEFFreport.txt"},
    {"ReplacementCharacterIsRealText", "a\xEF\xBF\xBD.txt", u"a\uFFFD.txt"},
    {"FourByteUtf8", "\xF0\x9F\x93\x84", u"\U0001F4C4"},
    {"Latin1ByteEscaped", "caf\xE9.txt", u"caf\xDCE9.txt"},
    {"CutSequenceEscaped", "a\xC3", u"a\xDCC3"},
    {"StrayContinuationEscaped", "\x80x", u"\xDC80x"},
    {"OverlongSlashEscaped", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"EncodedSurrogateEscaped", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"AboveUnicodeEscaped", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
};

INSTANTIATE_TEST_SUITE_P(Names, NameCodec, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(NameCodecRefuses, TextsNoNameDecodesTo) {
  const std::u16string refused[] = {
      std::u16string(u"a\0b", 3),  // NUL would cut the name short
      u"a\xD800",                  // a lone high surrogate
      u"a\xDC10",                  // a low surrogate no byte escapes to
      u"\xDCC3\xDCA9",             // escapes that read back as a real character
  };
  for (const auto& text : refused) EXPECT_FALSE(NameToBytes(text).has_value());
}

TEST(NameCodecRoundTrip, EveryTwoByteNameKeepsItsBytes) {
  // Two bytes cover every lead with every follower, so every decoding branch meets every next byte.
  for (int first = 1; first < 256; ++first) {
    for (int second = 1; second < 256; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      const auto back = NameToBytes(NameFromBytes(bytes));
      ASSERT_TRUE(back.has_value()) << first << ' ' << second;
      ASSERT_EQ(*back, bytes) << first << ' ' << second;
    }
  }
}

TEST(NameCodecRoundTrip, ACharacterAnywhereInALongAsciiNameIsDecodedInPlace) {
  // ASCII is widened a word at a time and in runs of a bounded length: a character beyond ASCII
  // (and an escaped byte) at every place, inside a word, at the end of one or of a run, stays there.
  const std::string ascii = "photo 0123456789 abcdefghijklmnopqrstuvwxyz";
  std::string bytes;
  while (bytes.size() < 300) bytes += ascii;
  for (const auto& [inserted, unit] : {std::pair<std::string, char16_t>{"\xC3\xA9", u'\u00E9'}, {"\xE9", u'\xDCE9'}}) {
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
      const std::string name = bytes.substr(0, at) + inserted + bytes.substr(at);
      std::u16string expected(bytes.begin(), bytes.end());
      expected.insert(at, 1, unit);
      ASSERT_EQ(NameFromBytes(name), expected) << at;
      ASSERT_EQ(NameFromBytes(bytes.substr(0, at)), std::u16string(bytes.begin(), bytes.begin() + at)) << at;
    }
  }
}

}  // namespace
}  // namespace quillmark
