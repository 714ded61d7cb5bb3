#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rename_table.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/folder_listing.h"
#include "platform/platform.h"
#include "ui/model/browsed_folder.h"
#include "ui/model/command_progress.h"
#include "ui/model/window_controller.h"
#include "ui/model/window_controls.h"
#include "ui/model/window_layout.h"

namespace quillmark {

// How far a directory list entry stands to the right for each level of depth, in pixels at 96
// dots per inch. Deep paths would push the names out of a narrow list; past kDeepestIndent levels
// entries stop moving right.
inline constexpr int kIndentStep = 8;
inline constexpr int kDeepestIndent = 6;

// How long opening a folder holds the window before it lets the user go on (input waits, queued,
// and is not lost), so a quick folder is shown at once; and how often a longer reading is looked at.
inline constexpr std::chrono::milliseconds kOpeningMoment{250};
inline constexpr std::chrono::milliseconds kOpeningTick{100};

// The behaviour of the main window `Rename`, whatever draws it: the drive, directory and file
// lists follow one another, the filter boxes and options keep their rules, and the two buttons
// run their commands and carry out what the engine returns. It talks to the controls only through
// WindowControls; the front end reports every event to Handle and decides nothing itself.
class RenameController {
 public:
  // A folder path in the clean form ("/home/ann", "C:/Data") as the user and the file operations
  // see it on this platform.
  using NativePath = std::u16string (*)(std::u16string_view cleanPath);

  // Starts reading `startFolder` (clean, absolute) at once: the window reads its first folder
  // while the front end builds its controls. `controls` is not touched before Start.
  RenameController(WindowControls& controls, Platform& platform, FileOperations& files, NativePath native,
                   std::u16string startFolder, FolderLister lister = ListFolder,
                   ListingPatience patience = kListingPatience);

  // The window's first state, once its controls exist: the drives, the start folder in both
  // lists, the focus on cmdFilter.
  void Start();

  // Runs what the event does; false when nothing answers it. Enter on a control that has no Enter
  // of its own, Esc and F1 follow the window's key rule (WindowKeyRule); a letter typed in a list
  // and Ctrl+A follow the list's properties in the layout. While a command's file steps run only
  // the progress window (its Stop, its keys, its close box) and a Close of the window itself are
  // answered; Close is answered true then, and the window is to stay open until the program ends.
  bool Handle(std::string_view control, const ControlEvent& event) const;

  // Shows `drives` in drvList, the one holding the browsed folder chosen.
  void ShowDrives(std::vector<Drive> drives);
  // Reads `path` (clean, absolute) into both lists; a folder that cannot be read or entered leaves
  // them on the folder they showed, and says why in the file list's place until the user's next
  // action. Returns true when the folder is shown on return. A reading that takes more than a
  // moment never holds the user: the window takes input meanwhile (another folder or drive, Esc
  // back to the folder shown, text in the boxes), the file list shows how far the reading has got
  // after a while, and the commands wait for it. The first folder alone, read before the window
  // is shown, is waited for.
  bool OpenFolder(std::u16string path);
  // Whether a folder the user opened is still being read.
  bool opening() const { return folder_.opening(); }
  // Reads the file list's folder again, as the "Refresh " button does. The selection is dropped:
  // after a rename the old rows no longer name the same files.
  void RereadFileList();

  const BrowsedFolder& folder() const { return folder_; }
  // How a command's file steps run while the window waits.
  CommandProgress& progress() const { return *progress_; }

 private:
  // The engine asks the user through this. A message waits for the user, not the other way round:
  // the pointer is the usual one while it is open, and the wait cursor again once it is answered.
  class Asking final : public Platform {
   public:
    explicit Asking(RenameController& owner) : owner_(owner) {}
    using Platform::ShowMessage;
    MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                              std::optional<std::u16string_view> title) override;

   private:
    RenameController& owner_;
  };

  struct FolderRow {
    std::u16string label;
    std::u16string path;  // clean form
    bool inChain = false;
  };

  void Wire();
  bool AnswerKey(const WindowLayout& window, const ControlEvent& event, std::string_view focused) const;
  bool MoveToLetter(std::string_view control, char16_t letter) const;
  bool SelectAllOrNone(std::string_view control) const;
  bool ReadShowingProgress(const std::function<bool(const ListingWait&)>& read);
  void ShowFolderRows();
  BrowsedFolder::Progress OpeningProgress();
  bool EndOpening();
  void AbandonOpening();
  void FinishOpening();
  void ShowOpenedFolder();
  void SayWhyNotOpened();
  void TakeBackWhyNotOpened() const;
  void OpenChosenFolder();
  void OpenChosenDrive();
  void CheckFilterBox(std::string_view box);
  void ChooseOption(bool convert);
  void RunFilter();
  void RunBatch();
  void CarryOut(CommandOutcome outcome);
  ApplyMode ChosenApplyMode() const;
  std::u16string ShownFolder() const;

  WindowControls& controls_;
  Platform& platform_;
  FileOperations& files_;
  std::unique_ptr<CommandProgress> progress_ = std::make_unique<CommandProgress>(controls_, files_);
  NativePath native_;
  std::u16string startFolder_;
  BrowsedFolder folder_;
  ListingPatience patience_;  // also when the waiting window says more
  WindowController handlers_;
  std::function<bool()> goBack_;
  std::vector<Drive> drives_;
  std::vector<FolderRow> folderRows_;
  std::shared_ptr<const NameList> shownFiles_ = std::make_shared<const NameList>();
  // The file list shows why a folder could not be opened in place of the rows of the folder shown;
  // they come back at the user's next action. Changed by const Handle, as the controls are.
  mutable bool whyNotOpenedShown_ = false;
  // The file list shows how far the reading of the folder being opened has got.
  bool openingNoted_ = false;
  std::u16string openingNote_;
  int busy_ = 0;
  Asking asking_{*this};
  bool starting_ = false;  // Start is reading the first folder, before the window has been shown
};

}  // namespace quillmark
