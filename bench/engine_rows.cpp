// Rows that need no window: applying renames and copies through the engine and the real file
// operations, each against the bare system call or tool it stands on.
#include <fcntl.h>
#include <stdio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
  TempFolder folder;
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

enum class Look { None, First };

// The floor of a rename that never replaces a file: the no-replace rename, name after name, in
// the open folder. Every check ours makes beyond it is its cost. With Look::First it is the floor
// of a rename that acts only on the file that was listed: a look at the name (what it holds, and
// that it is a regular file) before each rename. The look is one more system call a file, which on
// a virtual machine costs a good part of a rename.
void RenameLoop(benchmark::State& state, Look look) {
  RenameFixture fixture;
  const int folder = open(fixture.folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (auto _ : state) {
    const auto& from = fixture.atA ? fixture.aNames : fixture.bNames;
    const auto& to = fixture.atA ? fixture.bNames : fixture.aNames;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
      struct stat seen;
      if (look == Look::First &&
          (fstatat(folder, from[i].c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)))
        continue;
      benchmark::DoNotOptimize(renameat2(folder, from[i].c_str(), folder, to[i].c_str(), RENAME_NOREPLACE));
    }
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
  }
  close(folder);
}

void RenameBareLoop(benchmark::State& state) { RenameLoop(state, Look::None); }
void RenameLookedAtLoop(benchmark::State& state) { RenameLoop(state, Look::First); }

// The same 999 files renamed "a N.txt" to "b N.txt" and back by a whole process, timed from its
// spawn to its end: Tool::Mmv, a peer that renames by pattern and refuses to replace a file, or
// Tool::Ours, our command path as a process of its own (rename_driver.cpp: the folder listed and
// sorted, every file selected, the filter command through the engine, OK to its confirmation).
enum class Tool { Mmv, Ours };
void RenameWithProcess(benchmark::State& state, Tool tool) {
  RenameFixture fixture;
  std::string driver(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", driver.data(), driver.size());
  driver.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  driver = driver.substr(0, driver.rfind('/') + 1) + "quillmark_rename_driver";
  for (auto _ : state) {
    const std::string from = fixture.folder.path() + (fixture.atA ? "/a *.txt" : "/b *.txt");
    const std::string to = fixture.atA ? "b #1.txt" : "a #1.txt";
    const std::string folder = fixture.folder.path();
    const char* mmv[] = {"mmv", "-r", "--", from.c_str(), to.c_str(), nullptr};
    const char* ours[] = {driver.c_str(),          folder.c_str(),          "filter",
                          fixture.atA ? "a" : "b", fixture.atA ? "b" : "a", nullptr};
    const char* const* arguments = tool == Tool::Mmv ? mmv : ours;
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0 ||
        waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(tool == Tool::Mmv ? "mmv did not run (scripts/setup installs it)"
                                            : "the rename driver did not run");
      break;
    }
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
    for (const std::string& name : fixture.atA ? fixture.aNames : fixture.bNames) {
      if (access((fixture.folder / name).c_str(), F_OK) != 0) {
        state.SkipWithError("files were left unrenamed");
        return;
      }
    }
  }
}
void RenameWithMmv(benchmark::State& state) { RenameWithProcess(state, Tool::Mmv); }
void RenameWithDriver(benchmark::State& state) { RenameWithProcess(state, Tool::Ours); }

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

// The sources of the copy rows, made once and shared by both sides, and the names of their copies;
// `cp` copies them into a sub-folder under their own names.
struct CopySources {
  TempFolder folder;
  std::vector<std::string> names = NumberedNames("f ", ".bin");
  std::vector<std::string> copies = NumberedNames("c ", ".bin");
  std::string cpFolder = folder / "cp";
  CopySources() {
    CreateFiles(folder.path(), names, kMiB);
    mkdir(cpFolder.c_str(), 0755);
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
  for (const std::string& name : sources.names) unlink((sources.cpFolder + "/" + name).c_str());
  const int fd = open(sources.folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
}

// The floor of a copy that is complete and on disk before its name appears, and never replaces a
// file: an unnamed file in the folder (O_TMPFILE; an exclusive create where the file system has
// none), copy_file_range until the source is used up, fsync, and the link that gives it its name;
// the folder synced once after the last file.
bool CopyDurable(const std::string& source, int folder, const std::string& folderPath, const std::string& target) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  bool unnamed = true;
  int out = open(folderPath.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (out < 0) {
    unnamed = false;
    out = openat(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  bool copied = out >= 0;
  while (copied) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) break;
    copied = n > 0;
  }
  copied = copied && fsync(out) == 0;
  if (copied && unnamed) {
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    copied = linkat(AT_FDCWD, self.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  if (out >= 0) close(out);
  close(in);
  return copied;
}

double CopyThroughEngine(CopySources& sources) {
  ConfirmingPlatform platform;
  CleanUp(sources);
  RenameTable table;
  FillTable(table, sources.folder.path(), sources.names, sources.copies);
  const Clock::time_point start = Clock::now();
  CopyFiles(table, platform, SafeFileOperations());
  return SecondsSince(start);
}

double CopyDurableLoop(CopySources& sources) {
  CleanUp(sources);
  const int folder = open(sources.folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < sources.copies.size(); ++i)
    CopyDurable(sources.folder / sources.names[i], folder, sources.folder.path(), sources.copies[i]);
  fsync(folder);
  const double seconds = SecondsSince(start);
  close(folder);
  return seconds;
}

// The floor of the same promise with the disk kept busy: each copy's write-back is started as soon
// as its data is written, and it is flushed (fdatasync) and linked after the next one is written,
// in order; the folder synced once after the last. Nothing here is the program's code.
double CopyBatchedLoop(CopySources& sources) {
  CleanUp(sources);
  const int folder = open(sources.folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto name = [&](int out, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(out);
    const bool named =
        fdatasync(out) == 0 && linkat(AT_FDCWD, self.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    close(out);
    return named;
  };
  const Clock::time_point start = Clock::now();
  int waiting = -1;
  std::size_t waitingIndex = 0;
  for (std::size_t i = 0; i < sources.copies.size(); ++i) {
    const int in = open((sources.folder / sources.names[i]).c_str(), O_RDONLY | O_CLOEXEC);
    const int out = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    bool copied = in >= 0 && out >= 0;
    while (copied) {
      const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (n == 0) break;
      copied = n > 0;
    }
    if (in >= 0) close(in);
    if (!copied) {
      if (out >= 0) close(out);
      continue;
    }
    sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (waiting >= 0) name(waiting, sources.copies[waitingIndex]);
    waiting = out;
    waitingIndex = i;
  }
  if (waiting >= 0) name(waiting, sources.copies[waitingIndex]);
  fsync(folder);
  const double seconds = SecondsSince(start);
  close(folder);
  return seconds;
}

// Runs a tool as a whole process and tells whether it ended well.
bool RunTool(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
         waitpid(child, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// For context: `cp` of the same files into a folder beside them, one process, nothing flushed; and
// the same followed by `sync -f`, which flushes the whole file system (other programs' data too).
enum class ThenSync { No, Yes };
double CopyWithCp(CopySources& sources, ThenSync sync) {
  CleanUp(sources);
  std::vector<std::string> arguments{"cp", "--"};
  for (const std::string& name : sources.names) arguments.push_back(sources.folder / name);
  arguments.push_back(sources.cpFolder);
  const Clock::time_point start = Clock::now();
  bool ran = RunTool(arguments);
  if (sync == ThenSync::Yes) ran = RunTool({"sync", "-f", sources.cpFolder}) && ran;
  const double seconds = SecondsSince(start);
  return ran ? seconds : -1;
}

// Whether every copy is there, whole.
bool AllCopied(const CopySources& sources) {
  for (const std::string& copy : sources.copies) {
    struct stat status;
    if (stat((sources.folder / copy).c_str(), &status) != 0 || status.st_size != static_cast<off_t>(kMiB)) return false;
  }
  return true;
}

bool AllCopiedByCp(const CopySources& sources) {
  for (const std::string& name : sources.names) {
    struct stat status;
    if (stat((sources.cpFolder + "/" + name).c_str(), &status) != 0 || status.st_size != static_cast<off_t>(kMiB))
      return false;
  }
  return true;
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
  configure(benchmark::RegisterBenchmark("rename999/looked-at", RenameLookedAtLoop)->Iterations(5),
            std::max(repetitions, 11));
  configure(benchmark::RegisterBenchmark("rename999/mmv", RenameWithMmv)->Iterations(5), std::max(repetitions, 11));
  configure(benchmark::RegisterBenchmark("rename999/process", RenameWithDriver)->Iterations(5),
            std::max(repetitions, 11));
  rows.push_back({"apply 999 renames: engine + safe rename vs a bare renameat2 RENAME_NOREPLACE loop", "rename999/ours",
                  "rename999/reference", 1, 1, 1.2, "ms",
                  "beyond the bare loop: the look at each file before it is renamed (a regular file, the one "
                  "listed) and the engine's table"});
  rows.push_back({"apply 999 renames: engine + safe rename vs a loop of a look (fstatat) + renameat2 RENAME_NOREPLACE",
                  "rename999/ours", "rename999/looked-at", 1, 1, 1.1, "ms",
                  "beyond the loop: the engine's table and the names' conversion to bytes"});
  rows.push_back(
      {"apply 999 renames, whole process against whole process: our command path (listing, natural "
       "order, filter command, safe rename) vs mmv on the same files (a peer)",
       "rename999/process", "rename999/mmv", 1, 1, 1.0, "ms"});
}

void MeasureCopyRows(std::vector<Row>& rows, MedianReporter& reporter, int samples) {
  // Copies swing with the disk's write-back and the machine's load: ours and the reference take
  // turns sample by sample, each on a synced file system, so a slow spell hits both.
  CopySources& sources = CopySources::Get();
  std::vector<double> ours;
  std::vector<double> batched;
  std::vector<double> oneByOne;
  std::vector<double> cp;
  std::vector<double> cpSync;
  for (int sample = 0; sample < samples; ++sample) {
    ours.push_back(CopyThroughEngine(sources) * 1e3);
    if (!AllCopied(sources)) reporter.MarkWrong("copy999/ours");
    batched.push_back(CopyBatchedLoop(sources) * 1e3);
    if (!AllCopied(sources)) reporter.MarkWrong("copy999/batched");
    oneByOne.push_back(CopyDurableLoop(sources) * 1e3);
    if (!AllCopied(sources)) reporter.MarkWrong("copy999/one-by-one");
    cp.push_back(CopyWithCp(sources, ThenSync::No) * 1e3);
    if (cp.back() < 0 || !AllCopiedByCp(sources)) reporter.MarkWrong("copy999/cp");
    cpSync.push_back(CopyWithCp(sources, ThenSync::Yes) * 1e3);
    if (cpSync.back() < 0 || !AllCopiedByCp(sources)) reporter.MarkWrong("copy999/cp-sync");
  }
  reporter.Record("copy999/ours", SpreadOf(ours));
  reporter.Record("copy999/batched", SpreadOf(batched));
  reporter.Record("copy999/one-by-one", SpreadOf(oneByOne));
  reporter.Record("copy999/cp", SpreadOf(cp));
  reporter.Record("copy999/cp-sync", SpreadOf(cpSync));
  rows.push_back(
      {"apply 999 copies of 1 MiB: engine + safe copy vs the batched floor (write-back started, fdatasync "
       "+ linkat in order)",
       "copy999/ours", "copy999/batched", 1, 1, 1.2, "ms",
       "beyond the floor: the look at each source and new name, the permission bits and times kept"});
  rows.push_back({"  context: vs each copy flushed (fsync) and linked before the next is begun", "copy999/ours",
                  "copy999/one-by-one", 1, 1, 0, "ms"});
  rows.push_back({"  context: vs one `cp` process of the same files, nothing flushed", "copy999/ours", "copy999/cp", 1,
                  1, 0, "ms"});
  rows.push_back({"  context: vs `cp` then `sync -f` (flushes the whole file system)", "copy999/ours",
                  "copy999/cp-sync", 1, 1, 0, "ms"});
}

}  // namespace quillmark::bench
