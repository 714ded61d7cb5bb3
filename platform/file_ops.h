#pragma once

#include <memory>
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

// Keeps the folder of the latest operation open for the next ones, so that the operations of one
// command, which all act in one folder, look it up once (opening a folder by its path costs a
// rename a fifth of its time). Each operation then acts in the folder its path named when the hold
// took it, even if that folder has been moved or replaced since. An open folder keeps its file
// system from being unmounted: let go (Release, or the end of the hold) as soon as the command is
// done. On Windows it holds nothing.
class FolderHold {
 public:
  FolderHold();
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

  void Release();

 private:
  friend struct FolderHoldAccess;
  struct Held;
  std::unique_ptr<Held> held_;
};

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath, FolderHold& hold);
bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath, FolderHold& hold);

// True when newPath is oldPath's directory prefix (up to and including its last separator)
// followed by a plain name.
bool IsPlainNameInSameFolder(const std::u16string& oldPath, const std::u16string& newPath);

}  // namespace quillmark
