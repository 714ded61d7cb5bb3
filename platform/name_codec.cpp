#include "platform/name_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace quillmark {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `bytes` and its code point, or a
// length of 0 when the first byte does not begin one. Overlong forms, surrogates and code points
// above U+10FFFF are not well formed.
std::size_t DecodeOne(std::string_view bytes, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(next)) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

void AppendUtf16(std::u16string& text, char32_t codePoint) {
  if (codePoint < 0x10000) {
    text += static_cast<char16_t>(codePoint);
  } else {
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  }
}

void AppendUtf8(std::string& bytes, char32_t c) {
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void AppendNameFromBytes(std::string_view bytes, std::u16string& text) {
  while (!bytes.empty()) {
    // Plain ASCII, most of most names, needs no decoding: a run of it is widened on the stack and
    // appended in one go, where a unit appended at a time checked the text's room each time (a
    // quarter of reading a folder).
    char16_t wide[128];
    const std::size_t most = std::min(bytes.size(), std::size(wide));
    std::size_t ascii = 0;
    // Eight bytes at a time while none has its high bit set, one test a word instead of one a
    // byte; the last bytes of a run as the eight that end it, some of them again.
    const auto asciiWord = [&](std::size_t at) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) return false;
      for (std::size_t i = 0; i < 8; ++i) wide[at + i] = static_cast<unsigned char>(bytes[at + i]);
      return true;
    };
    while (ascii + 8 <= most && asciiWord(ascii)) ascii += 8;
    if (ascii < most && ascii >= 8 && most - ascii < 8 && asciiWord(most - 8)) ascii = most;
    for (; ascii < most && static_cast<unsigned char>(bytes[ascii]) < 0x80; ++ascii) {
      wide[ascii] = static_cast<unsigned char>(bytes[ascii]);
    }
    if (ascii > 0) {
      text.append(wide, ascii);
      bytes.remove_prefix(ascii);
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = DecodeOne(bytes, codePoint);
    if (length == 0) {
      text += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
    } else {
      AppendUtf16(text, codePoint);
      bytes.remove_prefix(length);
    }
  }
}

std::u16string NameFromBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  AppendNameFromBytes(bytes, text);
  return text;
}

std::optional<std::string> NameToBytes(std::u16string_view text) {
  // Most names are ASCII throughout, or start so: those units are their own bytes.
  std::string bytes(text.size(), '\0');
  std::size_t ascii = 0;
  for (; ascii < text.size(); ++ascii) {
    const char16_t unit = text[ascii];
    if (unit == 0 || unit >= 0x80) break;
    bytes[ascii] = static_cast<char>(unit);
  }
  if (ascii == text.size()) return bytes;
  bytes.resize(ascii);
  bytes.reserve(text.size() + text.size() / 2);
  bool escaped = false;
  for (std::size_t i = ascii; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == 0) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      bytes += static_cast<char>(unit - kEscapeBase);
      escaped = true;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return std::nullopt;
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  // Escaped bytes next to each other, or next to other bytes, could form a well-formed sequence
  // that lists as another text; only a text that reads back as itself names a file.
  if (escaped && NameFromBytes(bytes) != text) return std::nullopt;
  return bytes;
}

}  // namespace quillmark
