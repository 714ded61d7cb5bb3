// renameat2, copy_file_range and SEEK_DATA are GNU extensions of the C library.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#endif

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "platform/name_codec.h"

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

// Removes a name only while it still names the given file. A file put there between the look and
// the removal would be lost, so this is kept for names that only this program uses (a temporary
// file, a placeholder) or for a second name of a file that keeps its first.
void RemoveIfStill(int dir, const std::string& name, const FileId& id) {
  if (Holds(dir, name, id)) unlinkat(dir, name.c_str(), 0);
}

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

// A name of our own beside `name`, hidden and recognisable by anyone who finds one left over:
// ".<name>.quillmark-<what>-XXXXXX". The visible part is shortened, on a character boundary, so
// that the whole stays within the usual limit of 255 bytes.
std::string HelperName(const std::string& name, std::string_view what) {
  static std::mt19937_64 random{std::random_device{}()};
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t room = 255 - (1 + 11 + what.size() + 7);
  std::size_t keep = std::min(name.size(), room);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  std::string result = ".";  // appended to, as GCC 12 warns falsely (-Wrestrict) of "." + a string
  result.append(name, 0, keep).append(".quillmark-").append(what).append("-");
  for (int i = 0; i < 6; ++i) result += kLetters[random() % kLetters.size()];
  return result;
}

// Creates a new empty file under a helper name beside `name`, never over an existing one.
struct OwnFile {
  std::string name;
  UniqueFd fd;
  FileId id;
};

std::optional<OwnFile> CreateOwnFile(int dir, const std::string& name, std::string_view what, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    OwnFile own{HelperName(name, what), {}, {}};
    own.fd = UniqueFd(openat(dir, own.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!own.fd) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    struct stat st;
    if (fstat(own.fd.get(), &st) != 0) {
      unlinkat(dir, own.name.c_str(), 0);
      return std::nullopt;
    }
    own.id = IdOf(st);
    return own;
  }
  return std::nullopt;
}

// What one method made of an operation. NotAvailable means the system or the file system lacks
// the method (or it does not apply to this file), so the next method may try; Refused is final.
enum class Outcome { Done, Refused, NotAvailable };

bool MeansNotSupported(int error) { return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP; }

// --- Moving a name without replacing anything ---
// Each method moves the entry `from` of the folder to the free name `to`. `expected` is the entry
// the caller checked at `from`: the fall-backs, which act in two steps, act on nothing else.

Outcome RenameNoReplace([[maybe_unused]] int dir, [[maybe_unused]] const std::string& from,
                        [[maybe_unused]] const std::string& to) {
#if defined(__linux__)
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
  const int result = renameat2(dir, from.c_str(), dir, to.c_str(), kNoReplace);
#elif defined(SYS_renameat2)
  const int result = static_cast<int>(syscall(SYS_renameat2, dir, from.c_str(), dir, to.c_str(), kNoReplace));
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

// Takes the old name away while it still names `expected`. Unlinking it after a look would lose
// a version that another program saved there in between (write a temporary file, rename it over
// the name), so the name is instead renamed onto a placeholder of our own, which only replaces the
// placeholder, and what arrived there is looked at afterwards: our file is dropped; anything else
// goes back under its name, or, if that name was taken again meanwhile, stays under the
// placeholder's recognisable name. No file but our placeholder can be replaced here.
bool RemoveOldName(int dir, const std::string& from, const FileId& expected) {
  std::optional<OwnFile> aside = CreateOwnFile(dir, from, "old", 0);
  if (!aside) return false;
  aside->fd.Close();
  // FIXME: a program that renames a file onto our placeholder's random name between this look
  // and the rename loses it; no other program has a reason to use that name.
  if (!Holds(dir, aside->name, aside->id) || renameat(dir, from.c_str(), dir, aside->name.c_str()) != 0) {
    RemoveIfStill(dir, aside->name, aside->id);
    return false;
  }
  if (Holds(dir, aside->name, expected)) {
    unlinkat(dir, aside->name.c_str(), 0);
    return true;
  }
  const std::optional<FileId> other = EntryId(dir, aside->name);
  if (other && linkat(dir, aside->name.c_str(), dir, from.c_str(), 0) == 0) RemoveIfStill(dir, aside->name, *other);
  return false;
}

// A hard link cannot be made over an existing name (EEXIST), so nothing is replaced; the file
// keeps its inode, as with a rename.
Outcome LinkThenUnlink(int dir, const std::string& from, const std::string& to, const FileId& expected) {
  if (linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) {
    // Directories (EPERM), file systems without hard links, or a file at its link limit.
    const int error = errno;
    return error == EPERM || error == EXDEV || error == EMLINK || MeansNotSupported(error) ? Outcome::NotAvailable
                                                                                           : Outcome::Refused;
  }
  Between(FileOpsStep::Linked);
  const std::optional<FileId> linked = EntryId(dir, to);
  if (linked != expected) {
    // The old name held another file when it was linked: drop our second name of it, which it
    // does not need while the old name still holds it.
    if (linked && Holds(dir, from, *linked)) unlinkat(dir, to.c_str(), 0);
    return Outcome::Refused;
  }
  if (RemoveOldName(dir, from, expected)) return Outcome::Done;
  // The old name now holds another program's file, or could not be taken away: the file keeps
  // its old name alone, as if nothing had happened, unless another program replaced it there.
  RemoveIfStill(dir, to, expected);
  return Outcome::Refused;
}

// What a placeholder of ours holds: a line with a mark no one else writes, random for each
// placeholder, which its hidden companion repeats. An empty file is nobody's in particular, so
// emptiness alone never lets the program remove one.
std::string PlaceholderMark() {
  static std::mt19937_64 random{std::random_device{}()};
  constexpr char kHex[] = "0123456789abcdef";
  std::string mark = "quillmark-2000 placeholder ";
  for (int i = 0; i < 32; ++i) mark += kHex[random() % 16];
  return mark + "\n";
}

bool WriteAll(int out, const char* data, std::size_t size, off_t offset);

bool WriteWhole(int fd, std::string_view text) { return WriteAll(fd, text.data(), text.size(), 0); }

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

bool SameLook(const struct stat& now, const struct stat& then) {
  return now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == then.st_mtim.tv_nsec;
}

// Removes our placeholder at `name` while the name still shows it: its number, size and time, and
// its mark read through the name.
void RemovePlaceholder(int dir, const std::string& name, const std::string& mark, const struct stat& reserved) {
  const UniqueFd atName(openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  std::string content;
  if (!atName || !ReadWhole(atName.get(), content, mark.size()) || content != mark) return;
  const std::optional<struct stat> now = EntryStat(dir, name);
  if (now && IdOf(*now) == IdOf(reserved) && SameLook(*now, reserved)) unlinkat(dir, name.c_str(), 0);
}

// For file systems with neither a no-replace rename nor hard links (FAT and exFAT through FUSE):
// the exception in this file's design. The new name is reserved by a placeholder made there
// exclusively, so that no other program can create a file under it meanwhile, and the plain rename
// that follows can only replace that placeholder. Before it, a hidden companion, locked while this
// command lives, names the placeholder and its mark: if the program dies in between, the next
// listing finds the companion unlocked and removes the placeholder only if it still holds that mark.
// The last check (the new name still holds our untouched placeholder) is the call right before the
// rename, so the window of the race that remains is one call wide: a program that renames its file
// over our placeholder, or writes into it without creating it exclusively, at that moment loses
// what it put there.
Outcome ReserveThenRename(int dir, const std::string& from, const std::string& to, const FileId& expected) {
  const std::string mark = PlaceholderMark();
  std::optional<OwnFile> companion = CreateOwnFile(dir, to, "reserved", 0600);
  if (!companion) return Outcome::Refused;
  const auto dropCompanion = [&] { RemoveIfStill(dir, companion->name, companion->id); };
  if (flock(companion->fd.get(), LOCK_EX) != 0 || !WriteWhole(companion->fd.get(), mark + to)) {
    dropCompanion();
    return Outcome::Refused;
  }
  UniqueFd placeholder(openat(dir, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!placeholder) {
    dropCompanion();
    return Outcome::Refused;
  }
  struct stat reserved;
  if (!WriteWhole(placeholder.get(), mark) || fstat(placeholder.get(), &reserved) != 0) {
    struct stat made;
    if (fstat(placeholder.get(), &made) == 0) RemoveIfStill(dir, to, IdOf(made));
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
  const UniqueFd atName(openat(dir, to.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  std::string content;
  if (untouched && atName && ReadWhole(atName.get(), content, mark.size()) && content == mark &&
      Holds(dir, from, expected)) {
    const std::optional<struct stat> last = EntryStat(dir, to);
    if (last && IdOf(*last) == IdOf(reserved) && SameLook(*last, reserved)) {
      Between(FileOpsStep::LastChecked);
      done = renameat(dir, from.c_str(), dir, to.c_str()) == 0;
    }
  }
  // A placeholder that someone wrote into holds their data now: it stays. On FAT a file saved over
  // ours may show its number, so the mark is read through the name once more before removing it.
  if (!done && untouched) RemovePlaceholder(dir, to, mark, reserved);
  dropCompanion();
  return done ? Outcome::Done : Outcome::Refused;
}

// Moves `from` to the free name `to` with the best method the file system offers.
bool MoveWithoutReplacing(int dir, const std::string& from, const std::string& to, const FileId& expected) {
  if (hooks.firstRenameMethod == RenameMethod::NoReplaceRename) {
    const Outcome outcome = RenameNoReplace(dir, from, to);
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  if (hooks.firstRenameMethod != RenameMethod::ReserveThenRename) {
    const Outcome outcome = LinkThenUnlink(dir, from, to, expected);
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  return ReserveThenRename(dir, from, to, expected) == Outcome::Done;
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
  // Empty, or a generated file that reports no size although it has content: read to its end.
  std::uint64_t written = 0;
  return CopyWithReadWrite(in, out, 0, std::nullopt, written) == Outcome::Done;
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
  explicit HeldFolderSteps(UniqueFd dir) : dir_(std::move(dir)) {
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
    if (!MoveWithoutReplacing(dir_.get(), *from, *to, *checked)) return false;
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

  // Where the file system has no anonymous files: a hidden partial file of ours, locked while it
  // grows, so that a listing can tell a dead one from one being written.
  bool CopyThroughPartial(int in, const struct stat& source, const std::string& to) {
    std::optional<OwnFile> temp = CreateOwnFile(dir_.get(), to, "partial", 0600);
    if (!temp) return false;
    bool copied = flock(temp->fd.get(), LOCK_EX) == 0 && CopyContents(in, temp->fd.get(), source, cannotClone_, false);
    copied = Finish(temp->fd.get(), source, copied);
    if (copied) {
      Between(FileOpsStep::CopyWritten);
      if (MoveWithoutReplacing(dir_.get(), temp->name, to, temp->id)) return Published(temp->fd);
    }
    RemoveIfStill(dir_.get(), temp->name, temp->id);
    return false;
  }

  UniqueFd dir_;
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
    if (listedFolder.known()) {
      const FileIdentity now{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                             static_cast<std::uint32_t>(st.st_mode & S_IFMT)};
      if (now != listedFolder) return std::make_unique<HeldFolderSteps>();
    }
    return std::make_unique<HeldFolderSteps>(std::move(dir));
  }
};

constexpr std::string_view kPartialTag = ".quillmark-partial-";
constexpr std::string_view kReservedTag = ".quillmark-reserved-";
constexpr std::size_t kRandomLength = 6;

bool HasTag(std::string_view name, std::string_view tag) {
  return name.size() > 1 + tag.size() + kRandomLength && name[0] == '.' &&
         name.substr(name.size() - kRandomLength - tag.size(), tag.size()) == tag;
}

// A placeholder whose command died: the name the companion gives still holds exactly its mark.
bool RemoveDeadPlaceholder(int folder, int companion) {
  std::string text;
  if (!ReadWhole(companion, text, 4096)) return false;
  const std::size_t markEnd = text.find('\n');
  if (markEnd == std::string::npos) return false;
  const std::string mark = text.substr(0, markEnd + 1);
  const std::string name = text.substr(markEnd + 1);
  if (name.empty() || name.find('/') != std::string::npos || !mark.starts_with("quillmark-2000 placeholder ")) {
    return false;
  }
  const UniqueFd placeholder(openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  std::string content;
  if (!placeholder || fstat(placeholder.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!ReadWhole(placeholder.get(), content, mark.size()) || content != mark) return false;
  if (!Holds(folder, name, IdOf(st))) return false;
  return unlinkat(folder, name.c_str(), 0) == 0;
}

}  // namespace

bool IsOwnLeftoverName(std::string_view name) { return HasTag(name, kPartialTag) || HasTag(name, kReservedTag); }

bool RemoveDeadLeftover(int folder, const char* name) {
  const UniqueFd fd(openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A live command holds the lock of each of its own from the moment it is made.
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  const bool placeholderGone = HasTag(name, kReservedTag) && RemoveDeadPlaceholder(folder, fd.get());
  RemoveIfStill(folder, name, IdOf(st));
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
