#pragma once

#include <string>
#include <vector>

#include "bench/bench_table.h"

namespace quillmark::bench {

void RegisterEngineRows(std::vector<Row>& rows, int repetitions);
void RegisterWindowRows(std::vector<Row>& rows, int repetitions);

// The folder of 100,000 files that the listing rows share (made on first use).
std::string BigFolderPath();

// Peak memory rows run in child processes of their own, so each starts from a clean heap.
// Returns the peak resident size in MiB of one run of `mode` ("ours" or "reference").
double MeasurePeakMemory(const std::string& self, const std::string& mode, const std::string& folder);
// The child's side: lists the folder the way `mode` says, prints its peak resident size in KiB.
int RunMemoryChild(const std::string& mode, const std::string& folder);

}  // namespace quillmark::bench
