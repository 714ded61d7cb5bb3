#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h maps CopyFile to CopyFileW; our own CopyFile methods must keep their name.
#undef CopyFile

#include <string>

#include "platform/file_ops.h"

namespace quillmark {
namespace {

// On Windows wchar_t is the same 16-bit unit as char16_t.
const wchar_t* Wide(const std::u16string& text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Called by CopyFileExW once the target's first stream exists, which tells us that the target is
// ours to remove if the copy then fails. Further progress reports are not needed.
DWORD CALLBACK NoteTargetCreated(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                                 DWORD reason, HANDLE, HANDLE, LPVOID createdTarget) {
  if (reason == CALLBACK_STREAM_SWITCH) {
    *static_cast<bool*>(createdTarget) = true;
    return PROGRESS_QUIET;
  }
  return PROGRESS_CONTINUE;
}

}  // namespace

bool SafeRenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  if (oldPath == newPath || !IsPlainNameInSameFolder(oldPath, newPath)) return false;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when anything stands at the new name, and
  // without MOVEFILE_COPY_ALLOWED it never turns into a copy.
  return MoveFileExW(Wide(oldPath), Wide(newPath), 0) != 0;
}

bool SafeCopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  if (sourcePath == targetPath || !IsPlainNameInSameFolder(sourcePath, targetPath)) return false;
  bool createdTarget = false;
  BOOL cancel = FALSE;
  if (CopyFileExW(Wide(sourcePath), Wide(targetPath), NoteTargetCreated, &createdTarget, &cancel,
                  COPY_FILE_FAIL_IF_EXISTS) != 0) {
    return true;
  }
  // CopyFileExW does not promise to remove a partial target on every failure. Remove it only when
  // this call created it: with COPY_FILE_FAIL_IF_EXISTS a file that stood there before was never
  // opened, and must stay. A read-only source may already have made the target read-only.
  if (createdTarget) {
    SetFileAttributesW(Wide(targetPath), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Wide(targetPath));
  }
  return false;
}

}  // namespace quillmark
