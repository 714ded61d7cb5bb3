#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/folder_listing.h"
#include "platform/name_codec.h"

namespace quillmark {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind { File, Folder, Other };

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

// readdir tells the kind of nearly every entry by itself; only links, and file systems that do
// not say, cost a stat (one that follows the link, so a link counts as what it points to). A
// folder of a hundred thousand files lists several times faster so than through a file
// information record for each entry.
EntryKind KindOf(int folderFd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status {};
      if (fstatat(folderFd, entry.d_name, &status, 0) != 0) return EntryKind::Other;
      return KindOfMode(status.st_mode);
    }
    default:
      return EntryKind::Other;
  }
}

}  // namespace

std::optional<FolderListing> ListFolder(std::u16string_view folder) {
  const std::optional<std::string> path = NameToBytes(folder);
  if (!path) return std::nullopt;
  const DirHandle dir(opendir(path->c_str()));
  if (!dir) return std::nullopt;
  const int folderFd = dirfd(dir.get());

  FolderListing listing;
  // Every fresh page of memory costs a fault, and a list that grows by doubling writes its names
  // about twice, into ever bigger blocks. The folder's size in bytes foretells its names: on the
  // common file systems each entry takes at least as many bytes as its name has characters, plus
  // eight or more. Room reserved and never written costs address space, not memory.
  struct stat folderStatus {};
  if (fstat(folderFd, &folderStatus) == 0 && folderStatus.st_size > 0) {
    constexpr std::size_t kMostUnits = std::size_t{1} << 26;
    const auto bytes = std::min(static_cast<std::size_t>(folderStatus.st_size), kMostUnits);
    listing.files.Reserve(bytes / 8, bytes);
  }
  // Reported in steps: a counter shared with another thread costs a little on every change.
  constexpr std::size_t kReportStep = 4096;
  std::size_t unreported = 0;
  while (const dirent* entry = readdir(dir.get())) {
    if (++unreported == kReportStep) {
      ReportListedEntries(std::exchange(unreported, 0));
    }
    if (entry->d_name[0] == '.') continue;  // hidden entries, and "." and ".."
    switch (KindOf(folderFd, *entry)) {
      case EntryKind::File:
        AppendNameFromBytes(entry->d_name, listing.files.OpenName());
        listing.files.EndName();
        break;
      case EntryKind::Folder:
        AppendNameFromBytes(entry->d_name, listing.folders.OpenName());
        listing.folders.EndName();
        break;
      case EntryKind::Other:
        break;
    }
  }
  return listing;
}

}  // namespace quillmark
