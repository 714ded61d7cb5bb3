#include "tests/fake/fake_platform.h"

#include "platform/file_ops.h"

namespace quillmark::testing {

MessageResult FakePlatform::ShowMessage(const std::u16string& text, MessageButtons buttons,
                                        const std::optional<std::u16string>& title) {
  messages.push_back({text, buttons, title});
  if (onMessage) onMessage(messages.back());
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (answers.empty()) {
    ++unexpectedMessages;
    return MessageResult::Cancel;
  }
  const MessageResult answer = answers.front();
  answers.pop_front();
  return answer;
}

bool FakePlatform::RenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  return Perform({FileOperation::Rename, oldPath, newPath});
}

bool FakePlatform::CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  return Perform({FileOperation::Copy, sourcePath, targetPath});
}

bool FakePlatform::Perform(FileCall call) {
  fileCalls.push_back(call);
  if (fileResult && !fileResult(call)) return false;
  if (!useRealFiles) return true;
  return call.operation == FileOperation::Rename ? SafeRenameFile(call.from, call.to)
                                                 : SafeCopyFile(call.from, call.to);
}

}  // namespace quillmark::testing
