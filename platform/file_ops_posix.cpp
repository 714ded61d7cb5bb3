// renameat2, copy_file_range and SEEK_DATA are GNU extensions of the C library.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#endif

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "platform/name_codec.h"
#include "platform/work_record.h"

namespace quillmark {

namespace internal {
namespace {
FileOpsTestHooks hooks;
}  // namespace

void SetFileOpsHooksForTesting(const FileOpsTestHooks& newHooks) { hooks = newHooks; }
}  // namespace internal

namespace {

using internal::CopyMethod;
using internal::FileOpsStep;
using internal::hooks;
using internal::RenameMethod;

void Between(FileOpsStep step) {
  if (hooks.betweenSteps) hooks.betweenSteps(step);
}

// Owns one open file descriptor and closes it when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and tells whether the close succeeded: a network file system may report a lost
  // write only here.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || close(fd) == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// Which file a directory entry is, as far as a later look can tell: the same device and inode,
// and the same kind. A file system may give a freed inode number to the next new entry at once,
// so the kind also tells a folder made in place of a deleted file from that file. A regular file
// deleted and another one made under the same inode number look alike.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t kind = 0;
  bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_mode & S_IFMT}; }

// The entry itself, a symbolic link not followed.
std::optional<struct stat> EntryStat(int dir, const std::string& name) {
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

std::optional<FileId> EntryId(int dir, const std::string& name) {
  const std::optional<struct stat> st = EntryStat(dir, name);
  if (!st) return std::nullopt;
  return IdOf(*st);
}

bool Holds(int dir, const std::string& name, const FileId& id) { return EntryId(dir, name) == id; }

// Opened for reading, so that the folder can be flushed after a copy appears in it; a folder that
// may be searched but not read is still held.
UniqueFd OpenFolder(const std::string& folder) {
  UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
  if (!fd && errno == EACCES) fd = UniqueFd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
#endif
  return fd;
}

}  // namespace

namespace {

// --- The command's work folder ---
// See platform/file_ops.h: the files a step must name for a while live in a private hidden folder
// of the command, whose record tells a later listing whether they are ours and dead.

bool WriteAll(int out, const char* data, std::size_t size, off_t offset);

bool WriteWhole(int fd, std::string_view text) { return WriteAll(fd, text.data(), text.size(), 0); }

// Reads the whole file, or fails when it holds more than `most` bytes.
bool ReadWhole(int fd, std::string& text, std::size_t most) {
  text.resize(most + 1);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return done <= most;
}

// The first line of a small system file, or "" when it cannot be read.
std::string FirstLineOf(const char* path) {
  const UniqueFd fd(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  std::string text;
  if (!fd || !ReadWhole(fd.get(), text, 4096)) return {};
  return text.substr(0, text.find('\n'));
}

// When a process started (field 22 of its stat line, in clock ticks since the boot), which tells
// it from a later process given the same id.
std::optional<std::uint64_t> ProcessStartOf(std::uint64_t process, bool& gone) {
  gone = false;
  const std::string path = "/proc/" + std::to_string(process) + "/stat";
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    gone = errno == ENOENT || errno == ESRCH;
    return std::nullopt;
  }
  std::string text;
  if (!ReadWhole(fd.get(), text, 4096)) return std::nullopt;
  // The command's name, in parentheses, may hold blanks and parentheses itself.
  std::size_t at = text.rfind(')');
  if (at == std::string::npos) return std::nullopt;
  for (int field = 2; field < 22; ++field) {
    at = text.find(' ', at + 1);
    if (at == std::string::npos) return std::nullopt;
  }
  const std::size_t end = text.find(' ', at + 1);
  std::uint64_t start = 0;
  const auto [stop, error] = std::from_chars(text.data() + at + 1, text.data() + std::min(end, text.size()), start);
  if (error != std::errc{}) return std::nullopt;
  return start;
}

ProcessState ProcessStateOf(std::uint64_t process, std::uint64_t start) {
  if (process == 0 || process > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
    return ProcessState::Unknown;
  }
  bool gone = false;
  const std::optional<std::uint64_t> now = ProcessStartOf(process, gone);
  if (gone) return ProcessState::Gone;
  if (!now) return ProcessState::Unknown;
  // The same id with another start is a later process: the recorded one is gone.
  return *now == start ? ProcessState::Alive : ProcessState::Gone;
}

// A file of ours, made new in the work folder under a fresh name.
struct OwnFile {
  std::string name;
  UniqueFd fd;
  FileId id;
};

std::optional<OwnFile> CreateOwnFile(int work, std::string_view prefix, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    OwnFile own{NewWorkFileName(prefix), {}, {}};
    own.fd = UniqueFd(openat(work, own.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!own.fd) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    struct stat st;
    if (fstat(own.fd.get(), &st) != 0) {
      unlinkat(work, own.name.c_str(), 0);
      return std::nullopt;
    }
    own.id = IdOf(st);
    return own;
  }
  return std::nullopt;
}

// Removes the files of ours that a work folder holds (partial copies, companions), and tells
// whether nothing but its record is left: anything else (a file a clean-up could not put back under
// its name) keeps the folder, and its record with it.
// The entries of an open folder as they stand now: read through a descriptor of its own, as a copy
// of one shares its place in the folder, and a FUSE driver may answer a handle read before from
// what it read then. (A FUSE driver also keeps a removed file that is still open under a hidden name
// of its own until it is closed, so files are closed before they are removed.)
DIR* ReadAfresh(int folder) {
  const int fresh = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fresh < 0) return nullptr;
  DIR* const dir = fdopendir(fresh);
  if (dir == nullptr) close(fresh);
  return dir;
}

bool EmptyWorkFolder(int work) {
  DIR* const dir = ReadAfresh(work);
  if (dir == nullptr) return false;
  bool onlyRecord = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || name == kWorkRecordName) continue;
    if (!IsRemovableWorkFileName(name) || unlinkat(work, entry->d_name, 0) != 0) onlyRecord = false;
  }
  closedir(dir);
  return onlyRecord;
}

// A command's work folder in its held folder, made with its record on first need and removed with
// it when the command's scope ends.
class WorkFolder {
 public:
  explicit WorkFolder(int dir) : dir_(dir) {}
  ~WorkFolder() {
    if (fd_ && EmptyWorkFolder(fd_.get()) && unlinkat(fd_.get(), kWorkRecordName.data(), 0) == 0) {
      unlinkat(dir_, name_.c_str(), AT_REMOVEDIR);
    }
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // The open work folder, or -1 when it cannot be made here.
  int Get() {
    if (fd_ || dir_ < 0 || failed_) return fd_.get();
    const WorkFacts& here = internal::ThisMachine();
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::string token = NewWorkToken();
      const std::string name = WorkFolderName(token);
      if (mkdirat(dir_, name.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        break;
      }
      UniqueFd fd(openat(dir_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      bool gone = false;
      const WorkRecord record{here.platform,
                              here.host,
                              here.boot,
                              static_cast<std::uint64_t>(getpid()),
                              ProcessStartOf(static_cast<std::uint64_t>(getpid()), gone).value_or(0),
                              token};
      // The record reaches the disk before anything else is put in the folder, so that whatever a
      // later listing finds in a folder with a record, the record tells whose it is.
      UniqueFd file(fd ? openat(fd.get(), kWorkRecordName.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1);
      const bool written =
          file && WriteWhole(file.get(), FormatWorkRecord(record)) && fsync(file.get()) == 0 && file.Close();
      if (!written) {
        if (fd) unlinkat(fd.get(), kWorkRecordName.data(), 0);
        unlinkat(dir_, name.c_str(), AT_REMOVEDIR);
        break;
      }
      fsync(fd.get());
      fd_ = std::move(fd);
      name_ = name;
      return fd_.get();
    }
    failed_ = true;
    return -1;
  }

 private:
  int dir_;
  UniqueFd fd_;
  std::string name_;
  bool failed_ = false;
};

// What one method made of an operation. NotAvailable means the system or the file system lacks
// the method (or it does not apply to this file), so the next method may try; Refused is final.
enum class Outcome { Done, Refused, NotAvailable };

bool MeansNotSupported(int error) { return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP; }

// --- Moving a name without replacing anything ---
// Each method moves the entry `from` of the folder to the free name `to`. `expected` is the entry
// the caller checked at `from`: the fall-backs, which act in two steps, act on nothing else.

Outcome RenameNoReplace([[maybe_unused]] int fromDir, [[maybe_unused]] const std::string& from,
                        [[maybe_unused]] int toDir, [[maybe_unused]] const std::string& to) {
#if defined(__linux__)
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
  const int result = renameat2(fromDir, from.c_str(), toDir, to.c_str(), kNoReplace);
#elif defined(SYS_renameat2)
  const int result = static_cast<int>(syscall(SYS_renameat2, fromDir, from.c_str(), toDir, to.c_str(), kNoReplace));
#else
  return Outcome::NotAvailable;
#endif
  if (result == 0) return Outcome::Done;
  // A file system without the no-replace flag answers EINVAL; an old kernel has no call at all.
  return errno == EINVAL || MeansNotSupported(errno) ? Outcome::NotAvailable : Outcome::Refused;
#else
  return Outcome::NotAvailable;
#endif
}

Outcome RenameNoReplace(int dir, const std::string& from, const std::string& to) {
  return RenameNoReplace(dir, from, dir, to);
}

bool LinkNotAvailable(int error) {
  // Directories (EPERM), file systems without hard links, or a file at its link limit.
  return error == EPERM || error == EXDEV || error == EMLINK || MeansNotSupported(error);
}

// Puts the entry `aside` of the work folder back under `name`, replacing nothing where the file
// system allows: where it has neither a no-replace rename nor links (FAT and exFAT through FUSE),
// the name is looked at last, right before the one plain rename, as in the reserving rename below.
// What cannot go back stays in the work folder, which then stays too.
void PutBack(int work, const std::string& aside, int dir, const std::string& name) {
  if (RenameNoReplace(work, aside, dir, name) != Outcome::NotAvailable) return;
  if (linkat(work, aside.c_str(), dir, name.c_str(), 0) == 0) {
    unlinkat(work, aside.c_str(), 0);
    return;
  }
  if (!LinkNotAvailable(errno) || EntryStat(dir, name) || errno != ENOENT) return;
  renameat(work, aside.c_str(), dir, name.c_str());
}

// Takes the entry `name` out of the folder when it is ours. A look at the name followed by a
// removal there would lose a file that another program saves under the name in between; instead
// the entry is moved into the work folder under a fresh name (which replaces nothing), `ours` looks
// at it there, where no other program saves, and anything not ours goes back under its name.
template <typename Ours>
bool TakeAway(int dir, const std::string& name, int work, Ours ours) {
  const std::string aside = NewWorkFileName(kAsidePrefix);
  if (work < 0 || renameat(dir, name.c_str(), work, aside.c_str()) != 0) return false;
  if (ours(work, aside)) {
    unlinkat(work, aside.c_str(), 0);
    return true;
  }
  PutBack(work, aside, dir, name);
  return false;
}

// Opens the entry itself, to hold on to the file while its names change: a handle keeps showing
// that file whatever another program puts under the name. A link, or a file we may not read, is
// held without being read.
UniqueFd OpenItself(int dir, const std::string& name, bool link) {
  UniqueFd fd(link ? -1 : openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
#ifdef O_PATH
  if (!fd) fd = UniqueFd(openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
#endif
  return fd;
}

// Whether a name shows the file a handle shows. Where the file system keeps one number per file,
// the numbers tell. One that numbers names instead (sshfs without use_ino gives each name of a file
// its own number) is told by what a name and a handle both show of the file itself: the same link
// count, size, and times of the last change of content and of the entry; `namesNumbered` is set only
// once a link of ours has shown such a file system (see LinkThenUnlink).
bool SameFile(const struct stat& atName, const struct stat& viaHandle, bool namesNumbered) {
  if (IdOf(atName) == IdOf(viaHandle)) return true;
  return namesNumbered && atName.st_dev == viaHandle.st_dev &&
         (atName.st_mode & S_IFMT) == (viaHandle.st_mode & S_IFMT) && atName.st_nlink == viaHandle.st_nlink &&
         atName.st_size == viaHandle.st_size && atName.st_mtim.tv_sec == viaHandle.st_mtim.tv_sec &&
         atName.st_mtim.tv_nsec == viaHandle.st_mtim.tv_nsec && atName.st_ctim.tv_sec == viaHandle.st_ctim.tv_sec &&
         atName.st_ctim.tv_nsec == viaHandle.st_ctim.tv_nsec;
}

bool IsFuse(int fd) {
  constexpr unsigned long kFuseMagic = 0x65735546;
  struct statfs volume {};
  return fstatfs(fd, &volume) == 0 && static_cast<unsigned long>(volume.f_type) == kFuseMagic;
}

// Whether the entry `name` of `dir` shows the file open as `held`.
bool HoldsHeld(int dir, const std::string& name, int held, bool namesNumbered) {
  const std::optional<struct stat> atName = EntryStat(dir, name);
  struct stat viaHandle;
  return atName && fstat(held, &viaHandle) == 0 && SameFile(*atName, viaHandle, namesNumbered);
}

// A hard link cannot be made over an existing name (EEXIST), so nothing is replaced; the file
// keeps its inode, as with a rename. The file is held open from before the link, so that what the
// new name shows can be compared with the file itself where numbers do not tell (see SameFile),
// and the old name is then taken away only while it still shows that file.
Outcome LinkThenUnlink(int dir, const std::string& from, const std::string& to, const FileId& expected, int work) {
  const UniqueFd held = OpenItself(dir, from, expected.kind == S_IFLNK);
  struct stat before;
  if (!held || fstat(held.get(), &before) != 0 || IdOf(before) != expected || work < 0) return Outcome::Refused;
  if (linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) {
    return LinkNotAvailable(errno) ? Outcome::NotAvailable : Outcome::Refused;
  }
  Between(FileOpsStep::Linked);
  const std::optional<struct stat> linked = EntryStat(dir, to);
  struct stat now;
  const bool viaHandle = fstat(held.get(), &now) == 0;
  // A FUSE file system may number names instead of files (sshfs without use_ino, which shows every
  // file with one link, and its times in whole seconds): there the new name gets a number of its
  // own. Its driver keeps a name's number until a program renames or creates something there
  // through it, so the old name still showing the checked number says the link was made of what
  // the handle holds, and the new name must show what the handle shows of the file.
  const bool namesNumbered = linked && viaHandle && IdOf(*linked) != expected && IsFuse(dir) &&
                             Holds(dir, from, expected) && SameFile(*linked, now, true);
  if (!linked || !viaHandle || (IdOf(*linked) != expected && !namesNumbered)) {
    // The old name held another file when it was linked: drop our second name of it, which it
    // does not need while the old name still holds it.
    const std::optional<struct stat> atOld = EntryStat(dir, from);
    if (linked && atOld && atOld->st_nlink >= 2 && SameFile(*linked, *atOld, false)) {
      TakeAway(dir, to, work, [&](int w, const std::string& aside) {
        const std::optional<struct stat> moved = EntryStat(w, aside);
        return moved && SameFile(*moved, *atOld, false);
      });
    }
    return Outcome::Refused;
  }
  const auto isHeld = [&](int w, const std::string& aside) { return HoldsHeld(w, aside, held.get(), namesNumbered); };
  // Unlinking the old name after a look would lose a version that another program saved there in
  // between (write a temporary file, rename it over the name); taken away, it is looked at first.
  if (TakeAway(dir, from, work, isHeld)) return Outcome::Done;
  // The old name now holds another program's file, or could not be taken away: the file keeps
  // its old name alone, as if nothing had happened, unless another program replaced it there.
  TakeAway(dir, to, work, isHeld);
  return Outcome::Refused;
}

// What a placeholder of ours holds: a line with a mark no one else writes, random for each
// placeholder, which its companion in the work folder repeats. An empty file is nobody's in
// particular, so emptiness alone never lets the program remove one.
std::string PlaceholderMark() { return "quillmark-2000 placeholder " + NewWorkToken() + "\n"; }

bool SameLook(const struct stat& now, const struct stat& then) {
  return now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

// Whether the entry `name` of `dir` begins with the mark: a placeholder of ours, or a copy of ours
// being written into its new name (whose first bytes are written last).
bool StartsWithMark(int dir, const std::string& name, const std::string& mark) {
  const UniqueFd fd(openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string head(mark.size(), '\0');
  std::size_t done = 0;
  while (done < head.size()) {
    const ssize_t n = pread(fd.get(), head.data() + done, head.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return head == mark;
}

// Removes a placeholder of ours at `name`: looked at through the name first, so that only what
// still shows the mark is taken away, and looked at again once taken away (see TakeAway).
bool RemovePlaceholder(int dir, const std::string& name, const std::string& mark, int work) {
  if (!StartsWithMark(dir, name, mark)) return false;
  Between(FileOpsStep::MarkSeen);
  return TakeAway(dir, name, work, [&](int w, const std::string& aside) { return StartsWithMark(w, aside, mark); });
}

// A companion in the work folder: the mark, and the name its placeholder stands under.
std::optional<OwnFile> CreateCompanion(int work, const std::string& mark, const std::string& to) {
  std::optional<OwnFile> companion = CreateOwnFile(work, kReservedPrefix, 0600);
  if (companion && !WriteWhole(companion->fd.get(), mark + to)) {
    unlinkat(work, companion->name.c_str(), 0);
    return std::nullopt;
  }
  return companion;
}

// For file systems with neither a no-replace rename nor hard links (FAT and exFAT through FUSE):
// the exception in this file's design. The new name is reserved by a placeholder made there
// exclusively, so that no other program can create a file under it meanwhile, and the plain rename
// that follows can only replace that placeholder. Before it, a companion in the command's work
// folder names the placeholder and its mark: if the program dies in between, the next listing finds
// the work folder dead and removes the placeholder only if it still holds that mark.
// The last check (the new name still holds our untouched placeholder) is the call right before the
// rename, so the window of the race that remains is one call wide: a program that renames its file
// over our placeholder, or writes into it without creating it exclusively, at that moment loses
// what it put there.
Outcome ReserveThenRename(int dir, const std::string& from, const std::string& to, const FileId& expected, int work) {
  const std::string mark = PlaceholderMark();
  std::optional<OwnFile> companion = work < 0 ? std::nullopt : CreateCompanion(work, mark, to);
  if (!companion) return Outcome::Refused;
  const auto dropCompanion = [&] { unlinkat(work, companion->name.c_str(), 0); };
  UniqueFd placeholder(openat(dir, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!placeholder) {
    dropCompanion();
    return Outcome::Refused;
  }
  struct stat reserved;
  if (!WriteWhole(placeholder.get(), mark) || fstat(placeholder.get(), &reserved) != 0) {
    placeholder.Close();
    RemovePlaceholder(dir, to, mark, work);
    dropCompanion();
    return Outcome::Refused;
  }
  Between(FileOpsStep::NameReserved);

  struct stat now;
  const bool untouched = fstat(placeholder.get(), &now) == 0 && SameLook(now, reserved);
  bool done = false;
  // FAT numbers a file by the place of its entry in the folder, so a file renamed over ours may show
  // our number: the mark read through the name tells whose it is. The look at the new name comes
  // last, right before the rename; it compares the size and time as well as the number, and is
  // answered from the kernel's cache where it can be, so no round trip to the driver lies between
  // it and the rename.
  UniqueFd atName(openat(dir, to.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  std::string content;
  if (untouched && atName && ReadWhole(atName.get(), content, mark.size()) && content == mark &&
      Holds(dir, from, expected)) {
    const std::optional<struct stat> last = EntryStat(dir, to);
    if (last && IdOf(*last) == IdOf(reserved) && SameLook(*last, reserved)) {
      Between(FileOpsStep::LastChecked);
      done = renameat(dir, from.c_str(), dir, to.c_str()) == 0;
    }
  }
  // A placeholder that someone wrote into holds their data now: it stays. Ours is closed before it
  // goes (see ReadAfresh).
  atName.Close();
  placeholder.Close();
  if (!done && untouched) RemovePlaceholder(dir, to, mark, work);
  dropCompanion();
  return done ? Outcome::Done : Outcome::Refused;
}

// Moves `from` to the free name `to` with the best method the file system offers; the fall-backs
// use the command's work folder.
bool MoveWithoutReplacing(int dir, const std::string& from, const std::string& to, const FileId& expected,
                          WorkFolder& work) {
  if (hooks.firstRenameMethod == RenameMethod::NoReplaceRename) {
    const Outcome outcome = RenameNoReplace(dir, from, to);
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  if (hooks.firstRenameMethod != RenameMethod::ReserveThenRename) {
    const Outcome outcome = LinkThenUnlink(dir, from, to, expected, work.Get());
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  return ReserveThenRename(dir, from, to, expected, work.Get()) == Outcome::Done;
}

// A regular file, or a symbolic link to one: the kinds of entry the file list shows.
std::optional<FileId> ListableFile(int dir, const std::string& name) {
  const std::optional<struct stat> entry = EntryStat(dir, name);
  if (!entry) return std::nullopt;
  if (S_ISLNK(entry->st_mode)) {
    struct stat target;
    if (fstatat(dir, name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode)) return std::nullopt;
  } else if (!S_ISREG(entry->st_mode)) {
    return std::nullopt;
  }
  return IdOf(*entry);
}

// --- Copying the content ---

// What may stop the copy this thread has in hand, if anything: it is looked at after every chunk.
thread_local const std::stop_token* copyStop = nullptr;

// Marks the copy in hand as stoppable by `stop` for as long as it lives.
class StoppableCopy {
 public:
  explicit StoppableCopy(const std::stop_token& stop) : before_(copyStop) {
    if (stop.stop_possible()) copyStop = &stop;
  }
  ~StoppableCopy() { copyStop = before_; }
  StoppableCopy(const StoppableCopy&) = delete;
  StoppableCopy& operator=(const StoppableCopy&) = delete;

 private:
  const std::stop_token* before_;
};

std::size_t StepSize(std::size_t own) {
  // A stoppable copy moves at most this much in one call, so that a stop is heard within a moment
  // even on a slow disk; the kernel would otherwise copy a whole file of gigabytes in one call.
  constexpr std::size_t kStoppableStep = 1024 * 1024;
  std::size_t most = own;
  if (copyStop != nullptr && kStoppableStep < most) most = kStoppableStep;
  return hooks.copyChunkLimit != 0 && hooks.copyChunkLimit < most ? hooks.copyChunkLimit : most;
}

bool AfterStep(std::uint64_t& written, std::size_t stepBytes) {
  written += stepBytes;
  if (copyStop != nullptr && copyStop->stop_requested()) return false;
  return hooks.afterCopyChunk == nullptr || hooks.afterCopyChunk(written);
}

bool MeansCopyMethodMissing(int error) {
  return error == EXDEV || error == EINVAL || error == EBADF || MeansNotSupported(error);
}

// Copies the bytes [offset, end) of one stretch of data, at the same place in the target.
// Returns NotAvailable, with nothing of the stretch written, when the method does not apply.
using CopyStretch = Outcome (*)(int in, int out, off_t offset, off_t end, std::uint64_t& written);

#ifdef __linux__
// Lets the kernel copy, or share the blocks where the file system can (reflink).
Outcome CopyWithCopyFileRange(int in, int out, off_t offset, off_t end, std::uint64_t& written) {
  off_t inOffset = offset;
  off_t outOffset = offset;
  while (inOffset < end) {
    const ssize_t n =
        copy_file_range(in, &inOffset, out, &outOffset, StepSize(static_cast<std::size_t>(end - inOffset)), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return inOffset == offset && MeansCopyMethodMissing(errno) ? Outcome::NotAvailable : Outcome::Refused;
    }
    // The file shrank meanwhile, or it is one of those generated files that report nothing here.
    if (n == 0) return inOffset == offset ? Outcome::NotAvailable : Outcome::Done;
    if (!AfterStep(written, static_cast<std::size_t>(n))) return Outcome::Refused;
  }
  return Outcome::Done;
}

Outcome CopyWithSendFile(int in, int out, off_t offset, off_t end, std::uint64_t& written) {
  if (lseek(out, offset, SEEK_SET) != offset) return Outcome::Refused;
  off_t inOffset = offset;
  while (inOffset < end) {
    const ssize_t n = sendfile(out, in, &inOffset, StepSize(static_cast<std::size_t>(end - inOffset)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return inOffset == offset && MeansCopyMethodMissing(errno) ? Outcome::NotAvailable : Outcome::Refused;
    }
    if (n == 0) return inOffset == offset ? Outcome::NotAvailable : Outcome::Done;
    if (!AfterStep(written, static_cast<std::size_t>(n))) return Outcome::Refused;
  }
  return Outcome::Done;
}
#endif

bool WriteAll(int out, const char* data, std::size_t size, off_t offset) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t w = pwrite(out, data + done, size - done, offset + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// Reads until `end`, or until the end of the file when `end` is not known (a generated file that
// reports no size).
Outcome CopyWithReadWrite(int in, int out, off_t offset, std::optional<off_t> end, std::uint64_t& written) {
  constexpr std::size_t kBufferSize = 128 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  while (!end || offset < *end) {
    const std::size_t most = end ? std::min(kBufferSize, static_cast<std::size_t>(*end - offset)) : kBufferSize;
    const ssize_t n = pread(in, buffer.get(), StepSize(most), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Outcome::Refused;
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer.get(), static_cast<std::size_t>(n), offset)) return Outcome::Refused;
    offset += n;
    if (!AfterStep(written, static_cast<std::size_t>(n))) return Outcome::Refused;
  }
  return Outcome::Done;
}

Outcome CopyStretchWithReadWrite(int in, int out, off_t offset, off_t end, std::uint64_t& written) {
  return CopyWithReadWrite(in, out, offset, end, written);
}

// Shares the whole file's blocks where the file system can (btrfs, XFS): no data is copied.
bool Clone([[maybe_unused]] int in, [[maybe_unused]] int out) {
#if defined(__linux__) && defined(FICLONE)
  return ioctl(out, FICLONE, in) == 0;
#else
  return false;
#endif
}

// Sets aside the blocks of a whole file at once, where the file system can, without changing its
// size: it then finds one run of free blocks instead of placing the data page by page as it arrives
// (on ext4 a 1 MiB copy took a tenth less, its write-back included). Below a few blocks it is not
// worth the call.
void SetAsideRoom(int out, off_t size) {
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
  constexpr off_t kWorthSettingAside = 64 * 1024;
  if (size >= kWorthSettingAside) fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size);
#else
  static_cast<void>(out);
  static_cast<void>(size);
#endif
}

// Gives the target the source's full size where it ends in a hole. Some FUSE drivers (FAT) refuse
// to truncate, so the last byte, a zero, is written instead.
bool ExtendTo(int out, off_t size) {
  struct stat now;
  if (fstat(out, &now) != 0) return false;
  if (now.st_size >= size) return true;
  if (ftruncate(out, size) == 0) return true;
  const char zero = 0;
  return WriteAll(out, &zero, 1, size - 1);
}

// Copies the stretches of data between the holes, with the best method that works, and leaves
// the holes unwritten: the target is then given its full size, the holes reading as zeros.
bool CopyData(int in, int out, const struct stat& source, bool anonymous) {
  const off_t size = source.st_size;
  // A file with a block for every byte has no holes, and asking where they are costs two calls a
  // file, a tenth of a small copy.
  const bool dense = static_cast<off_t>(source.st_blocks) * 512 >= size;
  // A file with holes keeps them: its copy gets blocks for its data only. Only an anonymous copy
  // sets its room aside: a named partial file killed half-way would keep all of it, unseen.
  if (dense && anonymous) SetAsideRoom(out, size);
  CopyStretch methods[3] = {};
  int count = 0;
#ifdef __linux__
  if (hooks.firstCopyMethod <= CopyMethod::CopyFileRange) methods[count++] = CopyWithCopyFileRange;
  if (hooks.firstCopyMethod <= CopyMethod::SendFile) methods[count++] = CopyWithSendFile;
#endif
  methods[count++] = CopyStretchWithReadWrite;

  std::uint64_t written = 0;
  int first = 0;
  off_t offset = 0;
  while (offset < size) {
    // Without SEEK_DATA the whole file is one stretch.
    off_t dataStart = dense ? offset : lseek(in, offset, SEEK_DATA);
    if (dataStart < 0) {
      if (errno == ENXIO) break;  // only a hole is left
      dataStart = offset;
    }
    off_t dataEnd = dense || dataStart >= size ? size : lseek(in, dataStart, SEEK_HOLE);
    if (dataEnd < 0 || dataEnd > size) dataEnd = size;
    if (dataStart >= size) break;
    Outcome outcome = Outcome::NotAvailable;
    // A method that does not apply to these files will not apply to the next stretch either.
    for (; first < count && outcome == Outcome::NotAvailable; ++first) {
      outcome = methods[first](in, out, dataStart, dataEnd, written);
      if (outcome != Outcome::NotAvailable) break;
    }
    if (outcome != Outcome::Done) return false;
    offset = dataEnd;
  }
  // Data written up to the end leaves the target its full size already.
  return offset >= size || ExtendTo(out, size);
}

bool CopyContents(int in, int out, const struct stat& source, bool& cannotClone, bool anonymous) {
  if (hooks.firstCopyMethod == CopyMethod::Clone && source.st_size > 0 && !cannotClone) {
    if (Clone(in, out)) return true;
    // A file system that shares no blocks says so for every file: the next copies need not ask.
    if (errno == EOPNOTSUPP || errno == ENOTTY) cannotClone = true;
  }
  if (source.st_size > 0) return CopyData(in, out, source, anonymous);
  // A copy never writes more than the size the file system gives. A file that says it is empty and
  // yet reads is generated as it is read (/proc, /sys), often without end (/proc/self/pagemap
  // through a link): an empty copy of it would be a wrong one, so it is refused.
  char probe = 0;
  ssize_t n = 0;
  do {
    n = pread(in, &probe, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n == 0;
}

// The permission bits and the times of the source; not its owner, and not the set-user-ID,
// set-group-ID or sticky bits, which would grant on the copy what the source's owner granted. A
// file system that keeps neither (FAT through FUSE may refuse both) still gets a whole copy.
void KeepAttributes(int out, const struct stat& source) {
  fchmod(out, source.st_mode & 0777);
  const timespec times[2] = {source.st_atim, source.st_mtim};
  futimens(out, times);
}

// The names a step is given, as bytes: a plain name on both sides.
std::optional<std::string> PlainBytes(const std::u16string& name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  return NameToBytes(name);
}

// An old name comes from a listing, so it may be one that no longer passes as typed (a trailing
// blank is fine here, a separator never).
std::optional<std::string> ListedBytes(const std::u16string& name) {
  std::optional<std::string> bytes = NameToBytes(name);
  if (!bytes || bytes->empty() || *bytes == "." || *bytes == ".." || bytes->find('/') != std::string::npos) {
    return std::nullopt;
  }
  return bytes;
}

bool MeansNoAnonymousFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT || MeansNotSupported(error);
}

// Gives a finished partial file in the work folder its name in the folder without replacing
// anything: a no-replace rename, else a link (the partial's own name then goes with the work
// folder, where it is no one else's). NotAvailable where the file system has neither.
Outcome PublishPartial(int work, const std::string& partial, int dir, const std::string& to) {
  if (hooks.firstRenameMethod == RenameMethod::NoReplaceRename) {
    const Outcome outcome = RenameNoReplace(work, partial, dir, to);
    if (outcome != Outcome::NotAvailable) return outcome;
  }
  if (hooks.firstRenameMethod == RenameMethod::ReserveThenRename) return Outcome::NotAvailable;
  if (linkat(work, partial.c_str(), dir, to.c_str(), 0) == 0) return Outcome::Done;
  return LinkNotAvailable(errno) ? Outcome::NotAvailable : Outcome::Refused;
}

// Gives the anonymous file `fd` the name `to` in the folder: a link, which never replaces.
bool LinkAnonymous(int fd, int dir, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), dir, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, the empty path needs a privilege most users lack; then the copy is refused.
  if (errno != ENOENT) return false;
  return linkat(fd, "", dir, to.c_str(), AT_EMPTY_PATH) == 0;
}

// The steps of one command in its held folder.
class HeldFolderSteps final : public FileSteps {
 public:
  // A scope whose folder could not be held, or was not the listed one, refuses every step.
  HeldFolderSteps() = default;
  HeldFolderSteps(UniqueFd dir, std::uint64_t volume) : dir_(std::move(dir)), volume_(volume), work_(dir_.get()) {
    const long most = fpathconf(dir_.get(), _PC_NAME_MAX);
    if (most > 0) nameMax_ = static_cast<std::size_t>(most);
  }
  // The names of the command's copies reach the disk together, once its last step is done.
  ~HeldFolderSteps() override {
    if (!named_) return;
    fsync(dir_.get());
    Between(FileOpsStep::FolderFlushed);
  }
  HeldFolderSteps(const HeldFolderSteps&) = delete;
  HeldFolderSteps& operator=(const HeldFolderSteps&) = delete;

  bool Rename(const std::u16string& oldName, const FileIdentity& listed, const std::u16string& newName) override {
    if (!dir_ || oldName == newName) return false;
    const std::optional<std::string> from = ListedBytes(oldName);
    const std::optional<std::string> to = PlainBytes(newName);
    if (!from || !to) return false;
    const std::optional<FileId> checked = ListedFile(*from, listed);
    if (!checked) return false;
    Between(FileOpsStep::SourceChecked);
    // The look above and this one call are the whole rename: whatever the name holds after it is
    // left alone.
    if (!MoveWithoutReplacing(dir_.get(), *from, *to, *checked, work_)) return false;
    Between(FileOpsStep::Moved);
    return true;
  }

  bool Copy(const std::u16string& sourceName, const FileIdentity& listed, const std::u16string& newName) override {
    if (!dir_ || sourceName == newName) return false;
    const std::optional<std::string> from = ListedBytes(sourceName);
    const std::optional<std::string> to = PlainBytes(newName);
    if (!from || !to) return false;
    const int dir = dir_.get();
    const std::optional<FileId> checked = ListedFile(*from, listed);
    if (!checked) return false;
    Between(FileOpsStep::SourceChecked);
    // Non-blocking so that a named pipe is refused below instead of waiting for a writer. A file is
    // opened only as itself; a link, as what it leads to, while the name still holds that link.
    const bool link = checked->kind == S_IFLNK;
    const UniqueFd in(openat(dir, from->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (link ? 0 : O_NOFOLLOW)));
    if (!in) return false;
    struct stat source;
    if (fstat(in.get(), &source) != 0 || !S_ISREG(source.st_mode)) return false;
    if (link ? !Holds(dir, *from, *checked) : IdOf(source) != *checked) return false;
    // The new name must be free and short enough for this file system before anything is written:
    // a look at a name too long fails with another error than "no such file", except through FUSE,
    // which takes longer names than the drivers behind it do and says their limit only when asked.
    if (to->size() > nameMax_ || EntryStat(dir, *to) || errno != ENOENT) return false;

    const StoppableCopy stoppable(stop_);
    if (!noAnonymousFiles_ && !hooks.noAnonymousFiles) {
      UniqueFd out(openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
      if (out) return CopyAnonymous(in.get(), std::move(out), source, *to);
      if (!MeansNoAnonymousFiles(errno)) return false;
      noAnonymousFiles_ = true;
    }
    return CopyThroughPartial(in.get(), source, *to);
  }

  void StopWhen(std::stop_token stop) override { stop_ = std::move(stop); }

 private:
  // The file at `name` when it is a listable one and, where the listing saw it, the one it saw.
  std::optional<FileId> ListedFile(const std::string& name, const FileIdentity& listed) const {
    const std::optional<FileId> now = ListableFile(dir_.get(), name);
    if (!now || !listed.known()) return now;
    // A file the listing read from another volume is not this one, whatever its numbers.
    if (listed.volume != 0 && listed.volume != volume_) return std::nullopt;
    const FileId seen{static_cast<dev_t>(listed.device), static_cast<ino_t>(listed.inode),
                      static_cast<mode_t>(listed.kind)};
    return *now == seen ? now : std::nullopt;
  }

  bool Finish(int out, const struct stat& source, bool copied) {
    if (copied) KeepAttributes(out, source);
    // Durable before visible: after a power cut the new name holds the whole copy or nothing.
    return copied && fsync(out) == 0;
  }

  // The copy has its name. Its content was flushed before, so the name never shows less than the
  // whole copy, now or after a power cut; the name itself outlives a power cut once the folder is
  // flushed, which the scope does once for all its copies when it ends (see the destructor). Until
  // then a power cut may lose a new name, never a byte under one, and the command reports nothing
  // done before its scope has ended. A folder flushed per copy cost a fifth of a copy's time.
  bool Published(UniqueFd& out) {
    Between(FileOpsStep::Moved);
    named_ = true;
    return out.Close();
  }

  bool CopyAnonymous(int in, UniqueFd out, const struct stat& source, const std::string& to) {
    const bool copied = CopyContents(in, out.get(), source, cannotClone_, true);
    if (!Finish(out.get(), source, copied)) return false;
    Between(FileOpsStep::CopyWritten);
    if (!LinkAnonymous(out.get(), dir_.get(), to)) return false;
    return Published(out);
  }

  // Where the file system has no anonymous files: a partial file in the command's work folder,
  // flushed, then given its name in the folder by a move that never replaces. Where the file system
  // has no such move (FAT and exFAT through FUSE), the copy is written into its new name instead.
  bool CopyThroughPartial(int in, const struct stat& source, const std::string& to) {
    const int work = work_.Get();
    if (work < 0) return false;
    if (writeInPlace_) return CopyInPlace(in, source, to, work);
    std::optional<OwnFile> temp = CreateOwnFile(work, kPartialPrefix, 0600);
    if (!temp) return false;
    bool copied = CopyContents(in, temp->fd.get(), source, cannotClone_, false);
    copied = Finish(temp->fd.get(), source, copied);
    Outcome outcome = Outcome::Refused;
    if (copied) {
      Between(FileOpsStep::CopyWritten);
      outcome = PublishPartial(work, temp->name, dir_.get(), to);
    }
    // Whatever still has the partial's name in the work folder is ours alone. It is closed first
    // where it can be: a FUSE driver keeps a removed file that is still open under a hidden name.
    bool done = false;
    if (outcome == Outcome::Done) {
      done = Published(temp->fd);
    } else if (outcome == Outcome::NotAvailable) {
      // This file system can only be written in place; the copy just made and flushed is what this
      // first one is written from.
      writeInPlace_ = true;
      done = CopyInPlace(temp->fd.get(), source, to, work);
    }
    temp->fd.Close();
    unlinkat(work, temp->name.c_str(), 0);
    return done;
  }

  // For file systems with neither a no-replace rename nor links (FAT and exFAT through FUSE): the
  // copy is written into its new name, made exclusively, so that nothing is ever replaced. The
  // price is that the new name shows the copy while it is written. Until the rest of the data is
  // written and flushed, the file begins with a placeholder's mark, which its companion in the work
  // folder repeats; only then do its first bytes take the mark's place, and it is flushed again. A
  // kill before that leaves a file the next listing recognises by the mark and removes; a kill after
  // it, the whole copy. A kill between making the name of a copy shorter than the mark and its one
  // write leaves an empty file, which is nobody's in particular and stays.
  bool CopyInPlace(int in, const struct stat& source, const std::string& to, int work) {
    const int dir = dir_.get();
    const std::string mark = PlaceholderMark();
    const std::optional<OwnFile> companion = CreateCompanion(work, mark, to);
    if (!companion) return false;
    UniqueFd out(openat(dir, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const off_t size = source.st_size;
    const off_t markSize = static_cast<off_t>(mark.size());
    // A copy shorter than the mark is written in one call right after its name is made: these
    // drivers may not shrink a file (fusefat answers a truncation with success and ignores it).
    const off_t head = std::min(size, markSize);
    bool copied = out && (size < markSize || WriteWhole(out.get(), mark));
    if (copied) Between(FileOpsStep::NameReserved);
    std::uint64_t written = 0;
    copied = copied && CopyWithReadWrite(in, out.get(), head, size, written) == Outcome::Done &&
             (size < markSize || fsync(out.get()) == 0) &&
             CopyWithReadWrite(in, out.get(), 0, head, written) == Outcome::Done;
    copied = Finish(out.get(), source, copied);
    // Another program that saved its file under the new name meanwhile took the name from ours:
    // the copy went nowhere, and their file stays.
    copied = copied && HoldsHeld(dir, to, out.get(), false);
    if (copied) Between(FileOpsStep::CopyWritten);
    if (!copied && out) {
      out.Close();
      RemovePlaceholder(dir, to, mark, work);
    }
    unlinkat(work, companion->name.c_str(), 0);
    return copied && Published(out);
  }

  UniqueFd dir_;
  std::uint64_t volume_ = 0;        // the volume the held folder is on (see FileIdentity)
  WorkFolder work_{-1};             // made on first need; goes before the folder is let go
  bool writeInPlace_ = false;       // the folder's file system can give a finished copy no name without replacing
  bool cannotClone_ = false;        // the folder's file system refused to share blocks once already
  bool noAnonymousFiles_ = false;   // nor has it anonymous files
  std::size_t nameMax_ = SIZE_MAX;  // the longest name its file system takes, in bytes
  std::stop_token stop_;            // gives up a copy in hand half-way
  bool named_ = false;              // a copy got its name, and the folder is still to be flushed
};

class RealFileOperations final : public FileOperations {
 public:
  std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) override {
    const std::optional<std::string> path = NameToBytes(folder);
    if (!path || path->empty()) return std::make_unique<HeldFolderSteps>();
    UniqueFd dir = OpenFolder(*path);
    struct stat st;
    if (!dir || fstat(dir.get(), &st) != 0) return std::make_unique<HeldFolderSteps>();
    const std::uint64_t volume = VolumeOf(dir.get());
    if (listedFolder.known()) {
      const FileIdentity now{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                             static_cast<std::uint32_t>(st.st_mode & S_IFMT), volume};
      // A listing that knew no volume is compared by its numbers alone.
      if (now != listedFolder &&
          (listedFolder.volume != 0 || FileIdentity{now.device, now.inode, now.kind} != listedFolder)) {
        return std::make_unique<HeldFolderSteps>();
      }
    }
    return std::make_unique<HeldFolderSteps>(std::move(dir), volume);
  }
};

// A placeholder whose command died, named by its companion: removed while it still shows the mark.
bool RemoveDeadPlaceholder(int folder, int work, const char* companionName) {
  const UniqueFd companion(openat(work, companionName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  std::string text;
  if (!companion || !ReadWhole(companion.get(), text, 4096)) return false;
  const std::size_t markEnd = text.find('\n');
  if (markEnd == std::string::npos) return false;
  const std::string mark = text.substr(0, markEnd + 1);
  const std::string name = text.substr(markEnd + 1);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      !mark.starts_with("quillmark-2000 placeholder ")) {
    return false;
  }
  return RemovePlaceholder(folder, name, mark, work);
}

}  // namespace

namespace internal {
const WorkFacts& ThisMachine() {
  static const WorkFacts facts = [] {
    WorkFacts here{"linux", FirstLineOf("/etc/machine-id"), FirstLineOf("/proc/sys/kernel/random/boot_id")};
    if (here.host.empty()) {
      char name[256] = {};
      if (gethostname(name, sizeof(name) - 1) == 0) here.host = name;
    }
    return here;
  }();
  return facts;
}
}  // namespace internal

std::uint64_t VolumeOf(int fd) {
#if defined(__linux__) && defined(STATX_MNT_ID)
  struct statx status {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) == 0 && (status.stx_mask & STATX_MNT_ID) != 0) {
    return status.stx_mnt_id;
  }
#endif
  struct statfs volume {};
  if (fstatfs(fd, &volume) != 0) return 0;
  std::uint64_t id = 0;
  static_assert(sizeof(volume.f_fsid) == sizeof(id));
  std::memcpy(&id, &volume.f_fsid, sizeof(id));
  return id;
}

bool IsWorkFolderName(std::string_view name) { return WorkFolderToken(name).has_value(); }

bool RemoveDeadWorkFolder(int folder, const char* name) {
  const std::optional<std::string> token = WorkFolderToken(name);
  if (!token) return false;
  const UniqueFd work(openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!work) return false;
  // Closed before anything is removed: a FUSE driver keeps a removed file that is still open under
  // a hidden name of its own, which would keep the folder.
  UniqueFd record(openat(work.get(), kWorkRecordName.data(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  std::string text;
  if (!record || fstat(record.get(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadWhole(record.get(), text, 4096) ||
      !record.Close()) {
    return false;
  }
  if (!MayRemoveWork(ParseWorkRecord(text), *token, internal::ThisMachine(), ProcessStateOf)) return false;
  // The placeholders first, which their companions name; then the folder's own files.
  std::vector<std::string> companions;
  if (DIR* const dir = ReadAfresh(work.get())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::string_view(entry->d_name).starts_with(kReservedPrefix) && IsRemovableWorkFileName(entry->d_name)) {
        companions.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
  }
  bool placeholderGone = false;
  for (const std::string& companion : companions) {
    placeholderGone |= RemoveDeadPlaceholder(folder, work.get(), companion.c_str());
  }
  if (EmptyWorkFolder(work.get()) && unlinkat(work.get(), kWorkRecordName.data(), 0) == 0) {
    unlinkat(folder, name, AT_REMOVEDIR);
  }
  return placeholderGone;
}

FileOperations& SafeFileOperations() {
  static RealFileOperations operations;
  return operations;
}

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  if (!IsPlainNameInSameFolder(oldPath, newPath)) return false;
  const std::size_t slash = oldPath.rfind(u'/');
  if (slash == std::u16string::npos) return false;
  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(oldPath.substr(0, slash + 1), {});
  return steps->Rename(oldPath.substr(slash + 1), {}, newPath.substr(slash + 1));
}

bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  if (!IsPlainNameInSameFolder(sourcePath, targetPath)) return false;
  const std::size_t slash = sourcePath.rfind(u'/');
  if (slash == std::u16string::npos) return false;
  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(sourcePath.substr(0, slash + 1), {});
  return steps->Copy(sourcePath.substr(slash + 1), {}, targetPath.substr(slash + 1));
}

}  // namespace quillmark
