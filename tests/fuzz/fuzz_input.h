#pragma once

// How the harnesses read their input, and the rules they check against, written out on their own
// so that a harness never takes the code it tests as its own oracle.
//
// An input is a list of fields separated by the byte 0x00. Within a field:
//   0x01 hi lo   one 16-bit unit, any value (a lone surrogate half, NUL, ...)
//   0x02 n       the unit before, 16 * n more times (long names from a short input)
// A field holds at most kMaxFieldUnits units, a little more than the 999 a name is worked in.
//   0x80..0x8F   one of the units in kNotableUnits
//   other bytes  the unit with that value (plain ASCII, or Latin-1 above 0x8F)
// Inputs stay readable and can be written by hand: "my old file.txt\0 \0-".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/path_separator.h"

namespace quillmark::fuzzing {

#define QUILLMARK_FUZZ_CHECK(condition)                                                       \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

inline constexpr char16_t kNotableUnits[16] = {
    u'.', u' ', u'/', u'\\', u':', 0xD83D, 0xDE00, 0xFFFD, 0x0000, 0x00E9, 0x20AC, u's', u'p', u'c', 0xFEFF, 0xDBFF,
};

inline constexpr std::size_t kMaxFieldUnits = 1100;

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool done() const { return at_ >= size_; }

  // The next field as a text; an empty text once the input is used up.
  std::u16string Text() {
    std::u16string text;
    const auto add = [&text](std::size_t times, char16_t unit) {
      text.append(std::min(times, kMaxFieldUnits - text.size()), unit);
    };
    while (at_ < size_) {
      const std::uint8_t byte = data_[at_++];
      if (byte == 0x00) break;
      if (byte == 0x01) {
        if (at_ + 2 > size_) {
          at_ = size_;
          break;
        }
        add(1, static_cast<char16_t>((data_[at_] << 8) | data_[at_ + 1]));
        at_ += 2;
      } else if (byte == 0x02) {
        const std::size_t times = at_ < size_ ? 16u * data_[at_++] : 0u;
        if (!text.empty()) add(times, text.back());
      } else if (byte >= 0x80 && byte <= 0x8F) {
        add(1, kNotableUnits[byte - 0x80]);
      } else {
        add(1, static_cast<char16_t>(byte));
      }
    }
    return text;
  }

  // The next field as raw bytes, for choices and counts.
  std::vector<std::uint8_t> Bytes() {
    std::vector<std::uint8_t> bytes;
    while (at_ < size_ && data_[at_] != 0x00) bytes.push_back(data_[at_++]);
    if (at_ < size_) ++at_;
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

inline std::uint8_t ByteAt(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  return index < bytes.size() ? bytes[index] : 0;
}

inline std::u16string Ascii(const char* text) {
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

inline std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The extension rule, positions counted from 1 as the user counts them: a dot at L-4, then L-3,
// then L-2 decides; the extension runs from that dot to the end.
inline std::optional<std::u16string> ExpectedExtension(const std::u16string& name) {
  const long length = static_cast<long>(name.size());
  for (const long position : {length - 4, length - 3, length - 2}) {
    if (position >= 1 && name[static_cast<std::size_t>(position - 1)] == u'.') {
      return name.substr(static_cast<std::size_t>(position - 1));
    }
  }
  return std::nullopt;
}

// The filter rule: before the first dot, each unit equal to the one-unit A becomes B (Convert)
// or nothing (Delete); from the first dot on, nothing changes. Names over 999 units come back
// whole, and an A of any other length matches nothing.
inline std::u16string ExpectedFilterName(const std::u16string& oldName, const std::u16string& a,
                                         const std::u16string& b, bool convert) {
  if (oldName.size() > 999 || a.size() != 1) return oldName;
  const std::size_t dot = oldName.find(u'.');
  const std::u16string head = oldName.substr(0, dot);
  std::u16string result;
  for (const char16_t c : head) {
    if (c != a[0]) {
      result += c;
    } else if (convert) {
      result += b;
    }
  }
  return dot == std::u16string::npos ? result : result + oldName.substr(dot);
}

// The directory prefix a command puts before every name: the path and one separator, unless the
// path already ends in one.
inline std::u16string ExpectedPrefix(const std::u16string& dirPath) {
  if (!dirPath.empty() && dirPath.back() == kPathSeparator) return dirPath;
  return dirPath + kPathSeparator;
}

// A name that stays in its folder: not empty, not "." or "..", no separator, no NUL, and every
// surrogate half paired, except U+DC80 to U+DCFF alone, which stand for bytes that are not UTF-8.
inline bool StaysInFolder(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == kPathSeparator || c == 0) return false;
#ifdef _WIN32
    if (c == u'/' || c == u':') return false;
#endif
    if (c >= 0xDC00 && c <= 0xDFFF && (c < 0xDC80 || c > 0xDCFF)) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

// A file list entry as a directory listing could show it: no separator and no NUL.
inline std::u16string ListedName(std::u16string text) {
  std::erase_if(text, [](char16_t c) {
#ifdef _WIN32
    if (c == u'/') return true;
#endif
    return c == kPathSeparator || c == 0;
  });
  return text;
}

}  // namespace quillmark::fuzzing
