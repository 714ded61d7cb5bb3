// Rows that need no window: applying renames and copies through the engine and the real file
// operations, each against the bare system call or tool it stands on.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_rows.h"
#include "engine/rename_table.h"
#include "platform/file_ops.h"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Answers every confirmation with OK; the engine's steps go to the real, safe file operations, in
// one scope a command.
class ConfirmingPlatform : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view, MessageButtons, std::optional<std::u16string_view>) override {
    return MessageResult::Ok;
  }
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::vector<std::string> NumberedNames(const std::string& stem, const std::string& extension) {
  std::vector<std::string> names;
  for (int i = 1; i <= RenameTable::kCapacity; ++i) names.push_back(stem + std::to_string(i) + extension);
  return names;
}

void FillTable(RenameTable& table, const std::string& folder, const std::vector<std::string>& from,
               const std::vector<std::string>& to) {
  std::vector<FileListEntry> entries;
  for (const std::string& name : from) entries.push_back({Utf16(name), true});
  CollectSelection(table, FileListEntries(std::move(entries)), Utf16(folder));
  for (int n = 1; n <= table.filledCount(); ++n) table.entry(n).newName = Utf16(to[static_cast<std::size_t>(n - 1)]);
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct RenameFixture {
  TempFolder folder{"rename"};
  std::vector<std::string> aNames = NumberedNames("a ", ".txt");
  std::vector<std::string> bNames = NumberedNames("b ", ".txt");
  bool atA = true;
  RenameFixture() { CreateFiles(folder.path(), aNames); }
};

void RenameThroughEngine(benchmark::State& state) {
  RenameFixture fixture;
  ConfirmingPlatform platform;
  for (auto _ : state) {
    RenameTable table;
    const auto& from = fixture.atA ? fixture.aNames : fixture.bNames;
    const auto& to = fixture.atA ? fixture.bNames : fixture.aNames;
    FillTable(table, fixture.folder.path(), from, to);
    const Clock::time_point start = Clock::now();
    RenameFiles(table, platform, SafeFileOperations());
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
  }
}

// The floor of a rename that acts only on the file it checked: in the open folder, a look at the
// file (a regular one), the no-replace rename, and a look at what now holds the new name.
void RenameBareLoop(benchmark::State& state) {
  RenameFixture fixture;
  const int folder = open(fixture.folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (auto _ : state) {
    const auto& from = fixture.atA ? fixture.aNames : fixture.bNames;
    const auto& to = fixture.atA ? fixture.bNames : fixture.aNames;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
      struct stat before;
      struct stat after;
      if (fstatat(folder, from[i].c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode)) continue;
      renameat2(folder, from[i].c_str(), folder, to[i].c_str(), RENAME_NOREPLACE);
      fstatat(folder, to[i].c_str(), &after, AT_SYMLINK_NOFOLLOW);
      benchmark::DoNotOptimize(after.st_ino == before.st_ino);
    }
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
  }
  close(folder);
}

constexpr std::size_t kMiB = 1024 * 1024;

// The floor of a copy that never replaces a file: an exclusive create and copy_file_range until
// the source is used up, file after file, in the same folder.
bool CopyBare(const std::string& source, const std::string& target) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool copied = out >= 0;
  while (copied) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) break;
    copied = n > 0;
  }
  if (out >= 0) close(out);
  close(in);
  return copied;
}

// The sources of the copy rows, made once and shared by both sides, and the names of their copies.
struct CopySources {
  TempFolder folder{"copy"};
  std::vector<std::string> names = NumberedNames("f ", ".bin");
  std::vector<std::string> copies = NumberedNames("c ", ".bin");
  CopySources() {
    CreateFiles(folder.path(), names, kMiB);
    // Copied once beforehand, so that the first sample, too, writes into memory just let go of.
    for (std::size_t i = 0; i < copies.size(); ++i) CopyBare(folder / names[i], folder / copies[i]);
  }
  static CopySources& Get() {
    static CopySources sources;
    return sources;
  }
};

// Makes the file system ready for a sample: the copies of the sample before gone and the file
// system synced, so that no sample pays for the write-back of another. Done right before each sample,
// not after: this virtual machine hands memory its system frees back to the host after a second or
// so, and takes it back page by page when it is used again; a sample that followed its clean-up by a
// few seconds (other rows run in between) took two or three times as long, on either side. Right
// after the clean-up the copies' page cache is still at hand.
void CleanUp(const CopySources& sources) {
  for (const std::string& copy : sources.copies) unlink((sources.folder / copy).c_str());
  const int fd = open(sources.folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
}

void CopyThroughEngine(benchmark::State& state) {
  CopySources& sources = CopySources::Get();
  ConfirmingPlatform platform;
  for (auto _ : state) {
    CleanUp(sources);
    RenameTable table;
    FillTable(table, sources.folder.path(), sources.names, sources.copies);
    const Clock::time_point start = Clock::now();
    CopyFiles(table, platform, SafeFileOperations());
    state.SetIterationTime(SecondsSince(start));
  }
}

void CopyBareLoop(benchmark::State& state) {
  CopySources& sources = CopySources::Get();
  for (auto _ : state) {
    CleanUp(sources);
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < sources.copies.size(); ++i)
      CopyBare(sources.folder / sources.names[i], sources.folder / sources.copies[i]);
    state.SetIterationTime(SecondsSince(start));
  }
}

}  // namespace

void RegisterEngineRows(std::vector<Row>& rows, int repetitions) {
  auto configure = [](benchmark::internal::Benchmark* b, int samples) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(samples)->ReportAggregatesOnly(true);
    AddMinMax(b);
  };
  configure(benchmark::RegisterBenchmark("rename999/ours", RenameThroughEngine)->Iterations(5),
            std::max(repetitions, 11));
  configure(benchmark::RegisterBenchmark("rename999/reference", RenameBareLoop)->Iterations(5),
            std::max(repetitions, 11));
  // Copies swing with the disk's write-back: more samples, each on a synced file system.
  configure(benchmark::RegisterBenchmark("copy999/ours", CopyThroughEngine)->Iterations(1), 11);
  configure(benchmark::RegisterBenchmark("copy999/reference", CopyBareLoop)->Iterations(1), 11);
  rows.push_back({"apply 999 renames: engine + safe rename vs lstat + renameat2 + lstat loop", "rename999/ours",
                  "rename999/reference", 1, 1, 1.3, "ms"});
  rows.push_back({"apply 999 copies of 1 MiB: engine + safe copy vs exclusive create + copy_file_range", "copy999/ours",
                  "copy999/reference", 1, 1, 1.1, "ms"});
}

}  // namespace quillmark::bench
