#pragma once

#include "ui/win32/windows_api.h"

#include "platform/platform.h"

namespace quillmark {

// The desktop service on Windows: the system's message box. The box is modal over the whole program: it is owned by the
// main window, and every other window of the program takes no input while it is open.
class Win32Platform : public Platform {
 public:
  // The window that owns the message boxes; null (or a closed window) for none.
  void setOwner(HWND owner) { owner_ = owner; }

  using Platform::ShowMessage;
  MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                            std::optional<std::u16string_view> title) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace quillmark
