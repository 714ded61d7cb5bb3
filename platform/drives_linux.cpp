#include <mntent.h>
#include <stdio.h>

#include <array>
#include <memory>

#include "platform/drives.h"
#include "platform/name_codec.h"

namespace quillmark {
namespace {

struct TableCloser {
  void operator()(FILE* table) const { endmntent(table); }
};

}  // namespace

std::vector<Mount> ReadMountTable(const char* tablePath) {
  std::vector<Mount> mounts;
  const std::unique_ptr<FILE, TableCloser> table(setmntent(tablePath, "r"));
  if (!table) return mounts;
  // getmntent_r turns the table's octal escapes (\040 for a blank) back into the bytes they stand for.
  mntent entry{};
  std::array<char, 4096> buffer{};
  while (getmntent_r(table.get(), &entry, buffer.data(), static_cast<int>(buffer.size())) != nullptr) {
    mounts.push_back({NameFromBytes(entry.mnt_dir), entry.mnt_type});
  }
  return mounts;
}

std::vector<Drive> BrowsableDrives(std::u16string_view startFolder) {
  return ChooseDrives(ReadMountTable("/proc/self/mounts"), startFolder);
}

}  // namespace quillmark
