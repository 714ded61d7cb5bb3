#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One row of the directory list's chain of open folders.
struct ChainStep {
  std::u16string label;  // the folder's own name; a root shows its whole path ("/", "C:/")
  std::u16string path;
};

// The folders from the root down to `path`, an absolute path in clean form with "/" between its
// names ("/home/ann", "C:/Data"). Worked out from the text alone: no folder is looked at.
std::vector<ChainStep> FolderChain(std::u16string_view path);

// The path of the entry `name` inside the folder `path` (clean form, as above).
std::u16string ChildPath(std::u16string_view path, std::u16string_view name);

}  // namespace quillmark
