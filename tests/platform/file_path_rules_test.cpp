/*
 * Table-driven check of IsPlainNameInSameFolder: each row pairs an old path with a candidate new
 * path and the expected verdict, and one test walks the whole table. Accepted rows keep the old
 * path's folder prefix exactly and add one name after it. Rejected rows cover empty, dot and
 * dot-dot names, nested or other folders, prefixes that differ in case, NUL, and broken
 * surrogates. On Windows the table adds drive and backslash forms and reserved device names.
 * Elsewhere a backslash, a colon, a trailing blank and three dots count as ordinary name
 * characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/file_ops.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// One table row; rule is streamed with a failing expectation, so it names the row that broke.
struct PathRuleRow {
  const char* rule;
  // Held as std::u16string, not a pointer, so a row can keep an embedded NUL or an unpaired
  // surrogate at its full length.
  std::u16string oldPath;
  std::u16string newPath;
  bool accepted;
};

// Accepted rows include names with a leading blank, dash or dot, so the check only limits where
// the name sits and how it is encoded, not how it starts.
TEST(IsPlainNameInSameFolder, AcceptsOnlyAPlainNameBehindTheOldPathsOwnFolder) {
  // The NUL row needs the s suffix, because building a u16string from a bare literal stops at the
  // first NUL and would test "/d/b" instead. The lone low surrogate row is split into two literals
  // because b is a hex digit and would otherwise extend the escape.
  const PathRuleRow rows[] = {
      {"plain name in the same folder", u"/d/a.txt", u"/d/b.txt", true},
      {"plain name in the root folder", u"/a.txt", u"/b.txt", true},
      {"old path without any folder", u"a.txt", u"b.txt", true},
      {"leading blank", u"/d/a.txt", u"/d/ b.txt", true},
      {"leading dash", u"/d/a.txt", u"/d/-rf", true},
      {"leading dot", u"/d/a.txt", u"/d/.hidden", true},
      {"character beyond the first plane as a surrogate pair", u"/d/a.txt", u"/d/\xD83D\xDE00.txt", true},
      {"byte that is not UTF-8, escaped", u"/d/a.txt", u"/d/caf\xDCE9.txt", true},
      {"replacement character", u"/d/a.txt", u"/d/caf\uFFFD.txt", true},

      {"empty name", u"/d/a.txt", u"/d/", false},
      {"dot", u"/d/a.txt", u"/d/.", false},
      {"dot dot", u"/d/a.txt", u"/d/..", false},
      {"separator alone", u"/d/a.txt", u"/", false},
      {"empty new path", u"/d/a.txt", u"", false},
      {"name in a sub folder", u"/d/a.txt", u"/d/sub/b.txt", false},
      {"name behind dot dot", u"/d/a.txt", u"/d/../b.txt", false},
      {"name in another folder", u"/d/a.txt", u"/e/b.txt", false},
      {"folder that only begins like the old one", u"/d/a.txt", u"/dd/b.txt", false},
      {"prefix differing in case", u"/d/a.txt", u"/D/b.txt", false},
      {"relative name for an absolute old path", u"/d/a.txt", u"b.txt", false},
      {"old path naming no file", u"/d/", u"/d/b.txt", false},
      {"empty old path", u"", u"b.txt", false},
      {"NUL inside the name", u"/d/a.txt", u"/d/b\0.txt"s, false},
      {"lone high surrogate", u"/d/a.txt", u"/d/b\xD800.txt", false},
      {"high surrogate at the end", u"/d/a.txt", u"/d/b\xD83D", false},
      {"lone low surrogate", u"/d/a.txt",
       u"/d/\xDC00"
       u"b.txt",
       false},
      {"pair in the wrong order", u"/d/a.txt", u"/d/\xDE00\xD83D.txt", false},
      {"lone low surrogate that escapes no byte", u"/d/a.txt", u"/d/x\xDE00.txt", false},
#ifdef _WIN32
      {"drive root", u"C:\\a.txt", u"C:\\b.txt", true},
      {"backslash folders", u"C:\\d\\a.txt", u"C:\\d\\b.txt", true},
      {"backslash in the name", u"C:\\d\\a.txt", u"C:\\d\\x\\y", false},
      {"slash in the name", u"C:\\d\\a.txt", u"C:\\d\\x/y", false},
      {"colon in the name", u"C:\\d\\a.txt", u"C:\\d\\b:stream", false},
      {"drive-relative name", u"C:\\d\\a.txt", u"C:\\d\\C:b.txt", false},
      {"trailing blank", u"C:\\d\\a.txt", u"C:\\d\\b.txt ", false},
      {"trailing dot", u"C:\\d\\a.txt", u"C:\\d\\b.", false},
      {"three dots", u"C:\\d\\a.txt", u"C:\\d\\...", false},
      {"device name", u"C:\\d\\a.txt", u"C:\\d\\NUL", false},
      {"device name in lower case with an extension", u"C:\\d\\a.txt", u"C:\\d\\nul.txt", false},
      {"device name with two extensions", u"C:\\d\\a.txt", u"C:\\d\\Con.tar.gz", false},
      {"device name with blanks before the dot", u"C:\\d\\a.txt", u"C:\\d\\aux  .txt", false},
      {"printer", u"C:\\d\\a.txt", u"C:\\d\\prn", false},
      {"console input", u"C:\\d\\a.txt", u"C:\\d\\CONIN$", false},
      {"console output", u"C:\\d\\a.txt", u"C:\\d\\conout$.log", false},
      {"serial port 0", u"C:\\d\\a.txt", u"C:\\d\\COM0", false},
      {"serial port 9", u"C:\\d\\a.txt", u"C:\\d\\com9.txt", false},
      {"parallel port", u"C:\\d\\a.txt", u"C:\\d\\LPT1", false},
      {"serial port with superscript one", u"C:\\d\\a.txt", u"C:\\d\\COM\u00B9", false},
      {"parallel port with superscript three", u"C:\\d\\a.txt", u"C:\\d\\lpt\u00B3.txt", false},
      {"port number 10", u"C:\\d\\a.txt", u"C:\\d\\COM10", true},
      {"superscript four", u"C:\\d\\a.txt", u"C:\\d\\COM\u2074", true},
      {"port without a number", u"C:\\d\\a.txt", u"C:\\d\\LPT", true},
      {"device name inside a word", u"C:\\d\\a.txt", u"C:\\d\\console.txt", true},
      {"device name as the extension", u"C:\\d\\a.txt", u"C:\\d\\x.nul", true},
      {"device name behind a leading dot", u"C:\\d\\a.txt", u"C:\\d\\.nul", true},
      {"device name with a blank inside", u"C:\\d\\a.txt", u"C:\\d\\N UL", true},
      {"old name ending in a dot", u"C:\\d\\a.", u"C:\\d\\b", true},
#else
      {"trailing blank", u"/d/a.txt", u"/d/b.txt ", true},
      {"three dots", u"/d/a.txt", u"/d/...", true},
      {"backslash is an ordinary character", u"/d/a.txt", u"/d/x\\y", true},
      {"colon is an ordinary character", u"/d/a.txt", u"/d/b:c", true},
#endif
  };
  // EXPECT_EQ rather than ASSERT_EQ, so one run reports every mismatching row, not just the first.
  for (const PathRuleRow& row : rows) {
    EXPECT_EQ(IsPlainNameInSameFolder(row.oldPath, row.newPath), row.accepted) << row.rule;
  }
}

}  // namespace
}  // namespace quillmark
