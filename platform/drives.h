#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One place the user can browse from: what the drive list shows, and the folder it stands for.
struct Drive {
  std::u16string label;  // "C:" on Windows, the mount point elsewhere
  std::u16string root;
};

// One line of the mount table: where a file system is mounted and of what type it is.
struct Mount {
  std::u16string mountPoint;
  std::string type;
};

// The drives a user browses: on Windows the drive letters; elsewhere the root, /home and removable
// media (/media, /run/media, /mnt), without the kernel's pseudo and memory file systems, plus the
// volume of `startFolder` whatever it is, so the list can show where the program started.
//
// Built from the mount table alone: no mounted file system is asked anything, so a network mount
// that does not answer cannot hold up the start of the program.
std::vector<Drive> BrowsableDrives(std::u16string_view startFolder);

// The choice behind BrowsableDrives, on a given mount table: the drives sorted by root, each
// root once, never empty (the root "/" stands in when nothing else is chosen).
std::vector<Drive> ChooseDrives(const std::vector<Mount>& mounts, std::u16string_view startFolder);

// Linux: the mount table at `tablePath` (as /proc/self/mounts writes it), names decoded losslessly. An
// unreadable table gives no mounts.
std::vector<Mount> ReadMountTable(const char* tablePath);

// The index of the drive whose root holds `path`: the deepest one, since mounts nest. A root holds
// itself and everything below it, compared as text.
std::optional<std::size_t> DriveHolding(const std::vector<Drive>& drives, std::u16string_view path);

}  // namespace quillmark
