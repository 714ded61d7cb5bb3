#pragma once

#include <string>

namespace quillmark {

// File operations that never lose a file. Both refuse (return false, nothing changed on disk) when:
// - the new path is not the old path's directory followed by a plain name (no separator, not
//   empty, "." or ".."), so typed text can never move or copy a file out of its folder; on Windows
//   a plain name also holds no colon, does not end in a dot or blank and is no device name;
// - a file, directory or link already stands at the new path: nothing is ever replaced.
bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath);

// Also refuses a copy onto itself, and removes its own partial target when the copy fails.
bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath);

// True when newPath is oldPath's directory prefix (up to and including its last separator)
// followed by a plain name.
bool IsPlainNameInSameFolder(const std::u16string& oldPath, const std::u16string& newPath);

}  // namespace quillmark
