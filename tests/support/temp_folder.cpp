/*
 * Builds, reads back and removes the temporary trees that real-file tests work on. The constructor
 * makes a uniquely named root under the system temporary folder holding the working folder and the
 * outside neighbour. Write, Folder, Link and HardLink add entries by byte paths converted through
 * FromBytes, and State walks the whole tree into a TreeState keyed by relative byte paths. On
 * Windows the root carries the exact prefix, and walking and removal use the system's find and
 * delete calls; elsewhere std::filesystem does both. FolderPath strips the prefix so the program
 * receives an ordinary path.
 */
#include "tests/support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/name_codec.h"

#ifdef _WIN32
#include "platform/windows_api.h"
#endif

namespace quillmark::testing {
namespace {

#ifdef _WIN32
constexpr std::wstring_view kExactPrefix = LR"(\\?\)";
#endif

// The path of a name given as bytes: on Windows these are the UTF-8 of its UTF-16 name.
fs::path FromBytes(const std::string& bytes) {
#ifdef _WIN32
  // Paths behind the exact prefix are not normalized, so "/" is turned into "\" here.
  return fs::path(std::u8string(bytes.begin(), bytes.end())).make_preferred();
#else
  return fs::path(bytes);
#endif
}

// The path of `entry` below `root`, as the bytes a TreeState holds.
std::string RelativeBytes(const fs::path& entry, const fs::path& root) {
#ifdef _WIN32
  // lexically_relative() does not take the exact prefix apart.
  const std::u8string relative = fs::path(entry.native().substr(root.native().size() + 1)).generic_u8string();
  return std::string(relative.begin(), relative.end());
#else
  // generic_string puts "/" between folders on every platform.
  return entry.lexically_relative(root).generic_string();
#endif
}

std::string ContentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // A file that cannot be read yields "<unreadable>", so it cannot pass as an empty file.
  return in ? content.str() : "<unreadable>";
}

#ifdef _WIN32
// The C runtime's stat, which std::filesystem asks on Windows, does not find a name made of blanks
// alone, so the tree is walked and removed with the system's own calls.
struct FoundEntry {
  fs::path path;
  DWORD attributes;
};

std::vector<FoundEntry> EntriesOf(const fs::path& folder) {
  std::vector<FoundEntry> entries;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder.wstring() + L"\\*").c_str(), &found);
  // A missing or unreadable folder yields no entries.
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back({folder / name, found.dwFileAttributes});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

void RemoveTree(const fs::path& folder) {
  for (const FoundEntry& entry : EntriesOf(folder)) {
    // A reparse point is deleted as an entry, never walked into, so removal does not follow a link
    // out of the tree.
    if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      RemoveTree(entry.path);
    } else {
      // A read-only file cannot be deleted.
      SetFileAttributesW(entry.path.c_str(), FILE_ATTRIBUTE_NORMAL);
      // A link to a folder cannot be deleted as a file, so it is removed as a directory.
      if (!DeleteFileW(entry.path.c_str())) RemoveDirectoryW(entry.path.c_str());
    }
  }
  // Removed last, once its contents are gone.
  RemoveDirectoryW(folder.c_str());
}

void AddState(const fs::path& folder, const fs::path& root, TreeState& state) {
  for (const FoundEntry& entry : EntriesOf(folder)) {
    const std::string relative = RelativeBytes(entry.path, root);
    // Checked before the directory flag, so a link to a folder is recorded as "<link>" and not
    // walked.
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      state[relative] = "<link>";
    } else if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      state[relative] = "<folder>";
      AddState(entry.path, root, state);
    } else {
      state[relative] = ContentOf(entry.path);
    }
  }
}
#endif

fs::path TemporaryFolders() {
#ifdef _WIN32
  return fs::path(std::wstring(kExactPrefix) + fs::temp_directory_path().wstring());
#else
  return fs::temp_directory_path();
#endif
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device random;
  // Up to 100 random names are tried. create_directory returns false for a name that already
  // exists, so an existing folder is never reused, and the error_code form keeps it from throwing.
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    const fs::path candidate = TemporaryFolders() / ("quillmark-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) root_ = candidate;
  }
  if (root_.empty()) throw std::runtime_error("cannot create a temporary folder");
  // These three entries are the base layout that WithFolder reproduces.
  Folder(kFolder);
  Folder("outside");
  Write(kNeighbour, kNeighbourContent);
}

TempFolder::~TempFolder() {
#ifdef _WIN32
  RemoveTree(root_);
#else
  // A test that failed half-way may have left a folder without write permission.
  std::error_code ignored;
  // A directory is visited before its contents, so restoring owner rights when it is visited lets
  // the iteration enter it and remove_all empty it. Directory links are skipped so their targets
  // are left alone.
  for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  // Errors are ignored, so the destructor never throws.
  fs::remove_all(root_, ignored);
#endif
}

fs::path TempFolder::Path(const std::string& relative) const { return root_ / FromBytes(relative); }

std::u16string TempFolder::Text(const std::string& name) const {
  return FolderPath() + static_cast<char16_t>(fs::path::preferred_separator) + NameFromBytes(name);
}

std::u16string TempFolder::FolderPath() const {
#ifdef _WIN32
  // Dropping the prefix gives the ordinary path the program expects.
  return Path(kFolder).u16string().substr(kExactPrefix.size());
#else
  return NameFromBytes(Path(kFolder).string());
#endif
}

void TempFolder::Write(const std::string& relative, const std::string& content) const {
  // The temporary stream closes at the end of the statement; binary mode writes the bytes
  // untranslated.
  std::ofstream(Path(relative), std::ios::binary) << content;
}

void TempFolder::Folder(const std::string& relative) const { fs::create_directory(Path(relative)); }

void TempFolder::Link(const std::string& relative, const std::string& target) const {
  // The target is stored as given, not resolved against the tree.
  fs::create_symlink(FromBytes(target), Path(relative));
}

void TempFolder::HardLink(const std::string& relative, const std::string& existing) const {
  // The existing file must already be there.
  fs::create_hard_link(Path(existing), Path(relative));
}

TreeState TempFolder::State() const {
  TreeState state;
#ifdef _WIN32
  AddState(root_, root_, state);
#else
  // The iterator does not follow directory links, and is_symlink is tested first because
  // is_directory follows links, so a link to a folder is recorded once as "-> target".
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    const std::string relative = RelativeBytes(entry.path(), root_);
    if (entry.is_symlink()) {
      state[relative] = "-> " + fs::read_symlink(entry.path()).generic_string();
    } else if (entry.is_directory()) {
      state[relative] = "<folder>";
    } else if (entry.is_regular_file()) {
      state[relative] = ContentOf(entry.path());
    } else {
      state[relative] = "<other>";
    }
  }
#endif
  return state;
}

TreeState TempFolder::WithFolder(const TreeState& folderEntries) {
  // Keys match the constructor's layout, relative to the tree.
  TreeState state{{kFolder, "<folder>"}, {"outside", "<folder>"}, {kNeighbour, kNeighbourContent}};
  for (const auto& [name, value] : folderEntries) state[std::string(kFolder) + "/" + name] = value;
  return state;
}

}  // namespace quillmark::testing
