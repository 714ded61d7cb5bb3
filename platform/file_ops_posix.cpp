// renameat2 and copy_file_range are GNU extensions of the C library.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#ifdef __linux__
#include <sys/sendfile.h>
#include <sys/syscall.h>
#endif

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"

namespace quillmark {

namespace internal {
namespace {
FileOpsTestHooks hooks;
}  // namespace

void SetFileOpsHooksForTesting(const FileOpsTestHooks& newHooks) { hooks = newHooks; }
}  // namespace internal

namespace {

using internal::CopyMethod;
using internal::hooks;
using internal::RenameMethod;

// The file system takes names as bytes; we hand it UTF-8. A name that has no faithful UTF-8 form
// (a lone surrogate) or that the C interface would cut short (NUL) has no file to name. Nor has a
// name holding U+FFFD: the file list shows every byte that is not UTF-8 as that character, so
// such a text may stand for several files, and acting on the one spelled with a real U+FFFD could
// rename or copy a file the user never selected.
std::optional<std::string> ToUtf8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == 0 || c == 0xFFFD) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// What one method made of an operation. NotAvailable means the system or the file system lacks
// the method (or it does not apply to this file), so the next method may try; Refused is final.
enum class Outcome { Done, Refused, NotAvailable };

bool MeansNotSupported(int error) {
  return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

Outcome RenameNoReplace([[maybe_unused]] const char* from, [[maybe_unused]] const char* to) {
#if defined(__linux__)
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
  const int result = renameat2(AT_FDCWD, from, AT_FDCWD, to, kNoReplace);
#elif defined(SYS_renameat2)
  const int result = static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace));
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

// A hard link cannot be made over an existing name (EEXIST), so nothing is replaced; the file
// keeps its inode, as with a rename.
Outcome LinkThenUnlink(const char* from, const char* to) {
  if (linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0) {
    // Directories (EPERM), file systems without hard links, or a file at its link limit.
    const int error = errno;
    return error == EPERM || error == EXDEV || error == EMLINK || MeansNotSupported(error)
               ? Outcome::NotAvailable
               : Outcome::Refused;
  }
  if (unlink(from) == 0 || errno == ENOENT) return Outcome::Done;
  // The file now carries both names; drop the new one so that a refusal leaves it as it was.
  unlink(to);
  return Outcome::Refused;
}

// The last resort, where the system offers neither a no-replace rename nor hard links.
// FIXME: a file that another process creates at `to` between the check and the rename is
// replaced. The window is a few microseconds wide, and only file systems without either of the
// safe methods (rare today) ever reach it.
bool CheckThenRename(const char* from, const char* to) {
  struct stat target;
  if (lstat(to, &target) == 0 || errno != ENOENT) return false;
  return std::rename(from, to) == 0;
}

std::size_t StepSize(std::size_t own) {
  return hooks.copyChunkLimit != 0 && hooks.copyChunkLimit < own ? hooks.copyChunkLimit : own;
}

bool AfterStep(std::uint64_t& written, std::size_t stepBytes) {
  written += stepBytes;
  return hooks.afterCopyChunk == nullptr || hooks.afterCopyChunk(written);
}

bool MeansCopyMethodMissing(int error) {
  return error == EXDEV || error == EINVAL || MeansNotSupported(error);
}

#ifdef __linux__
// Runs one of the kernel's copy calls until the end of the source. Both calls move the files' own
// offsets, so a later method resumes where an earlier one stopped.
template <typename KernelStep>
Outcome CopyInKernel(KernelStep step, std::uint64_t& written) {
  bool movedAny = false;
  for (;;) {
    const ssize_t n = step(StepSize(std::size_t{1} << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return MeansCopyMethodMissing(errno) ? Outcome::NotAvailable : Outcome::Refused;
    }
    // Some files (generated ones in particular) report nothing here although they have content:
    // let a plain read decide where the end is.
    if (n == 0) return movedAny ? Outcome::Done : Outcome::NotAvailable;
    movedAny = true;
    if (!AfterStep(written, static_cast<std::size_t>(n))) return Outcome::Refused;
  }
}

// Lets the kernel copy, or share the blocks where the file system can (reflink).
Outcome CopyWithCopyFileRange(int in, int out, std::uint64_t& written) {
  return CopyInKernel([in, out](std::size_t most) { return copy_file_range(in, nullptr, out, nullptr, most, 0); },
                      written);
}

Outcome CopyWithSendFile(int in, int out, std::uint64_t& written) {
  return CopyInKernel([in, out](std::size_t most) { return sendfile(out, in, nullptr, most); }, written);
}
#endif

bool CopyWithReadWrite(int in, int out, std::uint64_t& written) {
  constexpr std::size_t kBufferSize = 128 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    const ssize_t n = read(in, buffer.get(), StepSize(kBufferSize));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out, buffer.get() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    if (!AfterStep(written, static_cast<std::size_t>(n))) return false;
  }
}

bool CopyContents(int in, int out) {
  std::uint64_t written = 0;
#ifdef __linux__
  if (hooks.firstCopyMethod == CopyMethod::CopyFileRange) {
    const Outcome outcome = CopyWithCopyFileRange(in, out, written);
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  if (hooks.firstCopyMethod != CopyMethod::ReadWrite) {
    const Outcome outcome = CopyWithSendFile(in, out, written);
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
#endif
  return CopyWithReadWrite(in, out, written);
}

}  // namespace

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  if (oldPath == newPath || !IsPlainNameInSameFolder(oldPath, newPath)) return false;
  const std::optional<std::string> from = ToUtf8(oldPath);
  const std::optional<std::string> to = ToUtf8(newPath);
  if (!from || !to) return false;

  if (hooks.firstRenameMethod == RenameMethod::NoReplaceRename) {
    const Outcome outcome = RenameNoReplace(from->c_str(), to->c_str());
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  if (hooks.firstRenameMethod != RenameMethod::CheckThenRename) {
    const Outcome outcome = LinkThenUnlink(from->c_str(), to->c_str());
    if (outcome != Outcome::NotAvailable) return outcome == Outcome::Done;
  }
  return CheckThenRename(from->c_str(), to->c_str());
}

bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  if (sourcePath == targetPath || !IsPlainNameInSameFolder(sourcePath, targetPath)) return false;
  const std::optional<std::string> from = ToUtf8(sourcePath);
  const std::optional<std::string> to = ToUtf8(targetPath);
  if (!from || !to) return false;

  // Non-blocking so that a named pipe is refused below instead of waiting for a writer.
  const int in = open(from->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat source;
  if (fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
    close(in);
    return false;
  }
  // O_EXCL also refuses a symbolic link at the target, dangling or not.
  const int out = open(to->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0777);
  if (out < 0) {
    close(in);
    return false;
  }

  bool copied = CopyContents(in, out);
  close(in);
  if (close(out) != 0) copied = false;  // a network file system may report a lost write only here
  if (!copied) unlink(to->c_str());
  return copied;
}

}  // namespace quillmark
