#include "ui/model/shown_name.h"

namespace quillmark {
namespace {

// Escaped bytes sit at DC80 to DCFF; ShownName subtracts DC00 to get back 0x80 to 0xFF.
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The characters of Unicode's format class (Cf) in the first plane, which draw nothing.
bool IsInvisibleFormat(char16_t c) {
  return c == 0x00AD || (c >= 0x0600 && c <= 0x0605) || c == 0x061C || c == 0x06DD || c == 0x070F || c == 0x08E2 ||
         c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// Writes the low nine bits as three octal digits: 27 (0x1B) gives \033, and a trailing blank, 32,
// gives \040.
void AppendOctal(unsigned value, std::u16string& out) {
  out += u'\\';
  out += static_cast<char16_t>(u'0' + ((value >> 6) & 7));
  out += static_cast<char16_t>(u'0' + ((value >> 3) & 7));
  out += static_cast<char16_t>(u'0' + (value & 7));
}

void AppendHex4(unsigned value, std::u16string& out) {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out += u"\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

bool NeedsEscape(char16_t c) { return c == u'\\' || IsEscapedByte(c) || IsControl(c) || IsInvisibleFormat(c); }

}  // namespace

std::u16string ShownName(std::u16string_view name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == u' ') --end;
  bool plain = end == name.size();
  for (std::size_t i = 0; plain && i < end; ++i) plain = !NeedsEscape(name[i]);
  if (plain) return std::u16string(name);

  std::u16string shown;
  shown.reserve(name.size() + 8);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    // Tested first, so a trailing blank shows as \040 whatever the other branches would do.
    if (i >= end) {
      AppendOctal(u' ', shown);
    } else if (c == u'\\') {
      shown += u"\\\\";
    } else if (IsEscapedByte(c)) {
      AppendOctal(c - 0xDC00u, shown);
    } else if (IsControl(c)) {
      if (c < 0x100) {
        AppendOctal(c, shown);
      } else {
        AppendHex4(c, shown);
      }
    } else if (IsInvisibleFormat(c)) {
      AppendHex4(c, shown);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace quillmark
