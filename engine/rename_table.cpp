/*
 * Gathers a command's selected files into a fixed table of 999 entries and applies it.
 * CollectSelection counts every selected file but fills only entries 1 to filledCount, each with
 * its listing identity and the one shared folder prefix; ApplyTable confirms the full count, then
 * hands entries 1 to filledCount to RunSteps as one run.
 */
#include "engine/rename_table.h"

#include <algorithm>

#include "engine/decimal_text.h"
#include "engine/messages.h"
#include "platform/path_separator.h"

namespace quillmark {

RenameTable::RenameTable() : entries_(kCapacity) {}

// Entry n lives at index n - 1; at() throws std::out_of_range for an n of 0 or above 999 instead
// of reading outside the vector.
RenameEntry& RenameTable::entry(int n) { return entries_.at(static_cast<std::size_t>(n - 1)); }

const RenameEntry& RenameTable::entry(int n) const { return entries_.at(static_cast<std::size_t>(n - 1)); }

int RenameTable::filledCount() const { return std::min(selectedCount, kCapacity); }

std::u16string FolderPrefix(const std::u16string& dirPath) {
  // An empty dirPath skips this test and yields the separator alone; a path already ending in it,
  // such as a root, comes back as is, so no separator is doubled.
  if (!dirPath.empty() && dirPath.back() == kPathSeparator) return dirPath;
  return dirPath + kPathSeparator;
}

int FileList::selectedCount() const {
  int selected = 0;
  for (int index = 0; index < count(); ++index) selected += isSelected(index) ? 1 : 0;
  return selected;
}

// Returns count() when no selected entry remains at or after index, which is what ends the
// collecting loop below.
int FileList::nextSelected(int index) const {
  const int last = count();
  while (index < last && !isSelected(index)) ++index;
  return index;
}

void FileList::readTexts(std::span<const int> indices, std::span<std::u16string> texts) const {
  for (std::size_t at = 0; at < indices.size() && at < texts.size(); ++at) texts[at] = text(indices[at]);
}

void CollectSelection(RenameTable& table, const FileList& fileList, const std::u16string& dirPath) {
  // The full count is stored before capping, so with 1200 selected files the confirmation names
  // 1200 while filledCount, 999, limits the indices gathered.
  table.selectedCount = fileList.selectedCount();
  const std::size_t filled = static_cast<std::size_t>(table.filledCount());
  std::vector<int> indices;
  indices.reserve(filled);
  const int count = fileList.count();
  for (int index = fileList.nextSelected(0); index < count && indices.size() < filled;
       index = fileList.nextSelected(index + 1)) {
    indices.push_back(index);
  }
  std::vector<std::u16string> names(indices.size());
  fileList.readTexts(indices, names);
  table.listedFolder = fileList.folderIdentity();

  // The directory cannot change while a command runs, so the prefix is built once.
  const std::u16string prefix = FolderPrefix(dirPath);
  for (std::size_t at = 0; at < names.size(); ++at) {
    RenameEntry& entry = table.entry(static_cast<int>(at) + 1);
    entry.oldName = std::move(names[at]);
    entry.listed = fileList.identity(indices[at]);
    entry.folderPrefix = prefix;
  }
}

void ApplyTable(const RenameTable& table, ApplyMode mode, Platform& platform, FileOperations& files) {
  std::u16string question(mode == ApplyMode::Copy ? kConfirmCopyPrefix : kConfirmRenamePrefix);
  question += DecimalText(table.selectedCount);
  question += kConfirmSuffix;
  // filledCount is tested only after the answer, so an empty selection still asks its question and
  // then returns without opening a scope.
  const MessageResult answer = platform.ShowMessage(question, MessageButtons::OkCancel, kConfirmTitle);
  if (answer != MessageResult::Ok) {
    platform.ShowMessage(kNothingCopied, MessageButtons::Ok);
    return;
  }
  const int last = table.filledCount();
  if (last == 0) return;
  // Every entry lies in the one folder, and all steps run in its one scope.
  files.RunSteps(table.entry(1).folderPrefix, table.listedFolder, last, [&table, mode](FileSteps& steps, int n) {
    const RenameEntry& entry = table.entry(n);
    // A refused file is skipped silently; the re-read list shows what changed.
    if (mode == ApplyMode::Copy) {
      steps.Copy(entry.oldName, entry.listed, entry.newName);
    } else {
      steps.Rename(entry.oldName, entry.listed, entry.newName);
    }
  });
}

void RenameFiles(const RenameTable& table, Platform& platform, FileOperations& files) {
  ApplyTable(table, ApplyMode::Rename, platform, files);
}

void CopyFiles(const RenameTable& table, Platform& platform, FileOperations& files) {
  ApplyTable(table, ApplyMode::Copy, platform, files);
}

}  // namespace quillmark
