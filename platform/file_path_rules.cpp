#include <string>
#include <string_view>

#include "engine/path_separator.h"
#include "platform/file_ops.h"

namespace quillmark {
namespace {

bool IsSeparator(char16_t c) {
#ifdef _WIN32
  // Win32 takes either slash as a directory separator, so a name may hold neither.
  return c == kPathSeparator || c == u'/';
#else
  return c == kPathSeparator;
#endif
}

// A character that cannot stand in a plain name: it would either reach another directory (a
// separator; on Windows also a colon, which names a drive or a stream) or it cannot be passed to
// the file system faithfully (NUL ends the name early).
bool IsForbiddenInName(char16_t c) {
#ifdef _WIN32
  if (c == u':') return true;
#endif
  return c == u'\0' || IsSeparator(c);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

bool IsPlainName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (IsForbiddenInName(c)) return false;
    // A pair is one character beyond the first plane. Alone, only U+DC80 to U+DCFF stand for
    // something on disk (a byte that is not UTF-8, as the name codec escapes it); any other lone
    // half is what is left of a character that a rule cut in two.
    if (IsHighSurrogate(c)) {
      if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1])) return false;
      ++i;
    } else if (IsLowSurrogate(c) && !IsEscapedByte(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsPlainNameInSameFolder(const std::u16string& oldPath, const std::u16string& newPath) {
  std::size_t nameStart = oldPath.size();
  while (nameStart > 0 && !IsSeparator(oldPath[nameStart - 1])) --nameStart;
  if (nameStart == oldPath.size()) return false;  // the old path names a directory, not a file

  const std::u16string_view prefix(oldPath.data(), nameStart);
  const std::u16string_view target(newPath);
  if (!target.starts_with(prefix)) return false;
  return IsPlainName(target.substr(prefix.size()));
}

}  // namespace quillmark
