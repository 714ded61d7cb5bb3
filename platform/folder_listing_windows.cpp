#include "platform/windows_api.h"

#include "platform/exact_path_windows.h"
#include "platform/folder_listing.h"

#include <utility>

namespace quillmark {
namespace {

struct FindCloser {
  HANDLE find;
  ~FindCloser() { FindClose(find); }
};

std::u16string_view NameOf(const WIN32_FIND_DATAW& data) {
  const wchar_t* name = data.cFileName;
  return std::u16string_view(reinterpret_cast<const char16_t*>(name), wcslen(name));
}

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

// One FindFirstFileExW pass on the exact path: the basic information level skips the short 8.3
// names, and the large fetch asks the file system for many entries per call, which matters on
// network shares. The attributes come with each entry, so no entry is opened or looked at again.
std::optional<FolderListing> ListFolder(std::u16string_view folder) {
  std::optional<std::wstring> pattern = ExactWin32Path(folder);
  if (!pattern) return std::nullopt;
  if (!pattern->ends_with(L'\\')) pattern->push_back(L'\\');
  pattern->push_back(L'*');

  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    // The root of an empty drive has no "." entry, so nothing at all matches.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return FolderListing{};
    return std::nullopt;
  }
  const FindCloser closer{find};

  FolderListing listing;
  // What a command later checks the folder against; its files are taken as they stand then.
  listing.files.SetFolderIdentity(FolderIdentityOf(pattern->substr(0, pattern->size() - 1)));
  // Reported in steps: a counter shared with another thread costs a little on every change.
  constexpr std::size_t kReportStep = 4096;
  std::size_t unreported = 0;
  do {
    if (++unreported == kReportStep) ReportListedEntries(std::exchange(unreported, 0));
    if (IsDotOrDotDot(data.cFileName)) continue;
    // What Explorer hides by default stays out of both lists.
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      listing.folders.Append(NameOf(data));
    } else {
      listing.files.Append(NameOf(data));
    }
  } while (FindNextFileW(find, &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return listing;
}

}  // namespace quillmark
