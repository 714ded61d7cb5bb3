// Rows that need the window: listing a huge folder, a command's capture and naming pass over a
// huge selection, the first frame, and peak memory.
#include <dirent.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelection>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/bench_files.h"
#include "bench/bench_rows.h"
#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "ui/model/browsed_folder.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_selection.h"
#include "ui/qt/rename.h"

extern char** environ;

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Cancels every confirmation, so a command stops before any file is touched.
class CancellingPlatform : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view, MessageButtons, std::optional<std::u16string_view>) override {
    return MessageResult::Cancel;
  }
  bool RenameFile(const std::u16string&, const std::u16string&) override { return false; }
  bool CopyFile(const std::u16string&, const std::u16string&) override { return false; }
};

// A folder of `count` files, made once on first use and shared by the rows that list it.
class ListingFolder {
 public:
  explicit ListingFolder(std::size_t count) : folder_("list" + std::to_string(count)) {
    CreateFiles(folder_.path(), ShuffledNames(count, "photo", ".jpg"));
  }
  const std::string& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

struct ListingFolders {
  static const ListingFolder& Big() {
    static const ListingFolder folder(100'000);
    return folder;
  }
  static const ListingFolder& Small() {
    static const ListingFolder folder(10'000);
    return folder;
  }
  static const ListingFolder& Tiny() {
    static const ListingFolder folder(10);
    return folder;
  }
};

// The plain way to list a folder: its regular files' names, sorted bytewise.
std::vector<std::string> BareListing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_REG) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void ListThroughWindow(benchmark::State& state) {
  CancellingPlatform platform;
  Rename window(platform, QString::fromStdString(ListingFolders::Big().path()));
  window.show();
  auto* refresh = window.findChild<QPushButton*>("refrsh");
  auto* list = window.findChild<QListView*>("filList");
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    refresh->click();
    QApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (list->model()->rowCount() != 100'000) state.SkipWithError("the list is not populated");
  }
}

void ListBare(benchmark::State& state) {
  const std::string folder = ListingFolders::Big().path();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::string> names = BareListing(folder);
    benchmark::DoNotOptimize(names.data());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

enum class Command { Filter, Batch };

// The capture and naming pass of a command over a list with every other entry selected, as many
// separate selection ranges as there are selected entries.
void CaptureAndName(benchmark::State& state, const std::string& folder, Command command) {
  BrowsedFolder browsed;
  browsed.Open(QString::fromStdString(folder).toStdU16String());
  FileListModel model;
  model.setFiles(browsed.files());
  QListView view;
  view.setModel(&model);
  view.setSelectionMode(QAbstractItemView::MultiSelection);
  // Selecting row by row costs Qt quadratic time in the number of ranges; one selection of all
  // the ranges sets up the same state at once.
  QItemSelection selectionRanges;
  for (int row = 0; row < model.rowCount(); row += 2) {
    selectionRanges.append(QItemSelectionRange(model.index(row)));
  }
  view.selectionModel()->select(selectionRanges, QItemSelectionModel::Select);
  CancellingPlatform platform;
  const std::u16string dir = QString::fromStdString(folder).toStdU16String();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const FileListSelection selection(view);
    if (command == Command::Filter) {
      RunFilterCommand(FilterRequest{u" ", u"_", FilterMode::Convert, ApplyMode::Rename, selection, dir}, platform);
    } else {
      RunBatchCommand(BatchRequest{u"Trip", ApplyMode::Rename, selection, dir}, platform);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void FilterBig(benchmark::State& state) { CaptureAndName(state, ListingFolders::Big().path(), Command::Filter); }
void FilterSmall(benchmark::State& state) { CaptureAndName(state, ListingFolders::Small().path(), Command::Filter); }
void BatchBig(benchmark::State& state) { CaptureAndName(state, ListingFolders::Big().path(), Command::Batch); }
void BatchSmall(benchmark::State& state) { CaptureAndName(state, ListingFolders::Small().path(), Command::Batch); }

void FirstFrameOfWindow(benchmark::State& state) {
  CancellingPlatform platform;
  const QString folder = QString::fromStdString(ListingFolders::Tiny().path());
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      Rename window(platform, folder);
      window.show();
      benchmark::DoNotOptimize(window.grab());
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    QApplication::processEvents();
  }
}

void FirstFrameOfBareList(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      QWidget window;
      auto* layout = new QVBoxLayout(&window);
      layout->addWidget(new QListView(&window));
      // The same client area as the main window, so both paint as many pixels.
      window.setFixedSize(537, 374);
      window.show();
      benchmark::DoNotOptimize(window.grab());
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    QApplication::processEvents();
  }
}

}  // namespace

void RegisterWindowRows(std::vector<Row>& rows, int repetitions) {
  auto configure = [repetitions](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(repetitions)->ReportAggregatesOnly(true);
  };
  configure(benchmark::RegisterBenchmark("row1/ours", ListThroughWindow)->Iterations(3));
  configure(benchmark::RegisterBenchmark("row1/reference", ListBare)->Iterations(3));
  configure(benchmark::RegisterBenchmark("row2a/ours", FilterBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("row2a/reference", FilterSmall)->Iterations(10));
  configure(benchmark::RegisterBenchmark("row2b/ours", BatchBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("row2b/reference", BatchSmall)->Iterations(10));
  configure(benchmark::RegisterBenchmark("row5/ours", FirstFrameOfWindow)->Iterations(10));
  configure(benchmark::RegisterBenchmark("row5/reference", FirstFrameOfBareList)->Iterations(10));

  rows.push_back({"1", "re-read 100,000 files into filList vs readdir + sort", "row1/ours", "row1/reference", 1, 1,
                  2.0, "ms"});
  // Per listed entry: 50,000 of 100,000 selected against 5,000 of 10,000.
  rows.push_back({"2a", "filter capture + naming, per entry: 100k list vs 10k list", "row2a/ours",
                  "row2a/reference", 100'000 / 1e6, 10'000 / 1e6, 1.5, "ns"});
  rows.push_back({"2b", "batch capture + naming, per entry: 100k list vs 10k list", "row2b/ours",
                  "row2b/reference", 100'000 / 1e6, 10'000 / 1e6, 1.5, "ns"});
  rows.push_back({"5", "construct Rename + first frame vs QWidget with a QListView", "row5/ours", "row5/reference",
                  1, 1, 1.3, "ms"});
}

std::string BigFolderPath() { return ListingFolders::Big().path(); }

double MeasurePeakMemory(const std::string& self, const std::string& mode, const std::string& folder) {
  std::vector<std::string> arguments = {self, "--memory-child", mode, folder};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string output;
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(output.c_str()) / 1024.0;
}

int RunMemoryChild(const std::string& mode, const std::string& folder) {
  int argc = 1;
  char name[] = "quillmark_bench";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  CancellingPlatform platform;
  std::unique_ptr<QWidget> window;
  if (mode == "ours") {
    window = std::make_unique<Rename>(platform, QString::fromStdString(folder));
  } else {
    QStringList names;
    for (const std::string& name : BareListing(folder)) names.push_back(QString::fromStdString(name));
    auto* model = new QStringListModel(names, &app);
    auto* view = new QListView;
    view->setModel(model);
    window.reset(view);
  }
  window->show();
  QApplication::processEvents();
  benchmark::DoNotOptimize(window->grab());
  // VmHWM belongs to this program's own address space. getrusage's maximum would not do: Linux
  // carries it over an exec, so a child spawned by a large parent would report the parent's peak.
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 1;
  char line[256];
  long peakKiB = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &peakKiB) == 1) break;
  }
  std::fclose(status);
  std::printf("%ld\n", peakKiB);
  return peakKiB > 0 ? 0 : 1;
}

}  // namespace quillmark::bench
