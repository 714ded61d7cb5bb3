#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_operations.h"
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

// How a FakePlatform reports a script that did not fit the run. A test framework installs its own
// (report_to_gtest.cpp, report_to_qtest.cpp); without one the complaint goes to the error stream
// and the program aborts, so a broken script can never pass unnoticed.
using FakeFailureReporter = void (*)(const std::string& complaint);
void SetFakeFailureReporter(FakeFailureReporter reporter);

// A scripted stand-in for the desktop and the file operations: records every message, every scope
// of file steps and every step asked for.
// An OK/Cancel box takes its answer from `answers`; one that finds the queue empty is reported as a
// failure of the test (and answered Cancel, so nothing is touched). An OK box needs no answer: it
// can only be closed one way. At its end the fake reports every answer that no box asked for. File
// operations succeed unless `fileResult` says otherwise, or are carried out for real on disk when
// `useRealFiles` is set. It checks nothing about the texts: tests compare `messages` themselves.
class FakePlatform : public Platform, public FileOperations {
 public:
  FakePlatform() = default;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;
  ~FakePlatform() override;

  std::deque<MessageResult> answers;
  std::vector<ShownMessage> messages;
  std::vector<FileCall> fileCalls;
  // The folder of each scope of file steps begun, and how many are open now.
  std::vector<std::u16string> scopes;
  int openScopes = 0;
  int unexpectedMessages = 0;  // OK/Cancel boxes that found no answer
  bool useRealFiles = false;
  std::function<bool(const FileCall&)> fileResult;
  // Runs while a message is open, as if the user acted before closing it.
  std::function<void(const ShownMessage&)> onMessage;

  using Platform::ShowMessage;
  MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                            std::optional<std::u16string_view> title) override;
  std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) override;
};

}  // namespace quillmark::testing
