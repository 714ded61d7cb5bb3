#include "platform/exact_path_windows.h"

namespace quillmark {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

std::optional<std::wstring> ExactWin32Path(std::u16string_view path) {
  std::wstring wide(path.begin(), path.end());
  if (wide.starts_with(LR"(\\?\)")) return wide;

  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.size() >= 3 && IsAsciiLetter(wide[0]) && wide[1] == L':' && wide[2] == L'\\') {
    return LR"(\\?\)" + wide;
  }
  // Spelled with slashes, either prefix names a device path that Win32 would still rework.
  if (wide.starts_with(LR"(\\?\)") || wide.starts_with(LR"(\\.\)")) return std::nullopt;
  if (wide.size() > 2 && wide.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + wide.substr(2);
  return std::nullopt;
}

}  // namespace quillmark
