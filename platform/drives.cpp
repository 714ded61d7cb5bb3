/*
 * Picks the mount points the drive list offers and finds the drive a path lies on. Both rest on
 * Holds, a text prefix test at a path component boundary; ChooseDrives keeps the root, the start
 * folder's own mount and real file systems under /home and the media folders, each once, sorted by
 * root.
 */
#include "platform/drives.h"

#include <algorithm>
#include <array>

namespace quillmark {
namespace {
// Mounted file systems that hold no user files: kernel interfaces, memory file systems, container
// and package plumbing.
bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 28> kPseudo = {
      "proc",       "sysfs",      "cgroup",   "cgroup2",     "devtmpfs",        "devpts",   "tmpfs",
      "ramfs",      "securityfs", "pstore",   "debugfs",     "tracefs",         "configfs", "fusectl",
      "mqueue",     "hugetlbfs",  "bpf",      "autofs",      "binfmt_misc",     "efivarfs", "nsfs",
      "rpc_pipefs", "overlay",    "squashfs", "fuse.portal", "fuse.gvfsd-fuse", "nfsd",     "selinuxfs"};
  // Only exact type names match, so a FUSE type not named here, such as fuse.sshfs, counts as a
  // real file system.
  return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

bool IsBrowsedPlace(std::u16string_view root) {
  if (root == u"/home") return true;
  // These prefixes end in a slash, so /mnt itself is not offered but /mnt/usb is; /home matches
  // only exactly.
  for (const std::u16string_view place : {u"/media/", u"/run/media/", u"/mnt/"}) {
    if (root.starts_with(place)) return true;
  }
  return false;
}

bool Holds(std::u16string_view root, std::u16string_view path) {
  if (!path.starts_with(root)) return false;
  // Keeps "/home" from holding "/homework"; "/" ends in a slash and so holds every absolute path.
  return path.size() == root.size() || root.ends_with(u'/') || path[root.size()] == u'/';
}

}  // namespace

std::vector<Drive> ChooseDrives(const std::vector<Mount>& mounts, std::u16string_view startFolder) {
  const std::u16string* startRoot = nullptr;
  for (const Mount& mount : mounts) {
    // The longest mount point holding the start folder wins: with "/" and "/home" mounted,
    // "/home/u/x" gives "/home".
    if (Holds(mount.mountPoint, startFolder) && (startRoot == nullptr || mount.mountPoint.size() > startRoot->size())) {
      startRoot = &mount.mountPoint;
    }
  }

  std::vector<Drive> drives;
  for (const Mount& mount : mounts) {
    const std::u16string& root = mount.mountPoint;
    // The root is always offered, whatever it is made of (in a container it is often an overlay).
    const bool wanted = root == u"/" || (startRoot != nullptr && root == *startRoot) ||
                        (IsBrowsedPlace(root) && !IsPseudoFileSystem(mount.type));
    // A mount point that appears twice in the table is offered once.
    const bool listed =
        std::any_of(drives.begin(), drives.end(), [&](const Drive& drive) { return drive.root == root; });
    if (wanted && !listed) drives.push_back({root, root});
  }
  if (drives.empty()) drives.push_back({u"/", u"/"});
  std::sort(drives.begin(), drives.end(), [](const Drive& left, const Drive& right) { return left.root < right.root; });
  return drives;
}

std::optional<std::size_t> DriveHolding(const std::vector<Drive>& drives, std::u16string_view path) {
  std::optional<std::size_t> best;
  for (std::size_t index = 0; index < drives.size(); ++index) {
    if (Holds(drives[index].root, path) && (!best || drives[index].root.size() > drives[*best].root.size())) {
      best = index;
    }
  }
  return best;
}

}  // namespace quillmark
