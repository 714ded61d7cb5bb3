#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

enum class MessageButtons { Ok, OkCancel };

// How a message box was closed. Callers only ever test for Ok; every other way of closing counts
// as a refusal.
enum class MessageResult { Ok, Cancel };

// The three services of the desktop that the renaming engine relies on. The engine never touches
// a widget or the file system itself; it goes through this seam, which tests replace with a
// scripted fake.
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

  // Gives the file at oldPath the full path newPath. Refuses (returns false, file untouched) when
  // newPath is taken or does not name a plain file name in oldPath's directory.
  virtual bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath) = 0;

  // Writes a copy of sourcePath under targetPath, in the same directory. Refuses (returns false)
  // instead of replacing anything, and never leaves a partial target behind.
  virtual bool CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) = 0;
};

}  // namespace quillmark
