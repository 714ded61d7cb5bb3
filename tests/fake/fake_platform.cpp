/*
 * Implements the scripted fake. ShowMessage records each message, closes OK boxes by itself, and
 * answers OK/Cancel boxes from the answers queue, front first. BeginSteps records the folder and
 * returns a step object that counts as an open scope until it is destroyed. That object records
 * each rename or copy with prefixed paths and forwards it to the real file operations only when
 * useRealFiles is set. An unanswered box, or answers left over when the fake is destroyed, go to a
 * replaceable reporter that by default prints the complaint and aborts.
 */
#include "tests/fake/fake_platform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/file_ops.h"
#include "platform/path_separator.h"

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
  // Passing nullptr puts the abort-on-complaint default back.
  reporter = newReporter != nullptr ? newReporter : AbortWithComplaint;
}

FakePlatform::~FakePlatform() {
  // Reported at destruction, so an answer scripted for a confirmation that never came still fails
  // the test.
  if (!answers.empty()) {
    Report(std::to_string(answers.size()) + " scripted answer(s) left over: no OK/Cancel box asked for them");
  }
}

MessageResult FakePlatform::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                        std::optional<std::u16string_view> title) {
  messages.push_back({std::u16string(text), buttons, title ? std::optional<std::u16string>(*title) : std::nullopt});
  if (onMessage) onMessage(messages.back());
  // An OK box is recorded but consumes no answer.
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (answers.empty()) {
    // The unanswered box is counted and reported, and then answered Cancel.
    ++unexpectedMessages;
    Report("an OK/Cancel box that no answer was scripted for: \"" + Readable(text) + "\"");
    return MessageResult::Cancel;
  }
  const MessageResult answer = answers.front();
  answers.pop_front();
  return answer;
}

namespace {

// Records each step with the paths it names, and carries it out on disk when asked to.
class FakeSteps final : public FileSteps {
 public:
  FakeSteps(FakePlatform& fake, std::u16string folder, std::unique_ptr<FileSteps> real)
      : fake_(fake), prefix_(std::move(folder)), real_(std::move(real)) {
    // Adds a separator unless the folder already ends in / or \, so "data" gives "data/" + name
    // while "/" stays "/".
    if (!prefix_.empty() && prefix_.back() != u'/' && prefix_.back() != u'\\') prefix_ += kPathSeparator;
    // The count rises here and falls in the destructor, so openScopes equals the number of live
    // step objects.
    ++fake_.openScopes;
  }
  ~FakeSteps() override { --fake_.openScopes; }
  FakeSteps(const FakeSteps&) = delete;
  FakeSteps& operator=(const FakeSteps&) = delete;

  bool Rename(const std::u16string& oldName, const FileIdentity& listed, const std::u16string& newName) override {
    // The step is recorded first; if fileResult refuses it, the real operation is never run.
    // Otherwise it forwards to the real steps if present, and succeeds if not.
    if (!Record({FileOperation::Rename, prefix_ + oldName, prefix_ + newName})) return false;
    return !real_ || real_->Rename(oldName, listed, newName);
  }
  bool Copy(const std::u16string& sourceName, const FileIdentity& listed, const std::u16string& newName) override {
    if (!Record({FileOperation::Copy, prefix_ + sourceName, prefix_ + newName})) return false;
    return !real_ || real_->Copy(sourceName, listed, newName);
  }

 private:
  bool Record(FileCall call) {
    fake_.fileCalls.push_back(call);
    // With no fileResult set every step succeeds; the callback sees the stored copy of the call.
    return !fake_.fileResult || fake_.fileResult(fake_.fileCalls.back());
  }

  FakePlatform& fake_;
  std::u16string prefix_;
  std::unique_ptr<FileSteps> real_;
};

}  // namespace

std::unique_ptr<FileSteps> FakePlatform::BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) {
  // The folder is recorded exactly as given, without a separator added.
  scopes.push_back(folder);
  return std::make_unique<FakeSteps>(*this, folder,
                                     useRealFiles ? SafeFileOperations().BeginSteps(folder, listedFolder) : nullptr);
}

}  // namespace quillmark::testing
