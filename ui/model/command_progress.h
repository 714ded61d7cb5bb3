#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

#include "engine/rename_table.h"
#include "platform/file_operations.h"
#include "ui/model/window_controls.h"

namespace quillmark {

// The progress window's texts. They belong to this program's long work, not to the commands.
inline constexpr std::u16string_view kRenamingFiles = u"Renaming files\u2026";
inline constexpr std::u16string_view kCopyingFiles = u"Copying files\u2026";
inline constexpr std::u16string_view kStopping = u"Stopping after this file\u2026";
inline constexpr std::u16string_view kWaitingFor = u"Waiting for ";  // then the name and "…"
inline constexpr std::u16string_view kCountOf = u" of ";             // "3 of 999"
// After a Stop, until the user closes the window: where the command stopped.
inline constexpr std::u16string_view kStopped = u"Stopped.";
inline constexpr std::u16string_view kLastDone = u"Last file done: ";  // then its name as now listed
inline constexpr std::u16string_view kNoneDone = u"No file was done.";
inline constexpr std::u16string_view kClose = u"Close";

// How long the window lets work go on before it says more.
struct ProgressTimes {
  std::chrono::milliseconds showWindow{kLongWait};  // then the progress window opens
  std::chrono::milliseconds waitingNote{3000};      // a step this long in hand is said to be waited for
  std::chrono::milliseconds closeGrace{1000};       // a close waits this long for the step in hand
  std::chrono::milliseconds tick{100};              // how often the progress window is brought up to date
};

// Runs a command's file steps on a thread of their own while the window thread waits in
// WindowControls::WaitModal: both windows stay painted and deaf to input, with the wait cursor.
// After ProgressTimes::showWindow of work the progress window opens (what is done, the file in
// hand, a bar, "n of N", Stop); a command that ends sooner shows none. Stop ends the run after the
// file in hand (a copy in hand gives up half-way and leaves nothing). A step that does not return
// (a share that stopped answering) is waited for, and the window says so. A close request stops the
// run and ends the program as soon as the step in hand returns, or at once after
// ProgressTimes::closeGrace: nothing is ever half-written, as a copy is published in one call and a
// rename is one call. A run the user stopped keeps its window open, with the number and the new
// name of the last file done, until the user closes it (its Stop, now "Close", Esc or its close
// box): the one place where how far it got is said, and the re-read list may hold thousands.
//
// It is the FileOperations the engine is given: BeginSteps goes to the real file operations, and
// RunSteps is the run above. It decides nothing about the files and says nothing after the run.
class CommandProgress final : public FileOperations {
 public:
  using ProgramEnd = std::function<void()>;

  CommandProgress(WindowControls& controls, FileOperations& files);
  ~CommandProgress() override;
  CommandProgress(const CommandProgress&) = delete;
  CommandProgress& operator=(const CommandProgress&) = delete;

  // What the next run does, for the progress window's first line.
  void SetTask(ApplyMode mode) { mode_ = mode; }
  // Tests change how long it waits; ending the program is by default the end of the process, at once.
  void SetTimes(const ProgressTimes& times) { times_ = times; }
  void SetEndProgram(ProgramEnd end) { endProgram_ = std::move(end); }

  std::unique_ptr<FileSteps> BeginSteps(const std::u16string& folder, const FileIdentity& listedFolder) override;
  void RunSteps(const std::u16string& folder, const FileIdentity& listedFolder, int count,
                const FileStep& step) override;

  // Whether a run is under way: the window then takes nothing but Stop and a close request.
  bool Running() const { return running_; }
  // The user's Stop: no step begins after the one in hand. Once stopped, the same button closes
  // the window that says where.
  void Stop();
  // The user closes the main window: Stop, and end the program when the step in hand returns.
  void RequestClose();
  // Whether a close was requested during the last run; the program is to end, not go on.
  bool CloseRequested() const { return closeRequested_; }
  // Ends the program, once.
  void EndProgram();

 private:
  class ReportingSteps;
  using Clock = std::chrono::steady_clock;

  // What the worker tells the window thread, under lock_.
  struct Shared {
    int inHand = 0;           // the step under way, from 1; 0 before the first
    std::u16string name;      // the name it acts on, as the file list shows it
    Clock::time_point since;  // when that step (or the scope, before the first) began
    int done = 0;             // steps returned
    // The last step that renamed or copied its file (0 for none), and the new name it gave, as the
    // file list shows it.
    int lastDone = 0;
    std::u16string lastDoneName;
    bool finished = false;  // the scope has ended and the worker is about to end
  };

  void Work(const std::u16string& folder, const FileIdentity& listedFolder, int count, const FileStep& step);
  void InHand(const std::u16string& name);
  void Done(const std::u16string& newName);
  void ShowStopped(int count);
  void Tick(int count);
  void ShowProgress(int count);
  bool Finished();

  WindowControls& controls_;
  FileOperations& files_;
  ProgressTimes times_;
  ProgramEnd endProgram_;
  ApplyMode mode_ = ApplyMode::Rename;

  std::mutex lock_;
  Shared shared_;
  std::stop_source stop_;

  // The window thread's own.
  bool running_ = false;
  bool stopping_ = false;
  bool dismissed_ = false;  // the window that says where a stopped run ended was closed
  bool closeRequested_ = false;
  bool ended_ = false;
  bool windowOpen_ = false;
  Clock::time_point started_;
  Clock::time_point closeAt_;
  std::u16string folderName_;
};

}  // namespace quillmark
