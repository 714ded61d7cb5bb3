#pragma once

#include <string>
#include <vector>

#include "bench/bench_table.h"
#include "platform/name_list.h"

namespace quillmark::bench {

void RegisterEngineRows(std::vector<Row>& rows, int repetitions);
// The copy rows, whose samples of ours and of the reference take turns.
void MeasureCopyRows(std::vector<Row>& rows, MedianReporter& reporter, int samples);
void RegisterWindowRows(std::vector<Row>& rows, int repetitions);

// The folders the window rows list: 10, 100,000 and 1,000,000 files, the two big ones beside each
// other in one parent folder, so the window can open one from the other (made on first use).
std::string ParentFolderPath();
std::string BigFolderPath();
std::string HugeFolderPath();
std::string TinyFolderPath();

// The floor of listing a folder for a window: one readdir pass, the names decoded into one 16-bit
// text, then the natural sort of the same names.
NameList LeanListing(const std::string& folder);

// Rows measured in child processes of their own, each starting from a clean heap: peak memory,
// the start of the program, and the instructions of opening a big folder. They print their
// figures; `self` is this program.
void MeasureChildRows(const std::string& self, std::vector<Row>& rows, MedianReporter& reporter, int repetitions,
                      bool memory, bool start, bool instructions);
// Opening the huge folder in a child process while others keep every processor busy, against the
// same on the idle machine: every file must be shown. And the memory of readings given up, once
// they have ended, against the memory before them.
void MeasureBusyRows(const std::string& self, std::vector<Row>& rows, MedianReporter& reporter, int repetitions,
                     bool run);
// Runs this program (or valgrind on it) with `command`; returns what it printed (nothing when it
// failed), and the seconds from the spawn to its first line.
std::string Spawn(const std::vector<std::string>& command, double* secondsToFirstLine = nullptr);
// The child's side; returns the process's exit code.
int RunChild(int argc, char** argv);
// The child of the row of readings given up: `mode` "waited" or "ours"; prints the resident MiB.
int GivenUpChild(const std::string& mode);

}  // namespace quillmark::bench
