#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quillmark::testing {

namespace fs = std::filesystem;

// Every entry of a tree by its path relative to the tree (bytes as on disk, "/" between folders;
// on Windows the UTF-8 of the UTF-16 name):
// a regular file's content, "-> target" for a symbolic link ("<link>" on Windows), "<folder>" for a
// folder and "<other>" for a fifo, a socket or a device.
using TreeState = std::map<std::string, std::string>;

// A fresh temporary tree for tests on real files: `folder` is where the file operations work, and
// `outside` beside it holds a neighbour file that nothing may touch. The whole tree is read back,
// so a change anywhere in it (an escape upwards, a replaced neighbour) shows. Removed with
// everything in it when the object goes. It does not decide what a test expects.
//
// On Windows every name given or read back is UTF-8, and the tree is reached through its exact
// ("\\?\") path, so that a name ending in a blank or a dot, or named like a device, is written and
// read as itself; the folder's path handed to the program is the ordinary one.
class TempFolder {
 public:
  static constexpr const char* kFolder = "folder";
  static constexpr const char* kNeighbour = "outside/neighbour.txt";
  static constexpr const char* kNeighbourContent = "content of the neighbour";

  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Paths relative to the tree, "/" between folders; names are bytes, so on POSIX they may be
  // names no text can spell.
  fs::path Path(const std::string& relative) const;
  // A name in the folder as bytes, and as the text the program gets for it.
  std::string Native(const std::string& name) const { return Path(std::string(kFolder) + "/" + name).string(); }
  std::u16string Text(const std::string& name) const;
  // The folder's path as a text, without a separator at its end.
  std::u16string FolderPath() const;

  void Write(const std::string& relative, const std::string& content) const;
  void Folder(const std::string& relative) const;
  void Link(const std::string& relative, const std::string& target) const;
  void HardLink(const std::string& relative, const std::string& existing) const;

  TreeState State() const;
  // The tree with the neighbour untouched and the folder holding exactly `folderEntries`, named
  // relative to the folder.
  static TreeState WithFolder(const TreeState& folderEntries);

 private:
  fs::path root_;
};

}  // namespace quillmark::testing
