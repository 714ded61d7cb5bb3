/*
 * Gives each selected file one common name followed by its place number and its extension.
 * RunBatchCommand rejects an empty or placeholder name, fills a RenameTable from the selection,
 * builds every new name, then hands the table to ApplyTable.
 */
#include "engine/batch_rename.h"

#include "engine/decimal_text.h"
#include "engine/messages.h"

namespace quillmark {

std::optional<std::u16string> BatchExtension(const std::u16string& oldName) {
  const std::size_t length = oldName.size();
  // The dot farthest from the end wins: an extension of four, then three, then two characters.
  for (const std::size_t extensionLength : {5u, 4u, 3u}) {
    // The length check keeps the index from going below zero; for example, "a.tar.gz" misses at
    // lengths 5 and 4 and yields ".gz".
    if (length >= extensionLength && oldName[length - extensionLength] == u'.') {
      return oldName.substr(length - extensionLength);
    }
  }
  return std::nullopt;
}

CommandOutcome RunBatchCommand(const BatchRequest& request, Platform& platform, FileOperations& files) {
  if (request.commonName.empty() || request.commonName == kCommonNamePlaceholder) {
    platform.ShowMessage(kEnterCommonName, MessageButtons::Ok);
    return CommandOutcome::FocusCommonName;
  }

  RenameTable table;
  CollectSelection(table, request.fileList, request.dirPath);

  const int last = table.filledCount();
  // Entries are numbered from 1, and that number goes into the new name: common name "trip" and
  // third entry "x.jpg" give "trip3.jpg".
  for (int n = 1; n <= last; ++n) {
    RenameEntry& entry = table.entry(n);
    std::optional<std::u16string> extension = BatchExtension(entry.oldName);
    if (!extension) {
      platform.ShowMessage(entry.oldName + std::u16string(kUnknownExtension), MessageButtons::Ok);
      extension = std::u16string(kUnknownExtensionSuffix);
    }
    entry.newName = request.commonName + DecimalText(n) + *extension;
  }

  ApplyTable(table, request.apply, platform, files);
  return CommandOutcome::RereadFileList;
}

}  // namespace quillmark
