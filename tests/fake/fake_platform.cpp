#include "tests/fake/fake_platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/file_ops.h"

namespace quillmark::testing {
namespace {

void AbortWithComplaint(const std::string& complaint) {
  std::fprintf(stderr, "fake platform: %s\n", complaint.c_str());
  std::abort();
}

// Constant-initialised, so a reporter installed while the program starts up is never overwritten.
constinit FakeFailureReporter reporter = AbortWithComplaint;

void Report(const std::string& complaint) { reporter(complaint); }

// A message text for a complaint: ASCII as it is, everything else as \uXXXX.
std::string Readable(std::u16string_view text) {
  std::string result;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      result += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      result += escaped;
    }
  }
  return result;
}

}  // namespace

void SetFakeFailureReporter(FakeFailureReporter newReporter) {
  reporter = newReporter != nullptr ? newReporter : AbortWithComplaint;
}

FakePlatform::~FakePlatform() {
  if (!answers.empty()) {
    Report(std::to_string(answers.size()) + " scripted answer(s) left over: no OK/Cancel box asked for them");
  }
}

MessageResult FakePlatform::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                        std::optional<std::u16string_view> title) {
  messages.push_back({std::u16string(text), buttons, title ? std::optional<std::u16string>(*title) : std::nullopt});
  if (onMessage) onMessage(messages.back());
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (answers.empty()) {
    ++unexpectedMessages;
    Report("an OK/Cancel box that no answer was scripted for: \"" + Readable(text) + "\"");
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
