#include <windows.h>

#include "platform/drives.h"

namespace quillmark {

// The drive letters as the system reports them. No drive is asked anything, so a drive without a
// medium or a share that does not answer is listed like any other and only fails when opened.
std::vector<Drive> BrowsableDrives(std::u16string_view /*startFolder*/) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }

  std::vector<Drive> drives;
  // "C:\<nul>D:\<nul>...": each root is shown as "C:" and browsed in the clean form "C:/".
  for (std::size_t start = 0; start < buffer.size();) {
    std::size_t end = buffer.find(L'\0', start);
    if (end == std::wstring::npos) end = buffer.size();
    const std::wstring_view root(buffer.data() + start, end - start);
    if (root.size() >= 2 && root[1] == L':') {
      const std::u16string letter(1, static_cast<char16_t>(root[0]));
      drives.push_back({letter + u":", letter + u":/"});
    }
    start = end + 1;
  }
  return drives;
}

}  // namespace quillmark
