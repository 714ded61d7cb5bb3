#include "ui/model/rename_controller.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "ui/model/control_rules.h"
#include "ui/model/file_list_snapshot.h"
#include "ui/model/folder_chain.h"
#include "ui/model/reading_note.h"
#include "ui/model/shown_name.h"
#include "ui/model/window_layout.h"

namespace quillmark {

RenameController::RenameController(WindowControls& controls, Platform& platform, FileOperations& files,
                                   NativePath native, std::u16string startFolder, FolderLister lister,
                                   ListingPatience patience)
    : controls_(controls),
      platform_(platform),
      files_(files),
      native_(native),
      startFolder_(std::move(startFolder)),
      folder_(std::move(lister), patience),
      patience_(patience) {
  folder_.ReadAhead(startFolder_);
  Wire();
}

void RenameController::Wire() {
  // Esc while a folder is read, wherever the focus is: back to the folder shown, as if it had never
  // been opened. Otherwise Esc is not the window's.
  goBack_ = [this] {
    if (!folder_.opening()) return false;
    AbandonOpening();
    ShowFolderRows();
    return true;
  };
  handlers_.On("drvList", EventKind::Change, [this](const ControlEvent&) { OpenChosenDrive(); });
  // A double-click or Enter on an entry of the directory list opens it; a single click only
  // highlights it.
  handlers_.On("dirList", EventKind::DoubleClick, [this](const ControlEvent&) { OpenChosenFolder(); });
  handlers_.On("dirList", EventKind::Enter, [this](const ControlEvent&) { OpenChosenFolder(); });
  handlers_.On("refrsh", EventKind::Click, [this](const ControlEvent&) { RereadFileList(); });
  handlers_.On("chrA", EventKind::Change, [this](const ControlEvent&) { CheckFilterBox("chrA"); });
  handlers_.On("chrB", EventKind::Change, [this](const ControlEvent&) { CheckFilterBox("chrB"); });
  handlers_.On("convopt", EventKind::Click, [this](const ControlEvent&) { ChooseOption(true); });
  handlers_.On("delopt", EventKind::Click, [this](const ControlEvent&) { ChooseOption(false); });
  handlers_.On("batxt", EventKind::Focus, [this](const ControlEvent& event) {
    if (CommonNameOnFocus(event.cause) == FocusVerdict::Empty) controls_.SetText("batxt", u"");
  });
  handlers_.On("cmdFilter", EventKind::Click, [this](const ControlEvent&) { RunFilter(); });
  handlers_.On("cmdBatchRename", EventKind::Click, [this](const ControlEvent&) { RunBatch(); });
  handlers_.On("lblAbout", EventKind::Click, [this](const ControlEvent&) { controls_.OpenAboutWindow(); });
}

bool RenameController::Handle(std::string_view control, const ControlEvent& event) const {
  if (progress_->Running()) {
    // The front end keeps the user's input away meanwhile; whatever comes all the same waits for
    // no one, as a click on a window behind a message would.
    const WindowLayout& progress = ProgressLayout();
    if (control == "cmdStop" && event.kind == EventKind::Click) {
      progress_->Stop();
    } else if (control == progress.name && event.kind == EventKind::Close) {
      // Its close box asks for what its cancel button does.
      progress_->Stop();
    } else if (control == RenameLayout().name && event.kind == EventKind::Close) {
      progress_->RequestClose();
    } else if (event.kind == EventKind::Enter || event.kind == EventKind::Escape) {
      if (control != progress.name && FindControl(progress, control) == nullptr) return false;
      return AnswerKey(progress, event, control);
    } else {
      return false;
    }
    return true;
  }
  TakeBackWhyNotOpened();
  if (handlers_.Handle(control, event)) return true;
  switch (event.kind) {
    case EventKind::Escape:
      // Esc while a folder is read goes back to the folder shown; else the window's key rule.
      if (goBack_()) return true;
      return AnswerKey(RenameLayout(), event, control);
    case EventKind::Help:
    case EventKind::Enter:
      return AnswerKey(RenameLayout(), event, control);
    case EventKind::Letter:
      return MoveToLetter(control, event.letter);
    case EventKind::SelectAll:
      return SelectAllOrNone(control);
    default:
      return false;
  }
}

bool RenameController::AnswerKey(const WindowLayout& window, const ControlEvent& event,
                                 std::string_view focused) const {
  const KeyAnswer answer = KeyRuleFor(window, focused, event);
  switch (answer.verdict) {
    case KeyVerdict::PressButton:
      controls_.Press(answer.button);
      return true;
    case KeyVerdict::OpenAbout:
      controls_.OpenAboutWindow();
      return true;
    case KeyVerdict::CloseWindow:
    case KeyVerdict::Pass:
      break;
  }
  return false;
}

bool RenameController::MoveToLetter(std::string_view control, char16_t letter) const {
  const ControlLayout* list = FindControl(RenameLayout(), control);
  if (list == nullptr || list->typing != ListTyping::JumpToLetter) return false;
  std::optional<std::size_t> row;
  if (list->kind == ControlKind::FileList) {
    row = RowForLetter(shownFiles_->size(), controls_.CurrentRow(control), letter,
                       [this](std::size_t at) { return ShownName((*shownFiles_)[at]); });
  } else if (list->kind == ControlKind::DirectoryList) {
    row = RowForLetter(folderRows_.size(), controls_.CurrentRow(control), letter,
                       [this](std::size_t at) { return std::u16string_view(folderRows_[at].label); });
  }
  if (row) controls_.SetCurrentRow(control, static_cast<int>(*row));
  return true;
}

// A second Ctrl+A takes back the first: the user needs no other way to clear a long selection.
bool RenameController::SelectAllOrNone(std::string_view control) const {
  const ControlLayout* list = FindControl(RenameLayout(), control);
  if (list == nullptr || list->selection != ListSelection::Toggle) return false;
  RowSet rows(shownFiles_->size());
  if (controls_.SelectedRows(control).Count() < rows.size()) rows.Mark(0, rows.size() - 1, true);
  controls_.SetSelectedRows(control, rows);
  return true;
}

void RenameController::Start() {
  const BusyScope busy(controls_, busy_);
  ShowDrives(BrowsableDrives(startFolder_));
  starting_ = true;
  OpenFolder(startFolder_);
  starting_ = false;
  controls_.SetFocus(FirstFocus(RenameLayout())->name);
}

void RenameController::ShowDrives(std::vector<Drive> drives) {
  drives_ = std::move(drives);
  std::vector<ListRow> rows;
  rows.reserve(drives_.size());
  for (const Drive& drive : drives_) rows.push_back({.label = drive.label, .tip = drive.root});
  const std::optional<std::size_t> holder =
      DriveHolding(drives_, folder_.path().empty() ? std::u16string_view(startFolder_) : folder_.path());
  controls_.SetRows("drvList", std::move(rows), holder ? static_cast<int>(*holder) : -1);
}

void RenameController::OpenChosenDrive() {
  const int chosen = controls_.CurrentRow("drvList");
  // A drive that cannot be read leaves both lists where they were.
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < drives_.size())
    OpenFolder(drives_[static_cast<std::size_t>(chosen)].root);
}

// The window waits for a reading painted and deaf to input, woken when it ends. Once the reading
// has taken a while, the file list tells how far it has got in place of its rows, which belong to
// a folder on its way out; a reading given up brings them back.
bool RenameController::ReadShowingProgress(const std::function<bool(const ListingWait&)>& read) {
  bool noted = false;
  std::u16string note;
  const ListingWait how{
      .wait = [this](const std::function<bool()>& finished, const std::function<void()>& tick,
                     std::chrono::milliseconds interval) { controls_.WaitModal(finished, tick, interval); },
      .wake = [this] { controls_.WakeWait(); },
      .progress =
          [this, &noted, &note](std::chrono::steady_clock::duration waited, std::size_t entries) {
            // A first folder that takes long to read is waited for in a shown window, which can
            // tell how far the reading has got; a quick one is shown when the program shows it.
            if (starting_ && waited >= patience_.showWindow) {
              starting_ = false;
              controls_.ShowMainWindow();
            }
            if (waited < patience_.note) return;
            if (!noted) {
              controls_.SetNames("filList", std::make_shared<const NameList>());
              noted = true;
            }
            std::u16string now = ReadingNote(entries);
            if (now == note) return;
            note = std::move(now);
            controls_.SetListNote("filList", note);
          },
  };
  const bool done = read(how);
  if (noted) {
    if (!done) controls_.SetNames("filList", shownFiles_);
    controls_.SetListNote("filList", u"");
  }
  return done;
}

bool RenameController::OpenFolder(std::u16string path) {
  TakeBackWhyNotOpened();
  if (starting_) {
    // The first folder, before the window is shown: waited for, so the window shows it whole.
    const BusyScope busy(controls_, busy_);
    if (!ReadShowingProgress([&](const ListingWait& how) { return folder_.Open(std::move(path), how); })) {
      SayWhyNotOpened();
      return false;
    }
    ShowOpenedFolder();
    return true;
  }
  // A newer opening goes where the user now wants to go; the older one is no longer waited for.
  AbandonOpening();
  folder_.BeginOpen(std::move(path), [this] { controls_.WakeWait(); });
  {
    // A moment's wait keeps a quick folder from flashing through a half-shown state. The window's
    // input waits meanwhile, queued, not dropped.
    const BusyScope busy(controls_, busy_);
    if (folder_.Look(OpeningProgress(), kOpeningMoment)) return EndOpening();
  }
  controls_.SetTicker(
      [this] {
        if (folder_.Look(OpeningProgress())) EndOpening();
      },
      kOpeningTick);
  return false;
}

BrowsedFolder::Progress RenameController::OpeningProgress() {
  return [this](std::chrono::steady_clock::duration waited, std::size_t entries) {
    if (waited < patience_.note) return;
    if (!openingNoted_) {
      controls_.SetNames("filList", std::make_shared<const NameList>());
      openingNoted_ = true;
    }
    std::u16string now = ReadingNote(entries);
    if (now == openingNote_) return;
    openingNote_ = std::move(now);
    controls_.SetListNote("filList", openingNote_);
  };
}

bool RenameController::EndOpening() {
  controls_.SetTicker({}, {});
  if (std::exchange(openingNoted_, false)) {
    openingNote_.clear();
    controls_.SetListNote("filList", u"");
    controls_.SetNames("filList", shownFiles_);
  }
  if (!folder_.FinishOpen()) {
    SayWhyNotOpened();
    // Both lists still show the folder they showed; the highlight must say so too.
    ShowFolderRows();
    return false;
  }
  ShowOpenedFolder();
  return true;
}

void RenameController::AbandonOpening() {
  if (!folder_.opening()) return;
  controls_.SetTicker({}, {});
  folder_.Abandon();
  if (std::exchange(openingNoted_, false)) {
    openingNote_.clear();
    controls_.SetListNote("filList", u"");
    controls_.SetNames("filList", shownFiles_);
  }
}

// A command, and a re-reading, act on the folder the user opened last: they wait for its reading
// as the window waits for any work, painted and deaf, then go on with what it shows.
void RenameController::FinishOpening() {
  if (!folder_.opening()) return;
  controls_.SetTicker({}, {});
  const BusyScope busy(controls_, busy_);
  bool ended = false;
  const auto look = [this, &ended] {
    if (!ended) ended = folder_.Look(OpeningProgress());
  };
  controls_.WaitModal(
      [&] {
        look();
        return ended;
      },
      look, kOpeningTick);
  EndOpening();
}

void RenameController::ShowOpenedFolder() {
  folderRows_.clear();
  const std::vector<ChainStep> chain = FolderChain(folder_.path());
  const NameList& children = folder_.folders();
  folderRows_.reserve(chain.size() + children.size());
  for (const ChainStep& step : chain) folderRows_.push_back({native_(step.label), step.path, true});
  for (std::size_t child = 0; child < children.size(); ++child) {
    std::u16string name(children[child]);
    std::u16string path = ChildPath(folder_.path(), name);
    folderRows_.push_back({std::move(name), std::move(path), false});
  }
  ShowFolderRows();
  // The directory list read the folder; the file list shows the files of that same reading.
  shownFiles_ = folder_.files();
  controls_.SetNames("filList", shownFiles_);
}

// Said where the user looks for the folder's files, and told to a screen reader with the list; the
// rows it hides are the folder still shown, so nothing a command acts on is hidden from sight: the
// note goes before any command runs (Handle).
void RenameController::SayWhyNotOpened() {
  controls_.SetNames("filList", std::make_shared<const NameList>());
  controls_.SetListNote("filList", folder_.givenUp() ? kNoAnswerNote : kCannotReadNote);
  whyNotOpenedShown_ = true;
}

void RenameController::TakeBackWhyNotOpened() const {
  if (!whyNotOpenedShown_) return;
  whyNotOpenedShown_ = false;
  controls_.SetListNote("filList", u"");
  controls_.SetNames("filList", shownFiles_);
}

void RenameController::ShowFolderRows() {
  std::vector<ListRow> rows;
  rows.reserve(folderRows_.size());
  int current = -1;
  const auto childDepth = static_cast<int>(
      std::count_if(folderRows_.begin(), folderRows_.end(), [](const FolderRow& row) { return row.inChain; }));
  for (std::size_t row = 0; row < folderRows_.size(); ++row) {
    const FolderRow& folder = folderRows_[row];
    // The chain of open folders, indented one step a level, then the sub-folders one step further.
    const int depth = folder.inChain ? static_cast<int>(row) : childDepth;
    rows.push_back({.label = folder.label,
                    .tip = native_(folder.path),
                    .indent = std::min(depth, kDeepestIndent) * kIndentStep,
                    .icon = folder.inChain ? RowIcon::OpenFolder : RowIcon::ClosedFolder});
    if (folder.inChain) current = static_cast<int>(row);
  }
  controls_.SetRows("dirList", std::move(rows), current);
}

void RenameController::OpenChosenFolder() {
  const int chosen = controls_.CurrentRow("dirList");
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= folderRows_.size()) return;
  const auto row = static_cast<std::size_t>(chosen);
  // The row stays whatever comes of it: a locked folder is still there to be seen (and unlocked),
  // and one whose reading was given up may yet answer, when opening it again waits for that reading.
  OpenFolder(folderRows_[row].path);
}

void RenameController::RereadFileList() {
  FinishOpening();
  const BusyScope busy(controls_, busy_);
  TakeBackWhyNotOpened();
  if (!ReadShowingProgress([this](const ListingWait& how) { return folder_.RereadFiles(how); })) return;
  shownFiles_ = folder_.files();
  controls_.SetNames("filList", shownFiles_);
}

void RenameController::CheckFilterBox(std::string_view box) {
  // Emptying the box is a change too: it comes back here, and the empty text is kept.
  if (quillmark::CheckFilterBox(controls_.Text(box), platform_) == FilterBoxVerdict::Empty) controls_.SetText(box, u"");
}

void RenameController::ChooseOption(bool convert) {
  // A click on a chosen option button leaves it chosen, as in an exclusive group; B means
  // nothing to a deletion.
  controls_.SetChecked("convopt", convert);
  controls_.SetChecked("delopt", !convert);
  controls_.SetEnabled("chrB", convert);
}

ApplyMode RenameController::ChosenApplyMode() const {
  return controls_.Checked("chkCopy") ? ApplyMode::Copy : ApplyMode::Rename;
}

std::u16string RenameController::ShownFolder() const { return native_(folder_.path()); }

void RenameController::RunFilter() {
  FinishOpening();
  const BusyScope busy(controls_, busy_);
  std::optional<FilterMode> mode;
  if (controls_.Checked("convopt")) mode = FilterMode::Convert;
  if (controls_.Checked("delopt")) mode = FilterMode::Delete;
  const FileListSnapshot files(shownFiles_, controls_.SelectedRows("filList"));
  const FilterRequest request{.chrA = controls_.Text("chrA"),
                              .chrB = controls_.Text("chrB"),
                              .mode = mode,
                              .apply = ChosenApplyMode(),
                              .fileList = files,
                              .dirPath = ShownFolder()};
  progress_->SetTask(request.apply);
  CarryOut(RunFilterCommand(request, asking_, *progress_));
}

void RenameController::RunBatch() {
  FinishOpening();
  const BusyScope busy(controls_, busy_);
  const FileListSnapshot files(shownFiles_, controls_.SelectedRows("filList"));
  const BatchRequest request{
      .commonName = controls_.Text("batxt"), .apply = ChosenApplyMode(), .fileList = files, .dirPath = ShownFolder()};
  progress_->SetTask(request.apply);
  CarryOut(RunBatchCommand(request, asking_, *progress_));
}

MessageResult RenameController::Asking::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                                    std::optional<std::u16string_view> title) {
  owner_.controls_.SetBusy(Busy::No);
  const MessageResult answer = owner_.platform_.ShowMessage(text, buttons, title);
  owner_.controls_.SetBusy(owner_.busy_ > 0 ? Busy::Working : Busy::No);
  return answer;
}

void RenameController::CarryOut(CommandOutcome outcome) {
  switch (outcome) {
    case CommandOutcome::Nothing:
      break;
    case CommandOutcome::EmptyFilterBoxes:
      controls_.SetText("chrA", u"");
      controls_.SetText("chrB", u"");
      break;
    case CommandOutcome::FocusCommonName:
      controls_.SetFocus("batxt");
      // Already focused, or in a window that is not active yet: no focus event comes, yet the
      // box must end up empty all the same.
      controls_.SetText("batxt", u"");
      break;
    case CommandOutcome::RereadFileList:
      // The user closed the window while the files were worked on: the program ends instead.
      if (progress_->CloseRequested()) {
        progress_->EndProgram();
        break;
      }
      RereadFileList();
      break;
  }
}

}  // namespace quillmark
