#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace quillmark::bench {

// One line of the printed table: our measure against a reference taken in the same run.
struct Row {
  Row(std::string measure, std::string ours, std::string reference, double oursScale, double referenceScale,
      double target, std::string unit = "ms", std::string note = {})
      : measure(std::move(measure)),
        ours(std::move(ours)),
        reference(std::move(reference)),
        oursScale(oursScale),
        referenceScale(referenceScale),
        target(target),
        unit(std::move(unit)),
        note(std::move(note)) {}

  std::string measure;
  std::string ours;             // benchmark name
  std::string reference;        // benchmark name
  double oursScale = 1.0;       // divides our figures (e.g. per entry)
  double referenceScale = 1.0;  // divides the reference's figures
  double target = 1.0;          // the ratio ours / reference must not exceed this; 0 for a row shown for context
  std::string unit = "ms";
  std::string note;  // where the time goes, printed under a row that misses
};

// A figure's median with the smallest and largest sample.
struct Spread {
  double median = -1;
  double min = -1;
  double max = -1;
};

// The spread of a set of samples.
Spread SpreadOf(std::vector<double> samples);

// Keeps the median, min and max of every benchmark (and prints the usual console lines while it runs).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // In milliseconds; a negative median when the benchmark did not run.
  Spread Figures(const std::string& name) const;
  // Figures measured by hand (memory, instruction counts, child processes).
  void Record(const std::string& name, const Spread& spread) { figures_[name] = spread; }
  // A sample of `name` whose result was wrong (a window with missing rows, a list not re-read):
  // its row fails whatever its figures.
  void MarkWrong(const std::string& name) { wrong_.insert(name); }
  bool Wrong(const std::string& name) const { return wrong_.count(name) != 0; }

 private:
  std::map<std::string, Spread> figures_;
  std::set<std::string> wrong_;
};

// Adds the smallest and largest sample to a benchmark's aggregates.
void AddMinMax(benchmark::internal::Benchmark* b);

// Prints the table; returns the number of rows outside their target.
int PrintTable(const std::vector<Row>& rows, const MedianReporter& reporter);

}  // namespace quillmark::bench
