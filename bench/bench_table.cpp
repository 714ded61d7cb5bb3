#include "bench/bench_table.h"

#include <cstdio>

namespace quillmark::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
    // Real time per iteration, converted from the run's own unit to milliseconds.
    const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    medians_[run.run_name.function_name] = seconds * 1e3;
  }
}

double MedianReporter::MedianMs(const std::string& name) const {
  const auto found = medians_.find(name);
  return found == medians_.end() ? -1.0 : found->second;
}

int PrintTable(const std::vector<Row>& rows, const MedianReporter& reporter) {
  int missed = 0;
  std::printf("\n%-3s | %-66s | %14s | %14s | %6s | %7s | %s\n", "#", "Measure (median)", "ours",
              "reference", "ratio", "target", "");
  std::printf("%s\n", std::string(133, '-').c_str());
  for (const Row& row : rows) {
    const double ours = reporter.MedianMs(row.ours);
    const double reference = reporter.MedianMs(row.reference);
    if (ours < 0 || reference < 0) {
      std::printf("%-3s | %-66s | %14s | %14s | %6s | <= %4.2f | not run\n", row.id.c_str(),
                  row.measure.c_str(), "-", "-", "-", row.target);
      continue;
    }
    const double oursValue = ours / row.oursScale;
    const double referenceValue = reference / row.referenceScale;
    const double ratio = oursValue / referenceValue;
    const bool within = ratio <= row.target;
    if (!within) ++missed;
    std::printf("%-3s | %-66s | %11.4g %-2s | %11.4g %-2s | %6.2f | <= %4.2f | %s\n", row.id.c_str(),
                row.measure.c_str(), oursValue, row.unit.c_str(), referenceValue, row.unit.c_str(), ratio,
                row.target, within ? "ok" : "MISSED");
  }
  return missed;
}

}  // namespace quillmark::bench
