/*
 * Turns benchmark results into the comparison table. MedianReporter::ReportRuns gathers each
 * benchmark's median, min and max in milliseconds, and Record adds figures measured by hand.
 * PrintTable then looks up each Row's two names, divides each by its scale and prints their ratio.
 * So every run and Record must finish before PrintTable.
 */
#include "bench/bench_table.h"

#include <algorithm>
#include <cstdio>

namespace quillmark::bench {

Spread SpreadOf(std::vector<double> samples) {
  // Negative samples are dropped; -1 marks a missing figure. With none left, every field stays -1.
  // For an even count the upper middle is taken: {1, 2, 3, 4} gives median 3.
  samples.erase(std::remove_if(samples.begin(), samples.end(), [](double v) { return v < 0; }), samples.end());
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.front(), samples.back()};
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A benchmark that found its result wrong says so with SkipWithError.
    if (run.error_occurred) MarkWrong(run.run_name.function_name);
    if (run.run_type != Run::RT_Aggregate) continue;
    // Real time per iteration, converted from the run's own unit to milliseconds.
    const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    // operator[] creates a Spread of -1s on first sight. Only the "median", "min" and "max"
    // aggregates fill it, and the last two exist only for benchmarks given AddMinMax.
    Spread& spread = figures_[run.run_name.function_name];
    if (run.aggregate_name == "median") spread.median = ms;
    if (run.aggregate_name == "min") spread.min = ms;
    if (run.aggregate_name == "max") spread.max = ms;
  }
}

Spread MedianReporter::Figures(const std::string& name) const {
  const auto found = figures_.find(name);
  // An unknown name yields median -1, which PrintTable shows as "not run".
  return found == figures_.end() ? Spread{} : found->second;
}

void AddMinMax(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

namespace {

std::string Figure(const Spread& spread, double scale, const std::string& unit) {
  char text[96];
  // %.4g keeps four significant digits: median 12.3456 at scale 1 prints "12.35 ms (...)".
  std::snprintf(text, sizeof text, "%.4g %s (%.4g-%.4g)", spread.median / scale, unit.c_str(), spread.min / scale,
                spread.max / scale);
  return text;
}

}  // namespace

int PrintTable(const std::vector<Row>& rows, const MedianReporter& reporter) {
  int missed = 0;
  std::printf("\n%-92s | %-30s | %-30s | %6s | %7s |\n", "Measure (median, min-max)", "ours", "reference", "ratio",
              "target");
  std::printf("%s\n", std::string(182, '-').c_str());
  for (const Row& row : rows) {
    const Spread ours = reporter.Figures(row.ours);
    const Spread reference = reporter.Figures(row.reference);
    // A wrong result fails the row before its figures are looked at, and counts as missed.
    if (reporter.Wrong(row.ours) || reporter.Wrong(row.reference)) {
      ++missed;
      std::printf("%-92s | %-30s | %-30s | %6s | <= %4.2f | FAILED: %s gave a wrong result\n", row.measure.c_str(), "-",
                  "-", "-", row.target, reporter.Wrong(row.ours) ? "ours" : "the reference");
      continue;
    }
    // A reference median of zero is caught here as well, so the ratio below never divides by zero.
    if (ours.median < 0 || reference.median <= 0) {
      std::printf("%-92s | %-30s | %-30s | %6s | <= %4.2f | not run\n", row.measure.c_str(), "-", "-", "-", row.target);
      continue;
    }
    // Example: ours 50 ms over 1000 entries (scale 1000) is 0.05, and a reference of 0.04 gives
    // 1.25.
    const double ratio = (ours.median / row.oursScale) / (reference.median / row.referenceScale);
    // Context rows never count as missed.
    if (row.target <= 0) {
      std::printf("%-92s | %-30s | %-30s | %6.2f | %7s | context\n", row.measure.c_str(),
                  Figure(ours, row.oursScale, row.unit).c_str(),
                  Figure(reference, row.referenceScale, row.unit).c_str(), ratio, "-");
      continue;
    }
    // A ratio equal to the target still passes.
    const bool within = ratio <= row.target;
    if (!within) ++missed;
    std::printf("%-92s | %-30s | %-30s | %6.2f | <= %4.2f | %s\n", row.measure.c_str(),
                Figure(ours, row.oursScale, row.unit).c_str(), Figure(reference, row.referenceScale, row.unit).c_str(),
                ratio, row.target, within ? "ok" : "MISSED");
    if (!within && !row.note.empty()) std::printf("    %s\n", row.note.c_str());
  }
  return missed;
}

}  // namespace quillmark::bench
