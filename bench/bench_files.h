#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace quillmark::bench {

// The tests' temporary tree, removed with everything in it at the end; the benchmark works in its
// folder. (TMPDIR chooses where, so both sides of a row are on one file system.)
class TempFolder : public testing::TempFolder {
 public:
  std::string path() const { return Path(kFolder).string(); }
  std::string operator/(const std::string& name) const { return Native(name); }
};

// Names like "photo 1.jpg", "photo 2.jpg", ... shuffled in a fixed order, so a listing is not
// already sorted.
std::vector<std::string> ShuffledNames(std::size_t count, const std::string& stem, const std::string& extension);

// Creates each file (empty, or `size` bytes of varying content).
void CreateFiles(const std::string& folder, const std::vector<std::string>& names, std::size_t size = 0);

// Removes every entry of the folder but the folder itself.
void EmptyFolder(const std::string& folder);

}  // namespace quillmark::bench
