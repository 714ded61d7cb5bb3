#pragma once

#include <optional>
#include <string>

#include "engine/rename_table.h"
#include "platform/platform.h"

namespace quillmark {

enum class FilterMode { Convert, Delete };

// The one-character rule of a filter box: empty, one character, or exactly "s", "sp" or "spc".
bool FilterBoxAccepts(const std::u16string& text);

enum class FilterBoxVerdict { Keep, Empty };

// Runs the check of a filter box on its whole text after a change. A refused text is announced
// while it still stands in the box; the caller then empties the box (and, since that is a change
// too, calls this again, which keeps the empty text).
FilterBoxVerdict CheckFilterBox(const std::u16string& text, Platform& platform);

// Replaces (Convert) or removes (Delete) every occurrence of the one character a that stands before
// the first dot of oldName. An a that is not exactly one character matches nothing. A name longer
// than 999 characters comes back unchanged.
std::u16string FilterName(const std::u16string& oldName, const std::u16string& a, const std::u16string& b,
                          FilterMode mode);

// What the window holds when the filter command starts.
struct FilterRequest {
  std::u16string chrA;
  std::u16string chrB;
  std::optional<FilterMode> mode;  // none while neither option is chosen
  ApplyMode apply = ApplyMode::Rename;
  const FileList& fileList;
  std::u16string dirPath;
};

// The filter command from its dot check to the apply step. Shows its messages through the
// platform and returns what the window must do afterwards.
CommandOutcome RunFilterCommand(const FilterRequest& request, Platform& platform, FileOperations& files);

}  // namespace quillmark
