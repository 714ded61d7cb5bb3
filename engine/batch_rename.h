#pragma once

#include <optional>
#include <string>

#include "engine/rename_table.h"
#include "platform/platform.h"

namespace quillmark {

// The extension of a name for batch renaming: the last 5, 4 or 3 characters when a dot stands at
// the fifth-last, fourth-last or third-last place (tested in that order), else none.
std::optional<std::u16string> BatchExtension(const std::u16string& oldName);

// What the window holds when the batch command starts.
struct BatchRequest {
  std::u16string commonName;  // the text of batxt
  ApplyMode apply = ApplyMode::Rename;
  const FileList& fileList;
  std::u16string dirPath;
};

// The batch command: the name check, the capture, the naming pass (a message for each name
// without an extension, which then gets ".unk") and the apply step. Returns what the window must
// do afterwards.
CommandOutcome RunBatchCommand(const BatchRequest& request, Platform& platform, FileOperations& files);

}  // namespace quillmark
