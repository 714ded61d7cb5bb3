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

#include <cstdint>

#include "platform/file_operations.h"
#include "platform/windows_api.h"

namespace quillmark {

// The kinds a FileIdentity tells apart, numbered as POSIX numbers them.
inline constexpr std::uint32_t kFolderKind = 0040000;
inline constexpr std::uint32_t kFileKind = 0100000;
inline constexpr std::uint32_t kLinkKind = 0120000;

// What the system numbers an open file or folder by: its volume's serial number (as both the
// device and the volume) and its file index, and its kind (a reparse point that is no folder
// counts as a link). Nullopt when the system does not say.
std::optional<FileIdentity> IdentityOfOpen(HANDLE handle);

// For the listing: removes the hidden work folder `name` in the folder at `exactFolder` when its
// record proves it this program's and its maker dead, with what the program left in it, and
// nothing else. True when it went.
bool RemoveDeadWork(const std::wstring& exactFolder, std::u16string_view name);

}  // namespace quillmark
