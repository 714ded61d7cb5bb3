#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/folder_listing.h"
#include "platform/name_codec.h"

namespace quillmark {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind { File, Folder, Other };

// What the listing saw of a file entry: its number and whether it is a link.
struct Seen {
  ino_t inode = 0;
  bool link = false;
};

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

// readdir tells the kind of nearly every entry by itself; only links, and file systems that do
// not say, cost a stat (one that follows the link, so a link counts as what it points to). A
// folder of a hundred thousand files lists several times faster so than through a file
// information record for each entry.
// The entry's number comes with it too; where the file system says nothing of the kind, the entry
// itself is looked at first (a link not followed), and `seen` then holds what that look found.
EntryKind KindOf(int folderFd, const dirent& entry, Seen& seen) {
  seen = {entry.d_ino, entry.d_type == DT_LNK};
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Folder;
    case DT_UNKNOWN: {
      struct stat itself {};
      if (fstatat(folderFd, entry.d_name, &itself, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
      seen = {itself.st_ino, S_ISLNK(itself.st_mode)};
      if (!seen.link) return KindOfMode(itself.st_mode);
      [[fallthrough]];
    }
    case DT_LNK: {
      struct stat status {};
      if (fstatat(folderFd, entry.d_name, &status, 0) != 0) return EntryKind::Other;
      return KindOfMode(status.st_mode);
    }
    default:
      return EntryKind::Other;
  }
}

// Whether the numbers readdir gives are the ones a look at the entry gives, as the steps of a
// command compare them with the latter. Some file systems (FUSE drivers without their own numbers,
// a union of layers) hand out others; there each file is looked at once while it is listed.
bool ReaddirNumbersHold(int folderFd, const dirent& entry, dev_t device) {
  struct stat itself {};
  return fstatat(folderFd, entry.d_name, &itself, AT_SYMLINK_NOFOLLOW) == 0 && itself.st_ino == entry.d_ino &&
         itself.st_dev == device;
}

}  // namespace

std::optional<FolderListing> ListFolder(std::u16string_view folder) {
  const std::optional<std::string> path = NameToBytes(folder);
  if (!path) return std::nullopt;
  const int opened = open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return std::nullopt;
  const DirHandle dir(fdopendir(opened));
  if (!dir) {
    close(opened);
    return std::nullopt;
  }
  const int folderFd = dirfd(dir.get());

  FolderListing listing;
  // Every fresh page of memory costs a fault, and a list that grows by doubling writes its names
  // about twice, into ever bigger blocks. The folder's size in bytes foretells its names: on the
  // common file systems each entry takes at least as many bytes as its name has characters, plus
  // eight or more. Room reserved and never written costs address space, not memory.
  // Looked at through the folder itself, which needs the right to enter it as every step of a
  // command does: a folder that can be read but not entered lists names nothing can act on.
  struct stat folderStatus {};
  if (fstatat(folderFd, ".", &folderStatus, 0) != 0) return std::nullopt;
  // What a command later checks the folder and its files against.
  listing.files.SetFolderIdentity({static_cast<std::uint64_t>(folderStatus.st_dev),
                                   static_cast<std::uint64_t>(folderStatus.st_ino),
                                   static_cast<std::uint32_t>(folderStatus.st_mode & S_IFMT), VolumeOf(folderFd)});
  if (folderStatus.st_size > 0) {
    constexpr std::size_t kMostUnits = std::size_t{1} << 26;
    const auto bytes = std::min(static_cast<std::size_t>(folderStatus.st_size), kMostUnits);
    listing.files.Reserve(bytes / 8, bytes);
  }
  // Reported in steps: a counter shared with another thread costs a little on every change.
  constexpr std::size_t kReportStep = 4096;
  std::size_t unreported = 0;
  std::optional<bool> numbersHold;
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir.get())) {
    if (++unreported == kReportStep) ReportListedEntries(std::exchange(unreported, 0));
    // Hidden entries, and "." and ".."; among them the work folder of a command of ours, which a
    // killed program may have left.
    if (entry->d_name[0] == '.') {
      if ((entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) && IsWorkFolderName(entry->d_name)) {
        leftovers.emplace_back(entry->d_name);
      }
      continue;
    }
    Seen seen;
    switch (KindOf(folderFd, *entry, seen)) {
      case EntryKind::File:
        if (!numbersHold) numbersHold = ReaddirNumbersHold(folderFd, *entry, folderStatus.st_dev);
        if (!*numbersHold) {
          struct stat itself {};
          if (fstatat(folderFd, entry->d_name, &itself, AT_SYMLINK_NOFOLLOW) != 0) break;
          seen.inode = itself.st_ino;
        }
        AppendNameFromBytes(entry->d_name, listing.files.OpenName());
        listing.files.EndName(static_cast<std::uint64_t>(seen.inode), seen.link);
        break;
      case EntryKind::Folder:
        AppendNameFromBytes(entry->d_name, listing.folders.OpenName());
        listing.folders.EndName();
        break;
      case EntryKind::Other:
        break;
    }
  }
  bool placeholderGone = false;
  for (const std::string& leftover : leftovers) placeholderGone |= RemoveDeadWorkFolder(folderFd, leftover.c_str());
  // A placeholder of a killed program was listed as a file; the folder is read again without it.
  if (placeholderGone) return ListFolder(folder);
  return listing;
}

}  // namespace quillmark
