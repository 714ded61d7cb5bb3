/*
 * Converts Windows folder paths between the window model's clean form and the native backslash
 * form the user sees.
 */
#include "ui/win32/windows_paths.h"

#include <algorithm>

namespace quillmark {

std::u16string CleanFolderPath(std::u16string_view path) {
  std::u16string clean(path);
  std::replace(clean.begin(), clean.end(), u'\\', u'/');
  // Upper-cases a lower-case drive letter, so "c:\Data\" ends as "C:/Data".
  if (clean.size() >= 2 && clean[1] == u':' && clean[0] >= u'a' && clean[0] <= u'z') clean[0] -= u'a' - u'A';
  while (clean.size() > 1 && clean.back() == u'/' && !(clean.size() == 3 && clean[1] == u':')) clean.pop_back();
  // A bare drive such as "D:" becomes its root "D:/".
  if (clean.size() == 2 && clean[1] == u':') clean.push_back(u'/');
  return clean;
}

std::u16string NativeFolderPath(std::u16string_view cleanPath) {
  std::u16string native(cleanPath);
  std::replace(native.begin(), native.end(), u'/', u'\\');
  return native;
}

}  // namespace quillmark
