// The timed natural race of the reserving rename, for file systems without a no-replace rename
// (FAT and exFAT through FUSE): another program saves the new name (a temporary file renamed over
// it) at a random moment while the rename runs. Counts the trials in which that save was lost, and
// the time one rename takes. Not a test: scripts/fuse-race mounts the file systems and runs it.
//   fuse_race <folder on the file system> <trials>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/file_ops.h"
#include "platform/name_codec.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Write(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool AnyHolds(const fs::path& folder, const std::string& content) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && Read(entry.path()) == content) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuse_race <folder> <trials>\n");
    return 2;
  }
  const fs::path folder = fs::path(argv[1]) / "race";
  const int trials = std::atoi(argv[2]);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::u16string prefix = quillmark::NameFromBytes(folder.string() + "/");

  // How long one rename takes here, alone; the other program's save is spread over that time.
  double alone = 0;
  constexpr int kWarmUp = 10;
  for (int i = 0; i < kWarmUp; ++i) {
    Write(folder / "a.txt", "ours");
    const Clock::time_point start = Clock::now();
    quillmark::SafeRenameFile(prefix + u"a.txt", prefix + u"N1.txt");
    alone += std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove(folder / "N1.txt");
  }
  alone /= kWarmUp;

  std::mt19937_64 random{std::random_device{}()};
  int lost = 0;
  int renamed = 0;
  int saved = 0;  // trials that end with their save under the name
  for (int trial = 0; trial < trials; ++trial) {
    fs::remove(folder / "N1.txt");
    Write(folder / "a.txt", "ours");
    const std::string theirs = "theirs " + std::to_string(trial);
    const auto delay = std::chrono::duration<double>(std::uniform_real_distribution<double>(0, alone * 1.2)(random));
    // The other program is ready before the rename starts, and told to go as it starts.
    Write(folder / ".editor-temp", theirs);
    int go[2];
    if (pipe(go) != 0) return 1;
    const pid_t editor = fork();
    if (editor == 0) {
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(1);
      std::this_thread::sleep_for(delay);
      std::error_code ignored;
      fs::rename(folder / ".editor-temp", folder / "N1.txt", ignored);
      _exit(0);
    }
    if (write(go[1], "g", 1) != 1) return 1;
    const bool done = quillmark::SafeRenameFile(prefix + u"a.txt", prefix + u"N1.txt");
    renamed += done ? 1 : 0;
    waitpid(editor, nullptr, 0);
    close(go[0]);
    close(go[1]);
    // Their save replacing our renamed file is their doing; our rename replacing their save is ours.
    if (!AnyHolds(folder, theirs)) {
      ++lost;
      if (std::getenv("FUSE_RACE_SHOW")) {
        std::printf("lost: renamed %d, delay %.2f ms:", done, delay.count() * 1000);
        for (const auto& entry : fs::directory_iterator(folder)) {
          std::printf(" [%s: %s]", entry.path().filename().c_str(), Read(entry.path()).substr(0, 30).c_str());
        }
        std::printf("\n");
      }
    }
    if (Read(folder / "N1.txt") == theirs) ++saved;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  }
  std::printf(
      "%s: one rename alone %.2f ms; %d trials: %d renamed, %d end with the other save under the name, %d saves lost\n",
      argv[1], alone * 1000, trials, renamed, saved, lost);
  return 0;
}
