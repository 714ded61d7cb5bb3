#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace quillmark::bench {

// One line of the printed table: our measure against a reference taken in the same run.
struct Row {
  std::string id;
  std::string measure;
  std::string ours;       // benchmark name
  std::string reference;  // benchmark name
  double oursScale = 1.0;       // divides our median (e.g. per entry)
  double referenceScale = 1.0;  // divides the reference's median
  double target = 1.0;          // the ratio ours / reference must not exceed this
  std::string unit = "ms";
};

// Keeps the median of every benchmark (and prints the usual console lines while it runs).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // Median real time in milliseconds, or a negative number when the benchmark did not run.
  double MedianMs(const std::string& name) const;
  // Values reported by hand (memory figures, in MiB).
  void Record(const std::string& name, double value) { medians_[name] = value; }

 private:
  std::map<std::string, double> medians_;
};

// Prints the table; returns the number of rows outside their target.
int PrintTable(const std::vector<Row>& rows, const MedianReporter& reporter);

}  // namespace quillmark::bench
