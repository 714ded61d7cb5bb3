#pragma once

#include "ui/win32/windows_api.h"

#include <string>
#include <string_view>

namespace quillmark {

// Text between the program's 16-bit strings and the wide strings of the Win32 calls. On Windows
// both are UTF-16, so nothing is converted, only copied.
inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string Utf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

inline std::u16string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf16(text);
}

inline void SetText(HWND window, std::u16string_view text) { SetWindowTextW(window, Wide(text).c_str()); }

}  // namespace quillmark
