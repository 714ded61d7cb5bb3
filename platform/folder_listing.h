#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_list.h"

namespace quillmark {

// What one reading of a folder finds, in the order the file system hands it out. Both lists leave
// out hidden entries: on Windows those marked hidden or system, elsewhere names that begin with a
// dot; "." and ".." never appear.
struct FolderListing {
  // Regular files and links to regular files: the entries the commands may act on.
  NameList files;
  // Folders and links to folders: the places the user can open next.
  NameList folders;
};

// Reads `folder` (an absolute path) once and sorts its entries into files and folders, each name
// as the lossless 16-bit text of NameFromBytes (on Windows the system's own 16-bit name). Anything else (a dangling
// link, a device, a socket) is left out. Returns nullopt when the folder cannot be read. It never sorts and never
// follows the folder anywhere: a name is looked at more closely only when the listing does not tell its kind. The
// files' list records what the listing saw of the folder and of each file, for the commands to check against. On
// POSIX it also removes what killed commands of this program left in the folder (see file_ops.h).
std::optional<FolderListing> ListFolder(std::u16string_view folder);

// A reading's progress, for whoever waits for it on another thread: a listing reports the entries
// it has read (ReportListedEntries) to the counter its thread was handed, none by default. A folder
// of a million entries is then told apart from one that has stopped answering: one keeps counting.
void ReportListingProgressTo(std::atomic<std::size_t>* counter);
void ReportListedEntries(std::size_t entries);
// The file system has answered in full: what the reading does next (sorting) is the program's own
// work, which does not stop answering, and is waited for to its end.
void ReportListingFinished();
inline constexpr std::size_t kListingFinished = static_cast<std::size_t>(-1);

}  // namespace quillmark
