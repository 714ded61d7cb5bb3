/*
 * Returns the process's current directory, through the Win32 call on Windows and through getcwd
 * with a growing buffer elsewhere.
 */
#include "platform/current_folder.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#else
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/name_codec.h"
#endif

namespace quillmark {

std::u16string CurrentFolder() {
#ifdef _WIN32
  std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
  buffer.resize(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()));
  return std::u16string(buffer.begin(), buffer.end());
#else
  std::vector<char> buffer(4096);
  // Doubles the buffer on ERANGE; any other failure, such as a removed folder, gives empty text.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return NameFromBytes(buffer.data());
#endif
}

}  // namespace quillmark
