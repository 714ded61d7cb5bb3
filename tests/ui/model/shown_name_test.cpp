/*
 * Checks ShownName, which turns a file name into the text shown in a list, in two ways. One test
 * compares it with a table of names and their expected shown text. The other checks that names
 * differing only in what cannot be seen still show as different texts.
 */
#include "ui/model/shown_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// One table case: `what` tags the case in a failure message, `name` is the input and `shown` the
// exact text ShownName must return.
struct ShownRow {
  const char* what;
  std::u16string name;
  std::u16string shown;
};

// clang-format off
const ShownRow kShownRows[] = {
    {"a plain name shows as it is", u"Holiday 1.jpg", u"Holiday 1.jpg"},
    {"letters of every script show as they are", u"caf\u00E9 \u65E5\u672C.txt", u"caf\u00E9 \u65E5\u672C.txt"},
    {"a byte that is not UTF-8 shows as its octal escape", u"caf\xDCE9.txt", u"caf\\351.txt"},
    {"a real replacement character shows as itself", u"caf\uFFFD.txt", u"caf\uFFFD.txt"},
    {"a byte-order mark shows as its code", u"\uFEFFa.txt", u"\\uFEFFa.txt"},
    {"a zero-width space shows as its code", u"a\u200B.txt", u"a\\u200B.txt"},
    {"a backslash is doubled, so no escape can be typed", u"caf\\351.txt", u"caf\\\\351.txt"},
    {"blanks at the end show as escapes, inner ones stay", u"a b.txt  ", u"a b.txt\\040\\040"},
    {"a control character shows as its octal escape", u"a\nb", u"a\\012b"},
};
// clang-format on

TEST(ShownName, EscapesWhatCannotBeSeenOrTold) {
  for (const ShownRow& row : kShownRows) {
    // Every failure inside the loop carries the row's description, so the failing case can be told
    // apart.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ShownName(row.name), row.shown);
  }
}

// Names that differ only in what does not show look different in the list.
TEST(ShownName, NamesThatDifferShowDifferently) {
  const std::vector<std::u16string> names = {u"caf\xDCE9.txt", u"caf\xDCE8.txt", u"caf\uFFFD.txt", u"caf\\351.txt",
                                             u"\uFEFFcaf.txt", u"caf.txt",       u"caf.txt ",      u"caf.txt\\040"};
  std::set<std::u16string> shown;
  // The set drops duplicates, so its size equals the eight inputs only if no two names map to the
  // same shown text; for example "caf.txt " must become "caf.txt\\040" while a typed
  // "caf.txt\\040" becomes "caf.txt\\\\040".
  for (const std::u16string& name : names) shown.insert(ShownName(name));
  EXPECT_EQ(shown.size(), names.size());
}

}  // namespace
}  // namespace quillmark
