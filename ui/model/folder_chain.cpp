/*
 * Builds folder chains and child paths from the path text alone.
 */
#include "ui/model/folder_chain.h"

namespace quillmark {

std::vector<ChainStep> FolderChain(std::u16string_view path) {
  std::vector<ChainStep> chain;
  const std::size_t rootEnd = path.find(u'/');
  if (rootEnd == std::u16string_view::npos) return chain;
  // The root keeps its slash: "C:/Data" gives {"C:/","C:/"} then {"Data","C:/Data"}; a path
  // without "/" gives no chain.
  const std::u16string root(path.substr(0, rootEnd + 1));
  chain.push_back({root, root});
  for (std::size_t start = rootEnd + 1; start < path.size();) {
    std::size_t end = path.find(u'/', start);
    if (end == std::u16string_view::npos) end = path.size();
    // Empty pieces, from doubled or trailing slashes, add no step.
    if (end > start)
      chain.push_back({std::u16string(path.substr(start, end - start)), std::u16string(path.substr(0, end))});
    start = end + 1;
  }
  return chain;
}

std::u16string ChildPath(std::u16string_view path, std::u16string_view name) {
  std::u16string child(path);
  // A root such as "/" already ends in one, so "x" gives "/x".
  if (!child.ends_with(u'/')) child.push_back(u'/');
  child.append(name);
  return child;
}

}  // namespace quillmark
