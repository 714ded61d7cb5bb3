/*
 * Builds the benchmark's test files: names made by ShuffledNames go to CreateFiles, which writes
 * each one into a folder, and EmptyFolder clears that folder between uses. Any failure to create
 * or write a file throws std::runtime_error.
 */
#include "bench/bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace quillmark::bench {

std::vector<std::string> ShuffledNames(std::size_t count, const std::string& stem, const std::string& extension) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) names.push_back(stem + " " + std::to_string(i) + extension);
  // The fixed seed gives the same order on every run, so listings compare like with like.
  std::shuffle(names.begin(), names.end(), std::mt19937(2000));
  return names;
}

void CreateFiles(const std::string& folder, const std::vector<std::string>& names, std::size_t size) {
  std::string content(size, '\0');
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + "/" + names[i];
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    if (size > 0) {
      // Only the first byte of each 4096-byte block changes, to the file index plus the block
      // number; the third file's second block (i = 2, k = 4096) starts with 3, and the rest stays
      // zero.
      for (std::size_t k = 0; k < size; k += 4096) content[k] = static_cast<char>(i + k / 4096);
      std::size_t written = 0;
      while (written < size) {
        const ssize_t n = write(fd, content.data() + written, size - written);
        if (n <= 0) throw std::runtime_error("cannot write " + path);
        written += static_cast<std::size_t>(n);
      }
    }
    close(fd);
  }
}

void EmptyFolder(const std::string& folder) {
  // remove_all takes sub-folders with everything in them, while the folder itself stays.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

}  // namespace quillmark::bench
