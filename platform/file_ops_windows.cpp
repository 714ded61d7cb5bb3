#include "platform/windows_api.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/exact_path_windows.h"
#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "platform/work_record.h"

// Every path goes to the system in its exact form ("\\?\C:\d\name"): the ordinary form would trim
// dots and blanks from the end of a name and turn device names into devices, so a call could act
// on another file than the one listed, or report a copy to "NUL" as done.
namespace quillmark {

namespace internal {
namespace {
FileOpsTestHooks hooks;
}  // namespace

// Of the seams, Windows knows the moments between steps and the copy's chunks; it has one method
// of each kind.
void SetFileOpsHooksForTesting(const FileOpsTestHooks& newHooks) { hooks = newHooks; }
}  // namespace internal

namespace {

using internal::FileOpsStep;
using internal::hooks;

void Between(FileOpsStep step) {
  if (hooks.betweenSteps) hooks.betweenSteps(step);
}

// Owns one open handle and closes it when it goes.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  void Reset() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A name as a listing gives it: one entry of the folder, whatever its ending. No separator, and no
// colon, which would name a stream of another file.
bool IsListedName(const std::u16string& name) {
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/:") == std::u16string::npos;
}

// Marks an open file of ours to go when its last handle closes (or takes the mark back). Whatever
// ends the program, the system closes its handles, so a file so marked leaves nothing behind.
bool MarkForDeletion(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Gives an open file the name `target` (an exact path), never over another file. The system takes
// the name in its own form: "\??\" in place of the exact form's "\\?\". (Windows would also take
// a name relative to the folder's handle, which Wine refuses; the held folder cannot move, so its
// path leads to it all the same.)
bool RenameOpenFile(HANDLE file, const std::wstring& target) {
  std::wstring name = target;
  if (name.starts_with(LR"(\\?\)")) name[1] = L'?';
  const std::size_t nameBytes = name.size() * sizeof(wchar_t);
  const std::size_t size = offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t);
  // DWORD-aligned, as the record is.
  const std::unique_ptr<DWORD[]> buffer(new DWORD[(size + sizeof(DWORD) - 1) / sizeof(DWORD)]());
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, name.data(), nameBytes);
  return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(size)) != 0;
}

// The attributes a copy takes from its source; the others (hidden, system, compressed, ...) are the
// file system's or the folder's to give.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool SetAttributes(HANDLE file, DWORD attributes) {
  // Zero times leave the times as they are.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

std::wstring WideOf(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Utf8Of(const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(std::max(size, 0)), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  }
  return result;
}

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// When the system started, in seconds of the system clock: now less the time since the start. A
// later reading differs by the clock's corrections since, which is why a clean-up takes two
// readings within kSameBoot of each other as the same start.
std::uint64_t BootSeconds() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (Ticks(now) / 10'000 - GetTickCount64()) / 1000;
}
constexpr std::uint64_t kSameBoot = 24 * 60 * 60;

std::uint64_t ProcessStart(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return Ticks(created);
}

// Whether the process a record names still runs: the same id and the same start time.
ProcessState ProcessStateOf(std::uint64_t id, std::uint64_t start) {
  if (id > 0xFFFFFFFFu) return ProcessState::Gone;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER ? ProcessState::Gone : ProcessState::Unknown;
  const UniqueHandle held(process);
  const std::uint64_t started = ProcessStart(process);
  if (started == 0) return ProcessState::Unknown;
  if (started != start || WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return ProcessState::Gone;
  return ProcessState::Alive;
}

WorkRecord ThisRecord(const std::string& token) {
  const WorkFacts here = internal::ThisMachine();
  return WorkRecord{here.platform, here.host, here.boot, GetCurrentProcessId(), ProcessStart(GetCurrentProcess()),
                    token};
}

// Whether a work folder named by `token` holding `record` may go: the shared rule, with two
// readings of the system's start taken as one where they differ by less than the clock may have
// been corrected by. The recorded process, compared with its start time, decides then.
bool MayRemove(const std::optional<WorkRecord>& record, std::string_view token) {
  WorkFacts here = internal::ThisMachine();
  if (record) {
    std::uint64_t then = 0;
    std::uint64_t now = 0;
    const std::string& boot = record->boot;
    if (std::from_chars(boot.data(), boot.data() + boot.size(), then).ec == std::errc{} &&
        std::from_chars(here.boot.data(), here.boot.data() + here.boot.size(), now).ec == std::errc{} &&
        (then > now ? then - now : now - then) <= kSameBoot) {
      here.boot = boot;
    }
  }
  return MayRemoveWork(record, token, here, ProcessStateOf);
}

// The most a record may hold; one that is longer is not ours.
constexpr DWORD kMostRecordBytes = 4096;

// A name in a work folder, or the folder's own, as the system holds it.
std::wstring WorkName(std::string_view name) { return WideOf(name); }

// The steps of one command. The folder is held open without sharing the right to delete: while
// the scope lasts no program can move, rename or remove it, nor (on Windows) any folder above it
// while a file in it is open, so each path below still leads into the folder that was checked when
// the scope began. A listed file is opened by that path, checked against the listing, and from
// then on acted on through its own handle only; the handle shares neither deleting nor renaming,
// so the name cannot be given to another file while the step holds it.
class HeldFolderSteps final : public FileSteps {
 public:
  HeldFolderSteps() = default;
  HeldFolderSteps(UniqueHandle folder, std::wstring exactPrefix, const FileIdentity& identity)
      : folder_(std::move(folder)), prefix_(std::move(exactPrefix)), identity_(identity) {}
  // The work folder goes with the command: its record, then the folder itself, both through the
  // handles that held them.
  ~HeldFolderSteps() override {
    if (!work_) return;
    MarkForDeletion(record_.get(), true);
    record_ = UniqueHandle();
    MarkForDeletion(work_.get(), true);
    work_ = UniqueHandle();
    if (!named_) return;
    // The folder once for the names of all the command's copies, where the system flushes a
    // folder (Wine: an fsync of the directory, without which a new name may not outlive a power
    // cut; NTFS has the names in its journal already). Not flushed, a name may be lost, never a
    // byte under it.
    const UniqueHandle folder(CreateFileW(prefix_.c_str(), FILE_ADD_FILE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (folder) FlushFileBuffers(folder.get());
    Between(FileOpsStep::FolderFlushed);
  }
  HeldFolderSteps(const HeldFolderSteps&) = delete;
  HeldFolderSteps& operator=(const HeldFolderSteps&) = delete;

  bool Rename(const std::u16string& oldName, const FileIdentity& listed, const std::u16string& newName) override {
    if (!folder_ || oldName == newName || !IsListedName(oldName) || !IsPlainFileName(newName)) return false;
    // The entry itself, a link not followed: a rename moves the link.
    const UniqueHandle file =
        OpenListed(oldName, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!file || !IsListedFile(file.get(), listed)) return false;
    Between(FileOpsStep::SourceChecked);
    // The check above and this one call are the whole rename: whatever follows is left alone.
    if (!RenameOpenFile(file.get(), prefix_ + Wide(newName))) return false;
    Between(FileOpsStep::Moved);
    return true;
  }

  bool Copy(const std::u16string& sourceName, const FileIdentity& listed, const std::u16string& newName) override {
    if (!folder_ || sourceName == newName || !IsListedName(sourceName) || !IsPlainFileName(newName)) return false;
    if (stop_.stop_requested()) return false;
    // Shared for reading only: while the copy reads it, no program writes the file, renames it or
    // puts another in its place.
    const UniqueHandle entry = OpenListed(sourceName, GENERIC_READ, FILE_SHARE_READ);
    if (!entry) return false;
    const std::optional<std::uint32_t> kind = ListedKind(entry.get(), listed);
    if (!kind) return false;
    // A link is read as what it leads to, while the held link keeps its name.
    UniqueHandle target;
    if (*kind == kLinkKind) {
      target = UniqueHandle(CreateFileW((prefix_ + Wide(sourceName)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
      const std::optional<FileIdentity> led = target ? IdentityOfOpen(target.get()) : std::nullopt;
      if (!led || led->kind != kFileKind) return false;
    }
    const HANDLE in = *kind == kLinkKind ? target.get() : entry.get();
    Between(FileOpsStep::SourceChecked);
    return CopyFrom(in, newName);
  }

  void StopWhen(std::stop_token stop) override { stop_ = std::move(stop); }

 private:
  static std::wstring Wide(const std::u16string& name) { return std::wstring(name.begin(), name.end()); }

  UniqueHandle OpenListed(const std::u16string& name, DWORD access, DWORD share) const {
    return UniqueHandle(CreateFileW((prefix_ + Wide(name)).c_str(), access, share, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  }

  // The kind of the open entry when it is a listable one (a file, or a link that is no folder) on
  // the held folder's volume and, where the listing saw it, the very file it saw.
  std::optional<std::uint32_t> ListedKind(HANDLE file, const FileIdentity& listed) const {
    const std::optional<FileIdentity> now = IdentityOfOpen(file);
    if (!now || (now->kind != kFileKind && now->kind != kLinkKind) || now->volume != identity_.volume) {
      return std::nullopt;
    }
    if (listed.known() && (now->device != listed.device || now->inode != listed.inode || now->kind != listed.kind ||
                           (listed.volume != 0 && now->volume != listed.volume))) {
      return std::nullopt;
    }
    return now->kind;
  }
  bool IsListedFile(HANDLE file, const FileIdentity& listed) const { return ListedKind(file, listed).has_value(); }

  // The command's private work folder in the held folder, made on its first copy: hidden, and
  // holding first of all a flushed record of who made it, so that a later listing can tell that it
  // is ours and whether its maker is dead. Both stay open for the command without sharing the
  // right to delete, so no other program, nor another instance's clean-up, removes them meanwhile.
  bool EnsureWorkFolder() {
    if (work_) return true;
    const std::string token = NewWorkToken();
    const std::wstring path = prefix_ + WorkName(WorkFolderName(token));
    if (!CreateDirectoryW(path.c_str(), nullptr)) return false;
    UniqueHandle work(CreateFileW(
        path.c_str(),
        FILE_LIST_DIRECTORY | FILE_ADD_FILE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | DELETE | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::optional<FileIdentity> made = work ? IdentityOfOpen(work.get()) : std::nullopt;
    if (!made || made->kind != kFolderKind) return false;
    const auto drop = [&] { MarkForDeletion(work.get(), true); };
    if (!SetAttributes(work.get(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) {
      drop();
      return false;
    }
    UniqueHandle record(CreateFileW((path + L"\\" + WorkName(kWorkRecordName)).c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!record) {
      drop();
      return false;
    }
    const std::string text = FormatWorkRecord(ThisRecord(token));
    DWORD written = 0;
    if (!WriteFile(record.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size() || !FlushFileBuffers(record.get())) {
      MarkForDeletion(record.get(), true);
      record = UniqueHandle();
      drop();
      return false;
    }
    work_ = std::move(work);
    record_ = std::move(record);
    workPrefix_ = path + L"\\";
    return true;
  }

  // Writes the copy under a hidden name of ours, marked to go when its handle closes, flushes it
  // and only then gives it its name, by a rename that never replaces, flushed in turn.
  bool CopyFrom(HANDLE in, const std::u16string& newName) {
    LARGE_INTEGER size{};
    FILE_BASIC_INFO source{};
    if (!GetFileSizeEx(in, &size) || !GetFileInformationByHandleEx(in, FileBasicInfo, &source, sizeof source)) {
      return false;
    }
    if (!EnsureWorkFolder()) return false;
    UniqueHandle out;
    std::wstring partial;
    for (int attempt = 0; attempt < 8 && !out; ++attempt) {
      partial = workPrefix_ + WorkName(NewWorkFileName(kPartialPrefix));
      out = UniqueHandle(CreateFileW(partial.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
      if (!out && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    if (!out) return false;
    if (!MarkForDeletion(out.get(), true)) {
      // Shared with no one, so the name still holds our empty file once the handle closes.
      out = UniqueHandle();
      DeleteFileW(partial.c_str());
      return false;
    }
    if (!CopyContents(in, out.get(), static_cast<std::uint64_t>(size.QuadPart))) return false;
    // The source's last-write time; zero fields leave the others as they are.
    FILE_BASIC_INFO times{};
    times.LastWriteTime = source.LastWriteTime;
    if (!SetFileInformationByHandle(out.get(), FileBasicInfo, &times, sizeof times)) return false;
    // Durable before visible: after a power cut the new name holds the whole copy or nothing.
    if (!FlushFileBuffers(out.get())) return false;
    Between(FileOpsStep::CopyWritten);
    if (stop_.stop_requested()) return false;
    // From the mark's removal to the rename a killed program leaves the partial file; three calls.
    if (!MarkForDeletion(out.get(), false)) return false;
    if (!SetAttributes(out.get(), source.FileAttributes & kKeptAttributes) ||
        !RenameOpenFile(out.get(), prefix_ + Wide(newName))) {
      SetAttributes(out.get(), FILE_ATTRIBUTE_HIDDEN);
      MarkForDeletion(out.get(), true);
      return false;
    }
    // The rename, flushed: the file's journal entries, its new name among them, reach the disk.
    FlushFileBuffers(out.get());
    Between(FileOpsStep::Moved);
    named_ = true;
    return true;
  }

  // Reads at most what the source held when it was opened: a file that claims more than it has,
  // or grows, never fills the disk.
  bool CopyContents(HANDLE in, HANDLE out, std::uint64_t size) {
    const std::size_t chunk = hooks.copyChunkLimit != 0 ? std::min<std::size_t>(hooks.copyChunkLimit, kChunk) : kChunk;
    if (!buffer_) buffer_.reset(new char[kChunk]);
    std::uint64_t written = 0;
    while (written < size) {
      const DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(chunk, size - written));
      DWORD got = 0;
      if (!ReadFile(in, buffer_.get(), want, &got, nullptr) || got == 0) return false;
      for (DWORD done = 0; done < got;) {
        DWORD put = 0;
        if (!WriteFile(out, buffer_.get() + done, got - done, &put, nullptr) || put == 0) return false;
        done += put;
      }
      written += got;
      if (hooks.afterCopyChunk && !hooks.afterCopyChunk(written)) return false;
      if (stop_.stop_requested()) return false;
    }
    return true;
  }

  static constexpr std::size_t kChunk = std::size_t{1} << 20;

  UniqueHandle folder_;
  std::wstring prefix_;    // the folder's exact path, ending in a separator
  FileIdentity identity_;  // what the folder was when the scope began
  std::stop_token stop_;   // gives up a copy in hand
  std::unique_ptr<char[]> buffer_;
  UniqueHandle work_;        // the command's work folder, once a copy needed it
  UniqueHandle record_;      // its record
  std::wstring workPrefix_;  // its exact path, ending in a separator
  bool named_ = false;       // a copy got its name, and the folder is still to be flushed
};

class RealFileOperations final : public FileOperations {
 public:
  std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) override {
    std::optional<std::wstring> exact = ExactWin32Path(folder);
    if (!exact) return std::make_unique<HeldFolderSteps>();
    UniqueHandle handle(CreateFileW(exact->c_str(), FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::make_unique<HeldFolderSteps>();
    const std::optional<FileIdentity> now = IdentityOfOpen(handle.get());
    if (!now || now->kind != kFolderKind || (listedFolder.known() && *now != listedFolder)) {
      return std::make_unique<HeldFolderSteps>();
    }
    if (!exact->ends_with(L'\\')) exact->push_back(L'\\');
    return std::make_unique<HeldFolderSteps>(std::move(handle), std::move(*exact), *now);
  }
};

// One step by paths: the folder part of the old path is held, the rest is a name in it.
std::optional<std::pair<std::u16string, std::size_t>> SplitPath(const std::u16string& oldPath,
                                                                const std::u16string& newPath) {
  if (oldPath == newPath || !IsPlainNameInSameFolder(oldPath, newPath)) return std::nullopt;
  const std::size_t separator = oldPath.find_last_of(u"\\/");
  if (separator == std::u16string::npos) return std::nullopt;
  return std::pair{oldPath.substr(0, separator + 1), separator + 1};
}

}  // namespace

std::optional<FileIdentity> IdentityOfOpen(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  const std::uint32_t kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0       ? kFolderKind
                             : (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? kLinkKind
                                                                                           : kFileKind;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, kind,
                      info.dwVolumeSerialNumber};
}

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  const auto split = SplitPath(oldPath, newPath);
  if (!split) return false;
  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(split->first, {});
  return steps->Rename(oldPath.substr(split->second), {}, newPath.substr(split->second));
}

bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  const auto split = SplitPath(sourcePath, targetPath);
  if (!split) return false;
  const std::unique_ptr<FileSteps> steps = SafeFileOperations().BeginSteps(split->first, {});
  return steps->Copy(sourcePath.substr(split->second), {}, targetPath.substr(split->second));
}

// Read once: the start of the system, so read, moves with the clock's corrections.
const WorkFacts& internal::ThisMachine() {
  static const WorkFacts facts = [] {
    wchar_t name[256];
    DWORD size = 256;
    std::string host;
    if (GetComputerNameExW(ComputerNamePhysicalDnsFullyQualified, name, &size)) host = Utf8Of(std::wstring(name, size));
    return WorkFacts{"windows", host, std::to_string(BootSeconds())};
  }();
  return facts;
}

bool RemoveDeadWork(const std::wstring& exactFolder, std::u16string_view name) {
  std::string ascii;
  for (const char16_t c : name) {
    if (c >= 0x80) return false;
    ascii += static_cast<char>(c);
  }
  const std::optional<std::string> token = WorkFolderToken(ascii);
  if (!token) return false;
  std::wstring path = exactFolder;
  if (!path.ends_with(L'\\')) path += L'\\';
  path += WorkName(ascii);
  // Opened with the right to delete, which a live command's own handle does not share: its work
  // folder cannot be opened so, whatever its record says.
  const UniqueHandle work(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION folder{};
  // A link or junction under our name leads elsewhere: nothing through it is ours.
  if (!work || !GetFileInformationByHandle(work.get(), &folder) ||
      (folder.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
          FILE_ATTRIBUTE_DIRECTORY) {
    return false;
  }
  UniqueHandle record(CreateFileW((path + L"\\" + WorkName(kWorkRecordName)).c_str(), GENERIC_READ | DELETE,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  const std::optional<FileIdentity> recordIdentity = record ? IdentityOfOpen(record.get()) : std::nullopt;
  if (!recordIdentity || recordIdentity->kind != kFileKind) return false;
  std::string text(kMostRecordBytes + 1, '\0');
  DWORD got = 0;
  if (!ReadFile(record.get(), text.data(), static_cast<DWORD>(text.size()), &got, nullptr) || got > kMostRecordBytes) {
    return false;
  }
  text.resize(got);
  if (!MayRemove(ParseWorkRecord(text), *token)) return false;

  // Only the names the program gives its own files there go; anything else keeps the folder whole.
  constexpr DWORD kBufferBytes = 16 * 1024;
  const std::unique_ptr<DWORD[]> buffer(new DWORD[kBufferBytes / sizeof(DWORD)]);
  std::vector<std::wstring> leftovers;
  while (GetFileInformationByHandleEx(work.get(), FileIdBothDirectoryInfo, buffer.get(), kBufferBytes)) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
    for (std::size_t offset = 0;;) {
      const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
      const std::wstring entryName(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
      std::string entryAscii;
      for (const wchar_t c : entryName) entryAscii += c < 0x80 ? static_cast<char>(c) : '?';
      if (IsRemovableWorkFileName(entryAscii)) {
        leftovers.push_back(entryName);
      } else if (entryName != L"." && entryName != L".." && entryAscii != kWorkRecordName) {
        return false;
      }
      if (entry.NextEntryOffset == 0) break;
      offset += entry.NextEntryOffset;
    }
  }
  for (const std::wstring& leftover : leftovers) {
    const UniqueHandle file(CreateFileW((path + L"\\" + leftover).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::optional<FileIdentity> identity = file ? IdentityOfOpen(file.get()) : std::nullopt;
    if (!identity || identity->kind != kFileKind || !MarkForDeletion(file.get(), true)) return false;
  }
  MarkForDeletion(record.get(), true);
  record = UniqueHandle();
  // Refused while anything else is left in it.
  return MarkForDeletion(work.get(), true);
}

FileOperations& SafeFileOperations() {
  static RealFileOperations operations;
  return operations;
}

}  // namespace quillmark
