#pragma once

#include <cstddef>
#include <cstdint>

// Seams into the POSIX file operations for the platform tests. The program itself never sets them,
// so each operation always starts from its best method and copies in the largest steps it can.
namespace quillmark::internal {

// The methods a rename tries, best first; a rename starts at the given one and falls back from there.
enum class RenameMethod { NoReplaceRename, LinkThenUnlink, CheckThenRename };

// The same for the copy loop.
enum class CopyMethod { CopyFileRange, SendFile, ReadWrite };

struct FileOpsTestHooks {
  RenameMethod firstRenameMethod = RenameMethod::NoReplaceRename;
  CopyMethod firstCopyMethod = CopyMethod::CopyFileRange;
  // The most bytes one copy step moves; 0 leaves each method its own step size.
  std::size_t copyChunkLimit = 0;
  // Called after every copy step with the bytes written so far; returning false fails the copy
  // there, as a full disk would.
  bool (*afterCopyChunk)(std::uint64_t bytesWritten) = nullptr;
};

// Replaces the hooks; a default-constructed value restores the program's behaviour.
void SetFileOpsHooksForTesting(const FileOpsTestHooks& hooks);

}  // namespace quillmark::internal
