/*
 * Checks ReadingNote: zero entries give no count, one gives the singular "file", and counts from
 * 1,000 up group their digits in threes with commas.
 */
#include "ui/model/reading_note.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

TEST(ReadingNoteTest, TellsTheEntriesFoundWithTheirDigitsGrouped) {
  struct Case {
    std::size_t entries;
    std::u16string_view note;
  };
  // clang-format off
  const Case cases[] = {
      {0,       u"Reading\u2026"},
      {1,       u"Reading\u2026 1 file"},
      {999,     u"Reading\u2026 999 files"},
      {1000,    u"Reading\u2026 1,000 files"},
      {420000,  u"Reading\u2026 420,000 files"},
      {1234567, u"Reading\u2026 1,234,567 files"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ReadingNote(c.entries), c.note) << c.entries;
}

}  // namespace
}  // namespace quillmark
