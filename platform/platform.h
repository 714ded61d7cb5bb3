#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

enum class MessageButtons { Ok, OkCancel };

// How a message box was closed. Callers only ever test for Ok; every other way of closing counts
// as a refusal.
enum class MessageResult { Ok, Cancel };

// The desktop service the renaming engine relies on: the message box. The engine never touches a
// widget itself; it goes through this seam, which tests replace with a scripted fake. Its file
// steps go to the file operations (file_operations.h), not through the window.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a modal box and returns once the user has closed it. Without a title the box shows the
  // application title.
  virtual MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                                    std::optional<std::u16string_view> title) = 0;

  // A box under the application title.
  MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons) {
    return ShowMessage(text, buttons, std::nullopt);
  }
};

}  // namespace quillmark
