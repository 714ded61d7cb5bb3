#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillmark::bench {

// A folder of its own under the temporary directory, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Names like "photo 1.jpg", "photo 2.jpg", ... shuffled in a fixed order, so a listing is not
// already sorted.
std::vector<std::string> ShuffledNames(std::size_t count, const std::string& stem, const std::string& extension);

// Creates each file (empty, or `size` bytes of varying content).
void CreateFiles(const std::string& folder, const std::vector<std::string>& names, std::size_t size = 0);

// Removes every entry of the folder but the folder itself.
void EmptyFolder(const std::string& folder);

}  // namespace quillmark::bench
