/*
 * Builds the reading note: the entry count in decimal, commas between groups of three digits.
 */
#include "ui/model/reading_note.h"

#include <algorithm>

namespace quillmark {

std::u16string ReadingNote(std::size_t entries) {
  std::u16string note = u"Reading\u2026";
  if (entries == 0) return note;
  std::u16string digits;
  for (int written = 0; entries > 0 || written == 0; ++written, entries /= 10) {
    // Digits are written lowest first, with a comma before every third, so 420000 builds
    // "000,024", which is then reversed.
    if (written > 0 && written % 3 == 0) digits.push_back(u',');
    digits.push_back(static_cast<char16_t>(u'0' + entries % 10));
  }
  std::reverse(digits.begin(), digits.end());
  return note + u" " + digits + (digits == u"1" ? u" file" : u" files");
}

}  // namespace quillmark
