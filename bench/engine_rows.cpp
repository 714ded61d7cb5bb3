// Rows that need no window: applying renames and copies through the engine and the real file
// operations, each against the bare system call or tool it stands on.
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_rows.h"
#include "engine/rename_table.h"
#include "platform/file_ops.h"

extern char** environ;

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Answers every confirmation with OK and does the real, safe file operations.
class ConfirmingPlatform : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view, MessageButtons, std::optional<std::u16string_view>) override {
    return MessageResult::Ok;
  }
  bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath) override {
    return SafeRenameFile(oldPath, newPath);
  }
  bool CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) override {
    return SafeCopyFile(sourcePath, targetPath);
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

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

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
    RenameFiles(table, platform);
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
  }
}

void RenameBareLoop(benchmark::State& state) {
  RenameFixture fixture;
  std::vector<std::string> aPaths;
  std::vector<std::string> bPaths;
  for (std::size_t i = 0; i < fixture.aNames.size(); ++i) {
    aPaths.push_back(fixture.folder / fixture.aNames[i]);
    bPaths.push_back(fixture.folder / fixture.bNames[i]);
  }
  for (auto _ : state) {
    const auto& from = fixture.atA ? aPaths : bPaths;
    const auto& to = fixture.atA ? bPaths : aPaths;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
      renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE);
    }
    state.SetIterationTime(SecondsSince(start));
    fixture.atA = !fixture.atA;
  }
}

constexpr std::size_t kMiB = 1024 * 1024;

// The sources of the copy rows, made once and shared by both sides.
struct CopySources {
  TempFolder folder{"copy"};
  std::vector<std::string> names = NumberedNames("f ", ".bin");
  CopySources() { CreateFiles(folder.path(), names, kMiB); }
  static CopySources& Get() {
    static CopySources sources;
    return sources;
  }
};

void CopyThroughEngine(benchmark::State& state) {
  CopySources& sources = CopySources::Get();
  const std::vector<std::string> copies = NumberedNames("c ", ".bin");
  ConfirmingPlatform platform;
  for (auto _ : state) {
    RenameTable table;
    FillTable(table, sources.folder.path(), sources.names, copies);
    const Clock::time_point start = Clock::now();
    CopyFiles(table, platform);
    state.SetIterationTime(SecondsSince(start));
    for (const std::string& copy : copies) unlink((sources.folder / copy).c_str());
  }
}

void CopyWithCp(benchmark::State& state) {
  CopySources& sources = CopySources::Get();
  TempFolder target("cp");
  std::vector<std::string> arguments = {"cp", "--"};
  for (const std::string& name : sources.names) arguments.push_back(sources.folder / name);
  arguments.push_back(target.path());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "cp", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cp failed");
      break;
    }
    state.SetIterationTime(SecondsSince(start));
    EmptyFolder(target.path());
  }
}

}  // namespace

void RegisterEngineRows(std::vector<Row>& rows, int repetitions) {
  auto configure = [repetitions](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions)->ReportAggregatesOnly(true);
  };
  configure(benchmark::RegisterBenchmark("row3/ours", RenameThroughEngine)->Iterations(5));
  configure(benchmark::RegisterBenchmark("row3/reference", RenameBareLoop)->Iterations(5));
  configure(benchmark::RegisterBenchmark("row4/ours", CopyThroughEngine)->Iterations(1));
  configure(benchmark::RegisterBenchmark("row4/reference", CopyWithCp)->Iterations(1));
  rows.push_back({"3", "apply 999 renames: engine + safe rename vs bare renameat2 loop", "row3/ours",
                  "row3/reference", 1, 1, 1.3, "ms"});
  rows.push_back({"4", "apply 999 copies of 1 MiB: engine + safe copy vs one cp process", "row4/ours",
                  "row4/reference", 1, 1, 1.1, "ms"});
}

}  // namespace quillmark::bench
