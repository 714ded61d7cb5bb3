#include "platform/windows_api.h"

#include "platform/exact_path_windows.h"
#include "platform/folder_listing.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/work_record.h"

namespace quillmark {
namespace {

struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() { CloseHandle(handle); }
};

bool IsDotOrDotDot(std::u16string_view name) { return name == u"." || name == u".."; }

}  // namespace

// One pass over the folder's own handle: the folder's identity comes from the handle that is read,
// and each entry arrives with its attributes and its file id, so no entry is opened or looked at
// again. A buffer of 64 KiB is the most a network share hands over in one call.
std::optional<FolderListing> ListFolder(std::u16string_view folder) {
  const std::optional<std::wstring> exact = ExactWin32Path(folder);
  if (!exact) return std::nullopt;
  // Shared for deletion too: a listing holds nothing, and must not keep another program from moving the folder.
  const HANDLE handle = CreateFileW(exact->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const HandleCloser closer{handle};

  FolderListing listing;
  // What a command later checks the folder and each file against.
  const std::optional<FileIdentity> folderIdentity = IdentityOfOpen(handle);
  if (!folderIdentity || folderIdentity->kind != kFolderKind) return std::nullopt;
  listing.files.SetFolderIdentity(*folderIdentity);

  constexpr DWORD kBufferBytes = 64 * 1024;
  // DWORD-aligned, as the records are.
  const std::unique_ptr<DWORD[]> buffer(new DWORD[kBufferBytes / sizeof(DWORD)]);
  // Reported in steps: a counter shared with another thread costs a little on every change.
  constexpr std::size_t kReportStep = 4096;
  std::size_t unreported = 0;
  // Hidden folders named as a command's work folder: what a killed command left, or a live one's.
  std::vector<std::u16string> workFolders;
  while (GetFileInformationByHandleEx(handle, FileIdBothDirectoryInfo, buffer.get(), kBufferBytes)) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.get());
    for (std::size_t offset = 0;;) {
      const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
      if (++unreported == kReportStep) ReportListedEntries(std::exchange(unreported, 0));
      const std::u16string_view name(reinterpret_cast<const char16_t*>(entry.FileName),
                                     entry.FileNameLength / sizeof(wchar_t));
      const DWORD attributes = entry.FileAttributes;
      // What Explorer hides by default stays out of both lists.
      if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && name.starts_with(u".quillmark-work-")) {
          workFolders.emplace_back(name);
        }
      } else if (!IsDotOrDotDot(name)) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
          listing.folders.Append(name);
        } else {
          listing.files.OpenName().append(name);
          // A reparse point is a link here: a step checks it as itself and reads what it leads to.
          listing.files.EndName(static_cast<std::uint64_t>(entry.FileId.QuadPart),
                                (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
        }
      }
      if (entry.NextEntryOffset == 0) break;
      offset += entry.NextEntryOffset;
    }
  }
  const DWORD error = GetLastError();
  // The root of an empty drive has no "." entry, so nothing at all is found.
  if (error != ERROR_NO_MORE_FILES && error != ERROR_FILE_NOT_FOUND) return std::nullopt;
  for (const std::u16string& work : workFolders) RemoveDeadWork(*exact, work);
  return listing;
}

}  // namespace quillmark
