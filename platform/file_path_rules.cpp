#include <string>
#include <string_view>

#include "platform/path_separator.h"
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

#ifdef _WIN32
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

// A digit as a port number: 0 to 9, and the superscripts one to three, which Win32 also takes.
bool IsPortDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

// A name that ordinary Win32 calls turn into a device, whatever follows its first dot: "nul",
// "NUL.txt", "Com1 .log". A file given such a name opens the device instead for every other program.
bool IsDeviceName(std::u16string_view name) {
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  for (const std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  }
  return base.size() == 4 && IsPortDigit(base[3]) &&
         (EqualsIgnoringAsciiCase(base.substr(0, 3), u"COM") || EqualsIgnoringAsciiCase(base.substr(0, 3), u"LPT"));
}
#endif

}  // namespace

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
#ifdef _WIN32
  // Ordinary Win32 calls drop dots and blanks at the end of a name, so every other program would
  // see the file under a name it cannot reach, or under someone else's name.
  if (name.back() == u'.' || name.back() == u' ' || IsDeviceName(name)) return false;
#endif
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

bool IsPlainNameInSameFolder(const std::u16string& oldPath, const std::u16string& newPath) {
  std::size_t nameStart = oldPath.size();
  while (nameStart > 0 && !IsSeparator(oldPath[nameStart - 1])) --nameStart;
  if (nameStart == oldPath.size()) return false;  // the old path names a directory, not a file

  const std::u16string_view prefix(oldPath.data(), nameStart);
  const std::u16string_view target(newPath);
  if (!target.starts_with(prefix)) return false;
  return IsPlainFileName(target.substr(prefix.size()));
}

}  // namespace quillmark
