// The rows of readings that take long: a huge folder opened while other programs keep every
// processor busy (a reading that is slow, not stuck, is waited for to its end, and the window
// shows every file), and readings given up, which give their memory back when they end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_rows.h"
#include "platform/memory.h"
#include "ui/model/browsed_folder.h"

extern char** environ;

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Processes that do nothing but spin, as many as `count`, until this is destroyed.
class BusyProcessors {
 public:
  explicit BusyProcessors(unsigned count) {
    for (unsigned process = 0; process < count; ++process) {
      const pid_t child = fork();
      if (child == 0) {
        // Nothing here but the loop: a child forked from a program with threads may only do what
        // needs no lock.
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (child > 0) children_.push_back(child);
    }
  }
  ~BusyProcessors() {
    for (const pid_t child : children_) kill(child, SIGKILL);
    for (const pid_t child : children_) waitpid(child, nullptr, 0);
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  std::vector<pid_t> children_;
};

// Runs `command` to its end, its output let go of; true when it exits with 0 (the open child exits
// 1 when its window shows fewer rows than the folder has files, and says so on its error output).
bool RunToEnd(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(devNull);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  }
  return -1;
}

// Two readings of the huge folder given up (the file system finds nothing for longer than the
// patience, then answers), each waited for to its end: what they held goes back to the system. The
// reference is what two readings of it leave behind when they are waited for and then left for a
// folder of 10 files, with the heap's free memory given back as the window does after a big drop:
// in both, the heap keeps a reading thread's free memory for the next one. Each side runs in a
// process of its own, so that what earlier rows left in the heap counts for neither.
double ResidentAfterReadings(const std::string& self, const char* mode) {
  const std::string printed = Spawn({self, "--child", "given-up", mode});
  return printed.empty() ? -1 : std::atof(printed.c_str());
}

void MeasureGivenUpReadings(const std::string& self, MedianReporter& reporter) {
  for (const char* mode : {"waited", "ours"}) {
    const std::string name = std::string("given-up-resident/") + mode;
    const double resident = ResidentAfterReadings(self, mode);
    if (resident < 0) reporter.MarkWrong(name);
    reporter.Record(name, SpreadOf({resident}));
  }
}

}  // namespace

void MeasureBusyRows(const std::string& self, std::vector<Row>& rows, MedianReporter& reporter, int repetitions,
                     bool run) {
  // Two spinning processes a processor: the machine's load is about three times its processors,
  // and this program's threads get a third of the time they would get on an idle machine.
  const unsigned spinners = 2 * std::max(1U, std::thread::hardware_concurrency());
  if (run) {
    std::vector<double> samples[2];
    const char* names[2] = {"busy-open1m/ours", "busy-open1m/idle"};
    HugeFolderPath();  // made before the clock runs
    for (int repetition = 0; repetition < repetitions; ++repetition) {
      for (int busy = 0; busy < 2; ++busy) {
        std::optional<BusyProcessors> load;
        if (busy == 0) load.emplace(spinners);
        const Clock::time_point start = Clock::now();
        const bool shown = RunToEnd({self, "--child", "open", "ours", HugeFolderPath()});
        const double millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        samples[busy].push_back(shown ? millis : -1);
        if (!shown) reporter.MarkWrong(names[busy]);
      }
    }
    for (int busy = 0; busy < 2; ++busy) reporter.Record(names[busy], SpreadOf(samples[busy]));
    MeasureGivenUpReadings(self, reporter);
  }
  // The time only has to stay within reason: the spinners, not the window, decide how long it
  // takes. What the row is about is that it fails when a single row is missing.
  rows.push_back({"open 1,000,000 files, every row shown, with 2 spinners a core busy vs the same idle",
                  "busy-open1m/ours", "busy-open1m/idle", 1, 1, 10, "ms",
                  "the spinners take two thirds of the machine; the window process gets a share of the rest"});
  rows.push_back({"resident after 2 readings of 1,000,000 files given up, once ended vs 2 waited for, then left",
                  "given-up-resident/ours", "given-up-resident/waited", 1, 1, 1.1, "MiB",
                  "a reading given up kept what it found, or its thread's memory, after it ended"});
}

int GivenUpChild(const std::string& mode) {
  const std::u16string huge = std::filesystem::path(HugeFolderPath()).u16string();
  const std::u16string tiny = std::filesystem::path(TinyFolderPath()).u16string();
  if (mode == "waited") {
    {
      BrowsedFolder shown;
      if (!shown.Open(huge) || !shown.Open(huge) || !shown.Open(tiny)) return 1;
    }
    GiveBackFreeMemory();
  } else {
    auto ended = std::make_shared<std::atomic<int>>(0);
    BrowsedFolder folder(
        [ended](std::u16string_view path) {
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          std::optional<FolderListing> listing = ListFolder(path);
          ++*ended;
          return listing;
        },
        std::chrono::milliseconds(100));
    for (int reading = 1; reading <= 2; ++reading) {
      if (folder.Open(huge)) return 1;  // it was meant to be given up
      while (ended->load() < reading) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::this_thread::sleep_for(std::chrono::seconds(3));  // its sort, and its thread's end
    }
  }
  std::printf("%.2f\n", ResidentMiB());
  return 0;
}

}  // namespace quillmark::bench
