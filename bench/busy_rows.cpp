// The row that opens a huge folder while other programs keep every processor busy: a reading that
// is slow, not stuck, is waited for to its end, and the window shows every file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_rows.h"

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
        for (volatile unsigned long spin = 0;; spin = spin + 1) {
        }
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
  }
  rows.push_back(
      {"open 1,000,000 files while 2 spinning processes a core keep the machine busy, every row shown, "
       "whole process vs the same on the idle machine",
       "busy-open1m/ours", "busy-open1m/idle", 1, 1, 6, "ms",
       "the spinners take two thirds of the machine; the row fails when a single row is missing"});
}

}  // namespace quillmark::bench
