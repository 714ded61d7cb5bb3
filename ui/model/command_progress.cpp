#include "ui/model/command_progress.h"

#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/decimal_text.h"
#include "ui/model/shown_name.h"
#include "ui/model/window_layout.h"

namespace quillmark {

// Tells the window thread which name each step acts on, then lets the real step act.
class CommandProgress::ReportingSteps final : public FileSteps {
 public:
  ReportingSteps(CommandProgress& owner, FileSteps& steps) : owner_(owner), steps_(steps) {}

  bool Rename(const std::u16string& oldName, const FileIdentity& listed, const std::u16string& newName) override {
    owner_.InHand(oldName);
    const bool done = steps_.Rename(oldName, listed, newName);
    if (done) owner_.Done(newName);
    return done;
  }
  bool Copy(const std::u16string& sourceName, const FileIdentity& listed, const std::u16string& newName) override {
    owner_.InHand(sourceName);
    const bool done = steps_.Copy(sourceName, listed, newName);
    if (done) owner_.Done(newName);
    return done;
  }
  void StopWhen(std::stop_token stop) override { steps_.StopWhen(std::move(stop)); }

 private:
  CommandProgress& owner_;
  FileSteps& steps_;
};

CommandProgress::CommandProgress(WindowControls& controls, FileOperations& files)
    : controls_(controls), files_(files), endProgram_([] { std::_Exit(0); }) {}

CommandProgress::~CommandProgress() = default;

std::unique_ptr<FileSteps> CommandProgress::BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) {
  return files_.BeginSteps(folder, listedFolder);
}

void CommandProgress::RunSteps(const std::u16string& folder, const FileIdentity& listedFolder, int count,
                               const FileStep& step) {
  {
    const std::lock_guard lock(lock_);
    shared_ = Shared();
    shared_.since = Clock::now();
  }
  stop_ = std::stop_source();
  running_ = true;
  stopping_ = false;
  closeRequested_ = false;
  ended_ = false;
  windowOpen_ = false;
  started_ = Clock::now();
  folderName_ = ShownName(folder);

  // Opening the folder may already wait on a share that does not answer: it runs off this thread
  // too, and so does the end of its scope.
  std::thread worker([&] { Work(folder, listedFolder, count, step); });
  controls_.WaitModal([this] { return Finished(); }, [this, count] { Tick(count); }, times_.tick);
  worker.join();

  // A close asked for meanwhile ends the program instead; a run that ended by itself needs no word.
  if (windowOpen_ && stopping_ && !closeRequested_) {
    ShowStopped(count);
    dismissed_ = false;
    controls_.WaitModal([this] { return dismissed_ || closeRequested_; }, [] {}, times_.tick);
  }
  if (windowOpen_) {
    controls_.CloseProgressWindow();
    controls_.SetBusy(Busy::Working);
  }
  windowOpen_ = false;
  running_ = false;
}

void CommandProgress::Work(const std::u16string& folder, const FileIdentity& listedFolder, int count,
                           const FileStep& step) {
  {
    std::unique_ptr<FileSteps> steps = files_.BeginSteps(folder, listedFolder);
    steps->StopWhen(stop_.get_token());
    ReportingSteps reporting(*this, *steps);
    for (int n = 1; n <= count && !stop_.stop_requested(); ++n) {
      {
        const std::lock_guard lock(lock_);
        shared_.inHand = n;
        shared_.since = Clock::now();
      }
      step(reporting, n);
      const std::lock_guard lock(lock_);
      shared_.done = n;
    }
  }
  {
    const std::lock_guard lock(lock_);
    shared_.finished = true;
  }
  controls_.WakeWait();
}

void CommandProgress::InHand(const std::u16string& name) {
  std::u16string shown = ShownName(name);
  const std::lock_guard lock(lock_);
  shared_.name = std::move(shown);
}

void CommandProgress::Done(const std::u16string& newName) {
  std::u16string shown = ShownName(newName);
  const std::lock_guard lock(lock_);
  shared_.lastDone = shared_.inHand;
  shared_.lastDoneName = std::move(shown);
}

// Where a stopped run ended, by what the user finds in the list read again: the last file renamed
// or copied, under its new name, and its number among the files of the command. A copy given up
// half-way, or a file skipped, is not done.
void CommandProgress::ShowStopped(int count) {
  Shared seen;
  {
    const std::lock_guard lock(lock_);
    seen = shared_;
  }
  controls_.SetText("lblTask", kStopped);
  controls_.SetText("lblFile",
                    seen.lastDone == 0 ? std::u16string(kNoneDone) : std::u16string(kLastDone) + seen.lastDoneName);
  controls_.SetValue("barProgress", seen.lastDone, count);
  controls_.SetText("lblCount", DecimalText(seen.lastDone) + std::u16string(kCountOf) + DecimalText(count));
  controls_.SetText("cmdStop", kClose);
}

bool CommandProgress::Finished() {
  const std::lock_guard lock(lock_);
  return shared_.finished;
}

void CommandProgress::Tick(int count) {
  const Clock::time_point now = Clock::now();
  if (closeRequested_ && now - closeAt_ >= times_.closeGrace) EndProgram();
  if (!windowOpen_) {
    if (now - started_ < times_.showWindow || Finished()) return;
    windowOpen_ = true;
    ShowProgress(count);
    controls_.SetText("cmdStop", FindControl(ProgressLayout(), "cmdStop")->caption);
    controls_.OpenProgressWindow();
    // Stop can be clicked: the pointer says the program works but listens.
    controls_.SetBusy(Busy::Stoppable);
    return;
  }
  ShowProgress(count);
}

void CommandProgress::ShowProgress(int count) {
  Shared seen;
  {
    const std::lock_guard lock(lock_);
    seen = shared_;
  }
  controls_.SetText("lblTask", stopping_ ? kStopping : mode_ == ApplyMode::Copy ? kCopyingFiles : kRenamingFiles);
  // Before the first step the folder itself is what is waited for.
  const std::u16string& name = seen.inHand == 0 || seen.name.empty() ? folderName_ : seen.name;
  std::u16string file = name;
  if (!seen.finished && Clock::now() - seen.since >= times_.waitingNote) {
    file = std::u16string(kWaitingFor) + name + u"\u2026";
  }
  controls_.SetText("lblFile", file);
  controls_.SetValue("barProgress", seen.done, count);
  controls_.SetText("lblCount", DecimalText(seen.inHand) + std::u16string(kCountOf) + DecimalText(count));
}

void CommandProgress::Stop() {
  if (!running_) return;
  if (stopping_) {
    dismissed_ = true;
    controls_.WakeWait();
    return;
  }
  stop_.request_stop();
  stopping_ = true;
  if (windowOpen_) controls_.SetText("lblTask", kStopping);
}

void CommandProgress::RequestClose() {
  if (!running_) return;
  Stop();
  if (!closeRequested_) closeAt_ = Clock::now();
  closeRequested_ = true;
}

void CommandProgress::EndProgram() {
  if (ended_) return;
  ended_ = true;
  endProgram_();
}

}  // namespace quillmark
