#include "ui/win32/win32_platform.h"

#include <vector>

#include "engine/messages.h"
#include "ui/win32/win32_text.h"

namespace quillmark {

namespace {

struct Disabling {
  HWND owner;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM lParam) {
  auto* disabling = reinterpret_cast<Disabling*>(lParam);
  if (window != disabling->owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabling->disabled.push_back(window);
  }
  return TRUE;
}

}  // namespace

MessageResult Win32Platform::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                         std::optional<std::u16string_view> title) {
  const HWND owner = owner_ != nullptr && IsWindow(owner_) ? owner_ : nullptr;
  // The box disables its owner; the program's other windows (the About window) are disabled
  // here, so that neither window takes input until the box is closed.
  Disabling disabling{owner, {}};
  if (owner != nullptr) EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabling));

  // No icon; OK alone, or OK and Cancel with OK the default. Without an owner the box disables
  // every window of the thread by itself.
  UINT type = buttons == MessageButtons::OkCancel ? MB_OKCANCEL | MB_DEFBUTTON1 : MB_OK;
  type |= owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
  const std::wstring caption = Wide(title.value_or(kApplicationTitle));
  const int answer = MessageBoxW(owner, Wide(text).c_str(), caption.c_str(), type);

  for (const HWND window : disabling.disabled) EnableWindow(window, TRUE);
  return answer == IDOK ? MessageResult::Ok : MessageResult::Cancel;
}

}  // namespace quillmark
