// Prints one table: each of our measures beside a reference measured in the same run, with the
// ratio and its target. Every figure is a median of several runs.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_rows.h"
#include "bench/bench_table.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmark::bench;
  if (argc == 4 && std::strcmp(argv[1], "--memory-child") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunMemoryChild(argv[2], argv[3]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

  // Memory is measured in child processes after the timed rows; a filter that leaves out row 6 skips it.
  bool measureMemory = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--benchmark_filter=", 0) == 0 && argument.find("row6") == std::string::npos) {
      measureMemory = false;
    }
  }
  std::vector<double> ours;
  std::vector<double> reference;
  for (int run = 0; measureMemory && run < repetitions; ++run) {
    ours.push_back(MeasurePeakMemory(argv[0], "ours", BigFolderPath()));
    reference.push_back(MeasurePeakMemory(argv[0], "reference", BigFolderPath()));
  }
  reporter.Record("row6/ours", Median(ours));
  reporter.Record("row6/reference", Median(reference));
  rows.push_back({"6", "peak memory, 100,000 files listed vs QListView + QStringListModel", "row6/ours",
                  "row6/reference", 1, 1, 1.5, "MB"});

  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  const int missed = PrintTable(rows, reporter);
  return missed == 0 ? 0 : 1;
}
