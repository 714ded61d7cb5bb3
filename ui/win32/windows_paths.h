#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// A Windows folder path in the clean form the window model works in: "/" between names, an upper
// case drive letter, no final "/" except at a drive's root ("C:/Data", "C:/").
std::u16string CleanFolderPath(std::u16string_view path);

// The same path as the user and the file operations see it: "C:\Data", "C:\".
std::u16string NativeFolderPath(std::u16string_view cleanPath);

}  // namespace quillmark
