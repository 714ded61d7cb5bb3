// Prints one table: each of our measures beside a reference measured in the same run, with the
// ratio and its target. Every figure is a median of several runs, shown with the smallest and
// largest. Exits non-zero when a row misses its target.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_rows.h"
#include "bench/bench_table.h"

int main(int argc, char** argv) {
  using namespace quillmark::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  QApplication app(argc, argv);

  const int repetitions = 5;
  std::vector<Row> rows;
  RegisterWindowRows(rows, repetitions);
  RegisterEngineRows(rows, repetitions);

  // Repetitions of different benchmarks take turns, so a slow spell of the machine hits both
  // sides of a row alike.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.push_back(interleave.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The copy rows and the rows measured in child processes run after the timed rows; a filter
  // that names none of "copy", "memory", "start", "instructions" and "busy" skips them.
  bool memory = true;
  bool start = true;
  bool copy = true;
  bool instructions = true;
  bool busy = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--benchmark_filter=", 0) == 0) {
      memory = argument.find("memory") != std::string::npos;
      start = argument.find("start") != std::string::npos;
      copy = argument.find("copy") != std::string::npos;
      instructions = argument.find("instructions") != std::string::npos;
      busy = argument.find("busy") != std::string::npos;
    }
  }
  if (copy) MeasureCopyRows(rows, reporter, 11);
  MeasureChildRows(argv[0], rows, reporter, repetitions, memory, start, instructions);
  MeasureBusyRows(argv[0], rows, reporter, 3, busy);

  const int missed = PrintTable(rows, reporter);
  return missed == 0 ? 0 : 1;
}
