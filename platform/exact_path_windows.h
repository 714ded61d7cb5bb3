#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The form of a full path that Win32 hands to the file system exactly as written: "\\?\C:\d\name"
// or "\\?\UNC\server\share\name". In that form no dot or blank is trimmed from a name, a device name
// is an ordinary name and "." and ".." are not resolved, so a call reaches the file that was
// listed and no other. Slashes become backslashes first; a path already in that form is kept.
//
// Refuses (nullopt) what has no such form: a path that is relative, relative to the current
// directory of a drive ("C:name"), rooted on the current drive ("\name"), in the device
// namespace ("\\.\"), or one of those prefixes spelled with slashes.
std::optional<std::wstring> ExactWin32Path(std::u16string_view path);

}  // namespace quillmark

#include "platform/file_operations.h"
#include "platform/windows_api.h"

namespace quillmark {

// A folder opened to be held through a command (by file_ops_windows.cpp), and what the system
// numbers it by, for the listing to record (unknown when it cannot be opened).
HANDLE OpenHeldFolder(const std::wstring& exactPath);
FileIdentity FolderIdentityOf(const std::wstring& exactPath);

}  // namespace quillmark
