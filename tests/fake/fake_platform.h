#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quillmark::testing {

struct ShownMessage {
  std::u16string text;
  MessageButtons buttons = MessageButtons::Ok;
  std::optional<std::u16string> title;
  bool operator==(const ShownMessage&) const = default;
};

enum class FileOperation { Rename, Copy };

struct FileCall {
  FileOperation operation = FileOperation::Rename;
  std::u16string from;
  std::u16string to;
  bool operator==(const FileCall&) const = default;
};

// A scripted stand-in for the desktop: records every message and every file operation asked for.
// An OK/Cancel box takes its answer from `answers`; with the queue empty it counts as unexpected
// (and answers Cancel, so nothing is touched). File operations succeed unless `fileResult` says
// otherwise, or are carried out for real on disk when `useRealFiles` is set.
class FakePlatform : public Platform {
 public:
  std::deque<MessageResult> answers;
  std::vector<ShownMessage> messages;
  std::vector<FileCall> fileCalls;
  int unexpectedMessages = 0;
  bool useRealFiles = false;
  std::function<bool(const FileCall&)> fileResult;
  // Runs while a message is open, as if the user acted before closing it.
  std::function<void(const ShownMessage&)> onMessage;

  MessageResult ShowMessage(const std::u16string& text, MessageButtons buttons,
                            const std::optional<std::u16string>& title) override;
  bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath) override;
  bool CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) override;

 private:
  bool Perform(FileCall call);
};

}  // namespace quillmark::testing
