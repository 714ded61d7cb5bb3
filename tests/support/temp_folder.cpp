#include "tests/support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/name_codec.h"

namespace quillmark::testing {

TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("quillmark-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) root_ = candidate;
  }
  if (root_.empty()) throw std::runtime_error("cannot create a temporary folder");
  Folder(kFolder);
  Folder("outside");
  Write(kNeighbour, kNeighbourContent);
}

TempFolder::~TempFolder() {
  // A test that failed half-way may have left a folder without write permission.
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(root_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

std::u16string TempFolder::Text(const std::string& name) const {
  return FolderPath() + static_cast<char16_t>(fs::path::preferred_separator) + NameFromBytes(name);
}

std::u16string TempFolder::FolderPath() const {
#ifdef _WIN32
  return Path(kFolder).u16string();
#else
  return NameFromBytes(Path(kFolder).string());
#endif
}

void TempFolder::Write(const std::string& relative, const std::string& content) const {
  std::ofstream(Path(relative), std::ios::binary) << content;
}

void TempFolder::Folder(const std::string& relative) const { fs::create_directory(Path(relative)); }

void TempFolder::Link(const std::string& relative, const std::string& target) const {
  fs::create_symlink(fs::path(target), Path(relative));
}

void TempFolder::HardLink(const std::string& relative, const std::string& existing) const {
  fs::create_hard_link(Path(existing), Path(relative));
}

TreeState TempFolder::State() const {
  TreeState state;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    const std::string relative = entry.path().lexically_relative(root_).generic_string();
    if (entry.is_symlink()) {
      state[relative] = "-> " + fs::read_symlink(entry.path()).generic_string();
    } else if (entry.is_directory()) {
      state[relative] = "<folder>";
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      state[relative] = in ? content.str() : "<unreadable>";
    } else {
      state[relative] = "<other>";
    }
  }
  return state;
}

TreeState TempFolder::WithFolder(const TreeState& folderEntries) {
  TreeState state{{kFolder, "<folder>"}, {"outside", "<folder>"}, {kNeighbour, kNeighbourContent}};
  for (const auto& [name, value] : folderEntries) state[std::string(kFolder) + "/" + name] = value;
  return state;
}

}  // namespace quillmark::testing
