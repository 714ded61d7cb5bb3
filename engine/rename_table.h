#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_operations.h"
#include "platform/platform.h"

namespace quillmark {

// One selected file: its directory (ending in the path separator), its name as the file list shows
// it, and the new name a renaming rule gives it.
struct RenameEntry {
  std::u16string folderPrefix;
  std::u16string oldName;
  std::u16string newName;
  // What the listing saw under oldName: the steps act on that file only.
  FileIdentity listed;
};

// The work table of one command: entries 1 to 999 (there is no entry 0) and the number of selected
// files, which may exceed the entries. The table never grows; selected files past entry 999 are
// counted but not held. It is created by a command, filled, applied and dropped: nothing of it
// outlives the command.
class RenameTable {
 public:
  static constexpr int kCapacity = 999;

  RenameTable();

  // n counts from 1 to kCapacity.
  RenameEntry& entry(int n);
  const RenameEntry& entry(int n) const;

  // The entries that hold a selected file: 1 to this number.
  int filledCount() const;

  // Counts every selected file, however many: the confirmation shows the true number. It holds
  // as many as a file list has entries, so counting never overflows.
  int selectedCount = 0;

  // What the listing saw at the folder the entries lie in.
  FileIdentity listedFolder;

 private:
  std::vector<RenameEntry> entries_;
};

// What CollectSelection reads of the file list: its number of entries, and for each entry (from 0
// at the top) whether it is selected and its text. Implementations should answer isSelected in
// constant time; the window reads its selection once, not row by row.
class FileList {
 public:
  virtual ~FileList() = default;
  virtual int count() const = 0;
  virtual bool isSelected(int index) const = 0;
  virtual std::u16string text(int index) const = 0;

  // The number of selected entries, and the first selected entry at or after `index` (count() when
  // there is none). These ask isSelected entry by entry; a list that keeps its selection as bits
  // answers a word of entries at a time, which on a list of a million entries is most of a command.
  virtual int selectedCount() const;
  virtual int nextSelected(int index) const;
  // The texts of the entries at `indices`, one into each of `texts` (as many). This asks text entry by
  // entry; one call for many entries lets a list whose texts lie scattered in memory fetch them
  // together.
  virtual void readTexts(std::span<const int> indices, std::span<std::u16string> texts) const;

  // What the folder's listing saw of the folder itself and of the entry at `index`. A list that was
  // not read from a folder knows neither, and its names are taken for whatever file they hold.
  virtual FileIdentity folderIdentity() const { return {}; }
  virtual FileIdentity identity(int /*index*/) const { return {}; }
};

// A file list held in memory, for callers that already have the entries at hand.
struct FileListEntry {
  std::u16string text;
  bool selected = false;
};

class FileListEntries final : public FileList {
 public:
  FileListEntries() = default;
  explicit FileListEntries(std::vector<FileListEntry> entries) : entries_(std::move(entries)) {}
  int count() const override { return static_cast<int>(entries_.size()); }
  bool isSelected(int index) const override { return entries_[static_cast<std::size_t>(index)].selected; }
  std::u16string text(int index) const override { return entries_[static_cast<std::size_t>(index)].text; }

 private:
  std::vector<FileListEntry> entries_;
};

enum class ApplyMode { Rename, Copy };

// Fills the table from the selected entries of the file list, in list order, each with the
// directory prefix built from dirPath.
void CollectSelection(RenameTable& table, const FileList& fileList, const std::u16string& dirPath);

// The directory prefix of a path: the path itself when it already ends in the separator (a root),
// else the path followed by the separator.
std::u16string FolderPrefix(const std::u16string& dirPath);

// Confirm the count with the user, then rename (or copy) entries 1 to selectedCount, at most 999,
// skipping each file that the file operations refuse. The steps are handed to `files` as one run
// (RunSteps) after the confirmation: it decides where they run and may stop them between two files.
// Nothing is reported after the loop.
void RenameFiles(const RenameTable& table, Platform& platform, FileOperations& files);
void CopyFiles(const RenameTable& table, Platform& platform, FileOperations& files);
void ApplyTable(const RenameTable& table, ApplyMode mode, Platform& platform, FileOperations& files);

// What the window must do once a command has returned.
enum class CommandOutcome {
  Nothing,           // an input check ended the command; leave the window as it is
  EmptyFilterBoxes,  // empty chrA, then chrB
  FocusCommonName,   // put the focus on batxt (which empties it)
  RereadFileList,    // the command reached its confirmation: re-read filList
};

}  // namespace quillmark
