#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/work_record.h"

// Seams into the POSIX file operations for the platform tests. The program itself never sets them,
// so each operation always starts from its best method and copies in the largest steps it can.
namespace quillmark::internal {

// The methods a rename tries, best first; a rename starts at the given one and falls back from there.
// The copy moves its finished file into place the same way.
enum class RenameMethod { NoReplaceRename, LinkThenUnlink, ReserveThenRename };

// The same for the copy: share the blocks, then the copy loops.
enum class CopyMethod { Clone, CopyFileRange, SendFile, ReadWrite };

// The moments between two steps of an operation, where another program may act on the folder.
enum class FileOpsStep {
  SourceChecked,  // a step has checked what stands at the old name and not yet acted on it
  NameReserved,   // the reserving fall-back holds the new name and has not yet renamed onto it
  LastChecked,    // the reserving fall-back has made its last check and not yet renamed
  MarkSeen,       // a placeholder of ours was seen under its name and is not yet taken away
  Linked,         // the linking fall-back has made the new name and not yet removed the old one
  CopyWritten,    // a copy is complete and flushed, without a name or under its hidden one
  Moved,          // a rename or a copy has made its one call: the new name is there
  FolderFlushed,  // the folder has been flushed once its copies had their names, as their scope ended
};

struct FileOpsTestHooks {
  RenameMethod firstRenameMethod = RenameMethod::NoReplaceRename;
  CopyMethod firstCopyMethod = CopyMethod::Clone;
  // The most bytes one copy step moves; 0 leaves each method its own step size.
  std::size_t copyChunkLimit = 0;
  // Called after every copy step with the bytes written so far; returning false fails the copy
  // there, as a full disk would.
  bool (*afterCopyChunk)(std::uint64_t bytesWritten) = nullptr;
  // Copies through a hidden partial file, as where the file system has no anonymous files.
  bool noAnonymousFiles = false;
  // Called at each of the moments above, to play another program.
  std::function<void(FileOpsStep)> betweenSteps;
};

// This machine as a work folder's record names it (see platform/work_record.h).
const WorkFacts& ThisMachine();

// Replaces the hooks; a default-constructed value restores the program's behaviour.
void SetFileOpsHooksForTesting(const FileOpsTestHooks& hooks);

}  // namespace quillmark::internal
