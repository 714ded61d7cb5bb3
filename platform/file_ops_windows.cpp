#include "platform/windows_api.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/exact_path_windows.h"
#include "platform/file_ops.h"

// Every path goes to the system in its exact form ("\\?\C:\d\name"): the ordinary form would trim
// dots and blanks from the end of a name and turn device names into devices, so a call could act
// on another file than the one listed, or report a copy to "NUL" as done.
namespace quillmark {
namespace {

// The exact forms of both paths of one operation, or nullopt when the operation must be refused.
struct ExactPaths {
  std::wstring from;
  std::wstring to;
};

std::optional<ExactPaths> CheckedPaths(const std::u16string& fromPath, const std::u16string& toPath) {
  if (fromPath == toPath || !IsPlainNameInSameFolder(fromPath, toPath)) return std::nullopt;
  std::optional<std::wstring> from = ExactWin32Path(fromPath);
  std::optional<std::wstring> to = ExactWin32Path(toPath);
  if (!from || !to) return std::nullopt;
  return ExactPaths{std::move(*from), std::move(*to)};
}

// A file, or a link to one: no directory, no device. A link to a directory carries the directory
// attribute itself.
bool IsRegularFile(const std::wstring& exactPath) {
  const DWORD attributes = GetFileAttributesW(exactPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

void RemoveOwnFile(const std::wstring& exactPath) {
  // The copy may have given it the source's read-only attribute, which DeleteFileW refuses.
  SetFileAttributesW(exactPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(exactPath.c_str());
}

// What CopyFileExW's progress routine is given: where it keeps the attributes the copy gave the
// partial file, and what may stop the copy.
struct CopyProgress {
  std::optional<DWORD> ownAttributes;
  std::stop_token stop;
};

// Called by CopyFileExW once the partial file exists, and after every chunk: the partial file stays
// hidden while it grows, the attributes the copy gave it are kept for the end, and a stop asked for
// cancels the copy, which then removes the partial file. Without a stop to hear, the chunks need not
// be reported. (Wine never calls it; there the partial file is merely named as one, and a stopped
// copy is removed once it returns.)
DWORD CALLBACK OnCopyProgress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD reason, HANDLE,
                              HANDLE partial, LPVOID data) {
  auto& progress = *static_cast<CopyProgress*>(data);
  if (reason == CALLBACK_STREAM_SWITCH) {
    FILE_BASIC_INFO info{};
    if (GetFileInformationByHandleEx(partial, FileBasicInfo, &info, sizeof info)) {
      progress.ownAttributes = info.FileAttributes;
      // Zero times leave the times as they are.
      FILE_BASIC_INFO hidden{};
      hidden.FileAttributes = (info.FileAttributes & ~DWORD{FILE_ATTRIBUTE_NORMAL}) | FILE_ATTRIBUTE_HIDDEN;
      SetFileInformationByHandle(partial, FileBasicInfo, &hidden, sizeof hidden);
    }
  }
  if (progress.stop.stop_requested()) return PROGRESS_CANCEL;
  return progress.stop.stop_possible() ? PROGRESS_CONTINUE : PROGRESS_QUIET;
}

// A name in the target's folder that no one else uses: ".<name>.quillmark-partial-<hex>", cut
// short where the name is long so that it stays within the 255 units a name may hold.
std::wstring PartialPath(const std::wstring& exactTarget, unsigned attempt) {
  const std::size_t nameStart = exactTarget.find_last_of(L'\\') + 1;
  std::wstring name = exactTarget.substr(nameStart);
  constexpr std::size_t kMaxName = 255;
  wchar_t tag[40];
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  swprintf(tag, sizeof tag / sizeof tag[0], L".quillmark-partial-%08lx%02x",
           static_cast<unsigned long>((now.QuadPart ^ GetCurrentProcessId()) & 0xFFFFFFFF), attempt & 0xFF);
  const std::size_t room = kMaxName - 1 - wcslen(tag);
  if (name.size() > room) {
    name.resize(room);
    // Never end on half of a surrogate pair.
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
  }
  return exactTarget.substr(0, nameStart) + L"." + name + tag;
}

}  // namespace

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  const std::optional<ExactPaths> paths = CheckedPaths(oldPath, newPath);
  if (!paths || !IsRegularFile(paths->from)) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when anything stands at the new name, and
  // without MOVEFILE_COPY_ALLOWED it never turns into a copy.
  return MoveFileExW(paths->from.c_str(), paths->to.c_str(), 0) != 0;
}

namespace {

// The copy of SafeCopyFile, given up as soon as `stop` is asked for: then nothing of it is left.
bool StoppableCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath,
                       const std::stop_token& stop) {
  const std::optional<ExactPaths> paths = CheckedPaths(sourcePath, targetPath);
  if (!paths || !IsRegularFile(paths->from) || stop.stop_requested()) return false;

  // The copy grows under a hidden name of its own and takes the target name only when complete,
  // so no program ever sees a half-written file there. CopyFileExW keeps the last-write time.
  constexpr unsigned kAttempts = 8;
  for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
    const std::wstring partialPath = PartialPath(paths->to, attempt);
    CopyProgress progress{std::nullopt, stop};
    BOOL cancel = FALSE;
    if (CopyFileExW(paths->from.c_str(), partialPath.c_str(), OnCopyProgress, &progress, &cancel,
                    COPY_FILE_FAIL_IF_EXISTS) == 0) {
      const DWORD error = GetLastError();
      // With COPY_FILE_FAIL_IF_EXISTS a file that already held the name was never opened and is
      // not ours; try another name. Otherwise the name was free, and whatever stands there now is
      // this call's unfinished copy, which CopyFileExW does not promise to remove.
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      RemoveOwnFile(partialPath);
      return false;
    }
    // A system that copies without reporting progress finishes a copy it was asked to stop: the
    // copy in hand when the user stopped is dropped all the same, so that it shows nowhere.
    if (stop.stop_requested()) {
      RemoveOwnFile(partialPath);
      return false;
    }
    if (progress.ownAttributes) SetFileAttributesW(partialPath.c_str(), *progress.ownAttributes);
    // No MOVEFILE_REPLACE_EXISTING: a file that took the target name meanwhile stays.
    if (MoveFileExW(partialPath.c_str(), paths->to.c_str(), 0) != 0) return true;
    RemoveOwnFile(partialPath);
    return false;
  }
  return false;
}

}  // namespace

bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  return StoppableCopyFile(sourcePath, targetPath, std::stop_token());
}

namespace {

// What the system numbers an open file or folder by: its volume and its file index.
std::optional<FileIdentity> IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  constexpr std::uint32_t kFolder = 0040000;
  constexpr std::uint32_t kFile = 0100000;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kFolder : kFile};
}

// The steps of one command. The folder is held open without sharing the right to delete: while
// the scope lasts no program can move, rename or remove it, so each path below still leads into the
// folder that was checked when the scope began.
class HeldFolderSteps final : public FileSteps {
 public:
  HeldFolderSteps() = default;
  HeldFolderSteps(HANDLE folder, std::u16string prefix) : folder_(folder), prefix_(std::move(prefix)) {}
  ~HeldFolderSteps() override {
    if (folder_ != INVALID_HANDLE_VALUE) CloseHandle(folder_);
  }
  HeldFolderSteps(const HeldFolderSteps&) = delete;
  HeldFolderSteps& operator=(const HeldFolderSteps&) = delete;

  bool Rename(const std::u16string& oldName, const FileIdentity& /*listed*/, const std::u16string& newName) override {
    return folder_ != INVALID_HANDLE_VALUE && SafeRenameFile(prefix_ + oldName, prefix_ + newName);
  }
  bool Copy(const std::u16string& sourceName, const FileIdentity& /*listed*/, const std::u16string& newName) override {
    return folder_ != INVALID_HANDLE_VALUE && StoppableCopyFile(prefix_ + sourceName, prefix_ + newName, stop_);
  }
  void StopWhen(std::stop_token stop) override { stop_ = std::move(stop); }

 private:
  HANDLE folder_ = INVALID_HANDLE_VALUE;
  std::u16string prefix_;
  std::stop_token stop_;  // gives up a copy in hand
};

class RealFileOperations final : public FileOperations {
 public:
  std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) override {
    const std::optional<std::wstring> exact = ExactWin32Path(folder);
    if (!exact) return std::make_unique<HeldFolderSteps>();
    const HANDLE handle = OpenHeldFolder(*exact);
    if (handle == INVALID_HANDLE_VALUE) return std::make_unique<HeldFolderSteps>();
    const std::optional<FileIdentity> now = IdentityOf(handle);
    if (!now || (listedFolder.known() && *now != listedFolder)) {
      CloseHandle(handle);
      return std::make_unique<HeldFolderSteps>();
    }
    std::u16string prefix = folder;
    if (!prefix.ends_with(u'\\') && !prefix.ends_with(u'/')) prefix += u'\\';
    return std::make_unique<HeldFolderSteps>(handle, std::move(prefix));
  }
};

}  // namespace

HANDLE OpenHeldFolder(const std::wstring& exactPath) {
  return CreateFileW(exactPath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileIdentity FolderIdentityOf(const std::wstring& exactPath) {
  const HANDLE handle = OpenHeldFolder(exactPath);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const std::optional<FileIdentity> identity = IdentityOf(handle);
  CloseHandle(handle);
  return identity.value_or(FileIdentity{});
}

FileOperations& SafeFileOperations() {
  static RealFileOperations operations;
  return operations;
}

}  // namespace quillmark
