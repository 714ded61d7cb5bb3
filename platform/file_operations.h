#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace quillmark {

// What a listing saw of one entry, so that a later step can tell whether a name still holds it:
// the device, the file's number on it and its kind (a file, or a link to one), and the volume
// mounted there. Device and file numbers repeat when one removable volume or memory file system is
// swapped for another under the same folder; the volume tells the two apart (Linux: the mount's id,
// else the file system's id; Windows: the volume's serial number). A zero kind means nothing was
// seen; the step then takes whatever listable file the name holds at the time.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t kind = 0;
  std::uint64_t volume = 0;
  bool known() const { return kind != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// The file steps of one command, all in the one folder the command's list was read from. The
// scope holds that folder from the first step to its own end, so that every step acts in it even
// if its path is given to another folder meanwhile; it refuses every step when the path no longer
// named that folder when the scope began. Each step refuses (returns false, nothing changed)
// instead of replacing anything, and acts on the name only while it still holds the listed file.
class FileSteps {
 public:
  virtual ~FileSteps() = default;
  // Names are plain names in the folder: a new name that is empty, ".", ".." or holds a separator
  // is refused, so that typed text never leaves the folder.
  virtual bool Rename(const std::u16string& oldName, const FileIdentity& listed, const std::u16string& newName) = 0;
  virtual bool Copy(const std::u16string& sourceName, const FileIdentity& listed, const std::u16string& newName) = 0;

  // From now on a copy in hand gives up between two of its chunks once `stop` is asked for, and
  // fails as a refused copy does: nothing of it is left. A rename is one call and always finishes.
  // Steps that cannot give up half-way ignore it.
  virtual void StopWhen(std::stop_token stop) { static_cast<void>(stop); }
};

// Where a command's file steps go. The engine opens one scope when its steps begin and drops it
// when they end.
class FileOperations {
 public:
  virtual ~FileOperations() = default;
  // `folder` is the absolute path the list was read from (a separator may end it); `listedFolder` what its listing saw
  // there.
  virtual std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) = 0;

  // The n-th step of a command (from 1), to be done in `steps`.
  using FileStep = std::function<void(FileSteps& steps, int n)>;
  // Runs steps 1 to `count` in one scope of BeginSteps, in order, each once. Here they run in place,
  // on the caller's thread; an implementation may run them elsewhere (so that a window stays
  // painted meanwhile) and may end before the last one (when the user stops them), but it returns
  // only when no step is under way any more and the scope has ended.
  virtual void RunSteps(const std::u16string& folder, const FileIdentity& listedFolder, int count,
                        const FileStep& step) {
    const std::unique_ptr<FileSteps> steps = BeginSteps(folder, listedFolder);
    for (int n = 1; n <= count; ++n) step(*steps, n);
  }
};

}  // namespace quillmark
