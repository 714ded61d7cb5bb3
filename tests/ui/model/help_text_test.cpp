/*
 * Checks kHelpText in two ways. The first test compares its opening lines exactly, trailing blanks
 * included. The second checks that a "User Agreement" heading comes later and that every line ends
 * in a carriage return and line feed. Lines splits the text on each such pair, which both tests
 * rely on. Blanks builds the all-blank lines and padding the expected text contains.
 */
#include "ui/model/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmark {
namespace {

// Only a CR LF pair splits lines, so a lone LF stays inside a line. A text without pairs gives one
// line, and a text ending in a pair gives an empty last line.
std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u"\r\n", start);
    lines.emplace_back(text.substr(start, end == std::u16string_view::npos ? text.npos : end - start));
    if (end == std::u16string_view::npos) return lines;
    start = end + 2;
  }
}

std::u16string Blanks(std::size_t count) { return std::u16string(count, u' '); }

// The opening help, line by line, blanks included: its lines break where they were written.
TEST(HelpText, OpensWithTheGivenLines) {
  // clang-format off
  const std::vector<std::u16string> given = {
      u"The Quillmark 2000 is a simple",
      u"file naming utility. It is can perform two ",
      u"types of renaming tasks: Filter Renaming ",
      u"and Batch Renaming ",
      Blanks(15),
      u"1) Filter Rename:",
      u"The filter option allows you to convert a ",
      u"single character (A)  in the name of file ",
      u"to  another character (B)  or delete that ",
      u"character (A) from the files name. You ",
      u"can only enter a single character at a ",
      u"time except for blank spaces which can ",
      u"be represented as 'spc'    ",
      Blanks(21),
      u"2) Batch Rename:" + Blanks(34),
      u"This feature allows you select several ",
      u"files and give them a common name ",
      u"plus a incremented number.   ",
      std::u16string(49, u'-'),
  };
  // clang-format on
  const std::vector<std::u16string> lines = Lines(kHelpText);
  // More lines than given shows that the help text goes on after its opening.
  ASSERT_GT(lines.size(), given.size());
  for (std::size_t line = 0; line < given.size(); ++line) EXPECT_EQ(lines[line], given[line]) << "line " << line + 1;
}

TEST(HelpText, GoesOnWithTheUserAgreementAndBreaksLinesTheWindowsWay) {
  const std::u16string_view text = kHelpText;
  std::size_t returns = 0;
  std::size_t feeds = 0;
  std::size_t pairs = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    returns += text[at] == u'\r';
    feeds += text[at] == u'\n';
    // Near the end, substr yields fewer than two units, which never equals the pair.
    pairs += text.substr(at, 2) == u"\r\n";
  }
  // Every line break is a carriage return and a line feed; none stands alone.
  EXPECT_EQ(returns, pairs);
  EXPECT_EQ(feeds, pairs);

  const std::vector<std::u16string> lines = Lines(text);
  std::size_t heading = 0;
  while (heading < lines.size() && lines[heading] != Blanks(12) + u"User Agreement") ++heading;
  EXPECT_GT(heading, 18u) << "the heading, indented by 12 blanks, follows line 19";
  // If the heading is missing, heading equals lines.size() and this fails. Otherwise it requires
  // at least one line after the heading.
  EXPECT_LT(heading + 1, lines.size());
}

}  // namespace
}  // namespace quillmark
