// Rows measured in child processes, each from a clean heap and a fresh start: peak and returned
// memory with huge folders, and the start of the program, in wall time and in instructions counted
// by callgrind (which the machine's load does not change).
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QStringListModel>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_rows.h"
#include "bench/plain_window.h"
#include "ui/model/folder_chain.h"
#include "ui/model/window_layout.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/rename.h"
#include "ui/qt/window_builder.h"

extern char** environ;

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

class SilentPlatform : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view, MessageButtons, std::optional<std::u16string_view>) override {
    return MessageResult::Cancel;
  }
};

// ---------------------------------------------------------------------------------------------
// The children.

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// The lean way to show a folder: the names in one 16-bit text with a sorted index, in a list view.
class LeanModel : public QAbstractListModel {
 public:
  explicit LeanModel(NameList names) : names_(std::move(names)) {}
  int rowCount(const QModelIndex&) const override { return static_cast<int>(names_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const std::u16string_view name = names_[static_cast<std::size_t>(index.row())];
    return QString(reinterpret_cast<const QChar*>(name.data()), static_cast<qsizetype>(name.size()));
  }

 private:
  NameList names_;
};

// The lean way to show a list: one row a line, the same height each, and only the rows in sight
// painted, straight from the names; nothing is laid out, so its cost does not grow with the rows.
class PlainList : public QAbstractScrollArea {
 public:
  void SetNames(NameList names) {
    names_ = std::move(names);
    rowHeight_ = fontMetrics().height();
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(names_.size()) * rowHeight_ - viewport()->height()));
    verticalScrollBar()->setSingleStep(rowHeight_);
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
  }
  std::size_t Rows() const { return names_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const int first = (offset + event->rect().top()) / rowHeight_;
    const int last = std::min(static_cast<int>(names_.size()) - 1, (offset + event->rect().bottom()) / rowHeight_);
    for (int row = first; row <= last; ++row) {
      const std::u16string_view name = names_[static_cast<std::size_t>(row)];
      painter.drawText(QRect(0, row * rowHeight_ - offset, viewport()->width(), rowHeight_), Qt::AlignVCenter,
                       QString(reinterpret_cast<const QChar*>(name.data()), static_cast<qsizetype>(name.size())));
    }
  }

 private:
  NameList names_;
  int rowHeight_ = 1;
};

// The files a window on `folder` must show: its regular files whose names do not start with a dot.
std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_REG && entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

// Whether the window's file list (or the lone list of a reference) shows every file of `folder`:
// a window that lost its rows would be measured light and fast.
// A list also has to reach its last row: scrolled to its end, the last row lies in sight.
bool ShowsEveryFile(QWidget& window, const std::string& folder) {
  auto* list = qobject_cast<QListView*>(&window);
  if (list == nullptr) list = window.findChild<QListView*>("filList");
  std::size_t rows = list != nullptr && list->model() != nullptr ? list->model()->rowCount() : 0;
  if (list != nullptr && rows > 0) {
    list->scrollToBottom();
    const QRect last = list->visualRect(list->model()->index(static_cast<int>(rows) - 1, 0));
    if (!list->viewport()->rect().contains(last)) {
      std::fprintf(stderr, "the window's list does not reach its last row\n");
      return false;
    }
  }
  if (const auto* plain = dynamic_cast<const PlainList*>(&window)) rows = plain->Rows();
  if (rows == FilesIn(folder)) return true;
  std::fprintf(stderr, "the window shows %zu rows for the %zu files of %s\n", rows, FilesIn(folder), folder.c_str());
  return false;
}

int MemoryChild(const std::string& mode, const std::string& folder, const std::string& tiny) {
  SilentPlatform platform;
  std::unique_ptr<QWidget> window;
  if (mode == "reference") {
    auto* view = new QListView;
    view->setUniformItemSizes(true);
    view->setModel(new LeanModel(LeanListing(folder)));
    window.reset(view);
  } else {
    window = std::make_unique<Rename>(platform, QString::fromStdString(folder));
  }
  window->show();
  window->repaint();
  if (mode == "returned") {
    auto& controller = static_cast<Rename*>(window.get())->controller();
    controller.OpenFolder(FolderToOpen(QString::fromStdString(tiny)));
    while (controller.opening()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->repaint();
  }
  // VmHWM belongs to this program's own address space; getrusage's maximum would not do: Linux
  // carries it over an exec, so a child spawned by a large parent would report the parent's peak.
  const long kib = StatusKiB(mode == "ours" || mode == "reference" ? "VmHWM" : "VmRSS");
  if (!ShowsEveryFile(*window, mode == "returned" ? tiny : folder)) return 1;
  std::printf("%ld\n", kib);
  std::fflush(stdout);
  return kib > 0 ? 0 : 1;
}

// Builds, shows and paints the window once; prints the microseconds that took, then leaves at once.
int StartChild(const std::string& mode, const std::string& folder) {
  SilentPlatform platform;
  QStringList folders;
  QStringList files;
  if (mode == "reference") {
    for (const ChainStep& step : FolderChain(QString::fromStdString(folder).toStdU16String())) {
      folders.push_back(QString::fromStdU16String(step.label));
    }
    const NameList names = LeanListing(folder);
    for (std::size_t row = 0; row < names.size(); ++row)
      files.push_back(QString::fromStdU16String(std::u16string(names[row])));
  }
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_TOGGLE_COLLECT;
  const Clock::time_point start = Clock::now();
  std::unique_ptr<QWidget> window;
  if (mode == "reference") {
    window = std::make_unique<PlainWindow>(folders, files, QStringLiteral("/"));
  } else {
    window = std::make_unique<Rename>(platform, QString::fromStdString(folder));
  }
  window->show();
  window->repaint();
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  CALLGRIND_TOGGLE_COLLECT;
  if (!ShowsEveryFile(*window, folder)) std::_Exit(1);
  std::printf("%.0f\n", micros);
  std::fflush(stdout);
  std::_Exit(0);
}

// The stages of reading a folder with none of the program's code: getdents64 into one buffer, the
// regular files counted; with Sorted::Yes also their names kept as they come, bytes, and sorted
// bytewise. Each stage's instructions show what the program's own reading, decoding and natural
// sort cost beyond it.
enum class Sorted { No, Yes };
struct RawNames {
  std::size_t count = 0;
  std::string bytes;
  std::vector<std::string_view> sorted;
};

RawNames RawListing(const std::string& folder, Sorted sorted) {
  RawNames names;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  std::vector<char> buffer(256 * 1024);
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (;;) {
    const long n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    // Each record: inode (8 bytes), offset (8), its length (2), the kind (1), the name and a zero.
    for (long at = 0; at < n;) {
      const char* record = buffer.data() + at;
      std::uint16_t length = 0;
      std::memcpy(&length, record + 16, sizeof length);
      const char* name = record + 19;
      if (static_cast<unsigned char>(record[18]) == DT_REG && name[0] != '.') {
        ++names.count;
        if (sorted == Sorted::Yes) {
          const std::size_t size = std::strlen(name);
          spans.emplace_back(names.bytes.size(), size);
          names.bytes.append(name, size);
        }
      }
      at += length;
    }
  }
  close(fd);
  if (sorted == Sorted::Yes) {
    // Each name carries its first sixteen bytes as two numbers, highest byte first, so that most
    // comparisons are one or two; names that share those are compared on their bytes.
    struct Keyed {
      std::uint64_t head[2];
      std::string_view name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(spans.size());
    for (const auto& [at, size] : spans) {
      Keyed entry{{0, 0}, std::string_view(names.bytes.data() + at, size)};
      for (std::size_t i = 0; i < 16; ++i) {
        entry.head[i / 8] = entry.head[i / 8] << 8 | (i < size ? static_cast<unsigned char>(names.bytes[at + i]) : 0u);
      }
      keyed.push_back(entry);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& l, const Keyed& r) {
      if (l.head[0] != r.head[0]) return l.head[0] < r.head[0];
      if (l.head[1] != r.head[1]) return l.head[1] < r.head[1];
      return l.name < r.name;
    });
    names.sorted.reserve(keyed.size());
    for (const Keyed& entry : keyed) names.sorted.push_back(entry.name);
  }
  return names;
}

// Opens `folder` and paints it, counted by callgrind from the double-click (ours: in the directory
// list of a window on the folder above it) or from the listing (the reference: the lean listing,
// shown in a plain list already shown, which paints the rows in sight and lays out nothing) until
// the list is painted. Every thread is counted (the reading thread too): instrumentation, unlike
// collection, is not switched per thread. Both have painted text before the count begins (ours the
// directory list), so neither pays for loading the font.
int OpenChild(const std::string& mode, const std::string& folder) {
  SilentPlatform platform;
  const std::string parent = std::filesystem::path(folder).parent_path().string();
  const QString name = QString::fromStdString(std::filesystem::path(folder).filename().string());
  std::unique_ptr<QWidget> window;
  if (mode == "getdents" || mode == "getdents-sort") {
    const Sorted sorted = mode == "getdents" ? Sorted::No : Sorted::Yes;
    CALLGRIND_START_INSTRUMENTATION;
    const RawNames names = RawListing(folder, sorted);
    CALLGRIND_STOP_INSTRUMENTATION;
    const bool whole = names.count == FilesIn(folder) &&
                       (sorted == Sorted::No || (names.sorted.size() == names.count &&
                                                 std::is_sorted(names.sorted.begin(), names.sorted.end())));
    if (!whole) std::_Exit(1);
    std::printf("opened\n");
    std::fflush(stdout);
    std::_Exit(0);
  }
  if (mode == "reference") {
    auto* view = new PlainList;
    window.reset(view);
    view->SetNames(NameList{name.toStdU16String()});
    window->show();
    window->repaint();
    QApplication::processEvents();
    CALLGRIND_START_INSTRUMENTATION;
    view->SetNames(LeanListing(folder));
    window->repaint();
    CALLGRIND_STOP_INSTRUMENTATION;
  } else {
    // Under callgrind a reading runs some fifty times slower than on its own, past the moment the
    // window waits for it: the window then takes input while a ticker follows the reading. Its
    // reading note would show at a time of the clock, so how often it is painted would follow the
    // machine's load; the note waits longer here than any count takes, as the reading never
    // lasts that long without callgrind.
    ListingPatience patience = kListingPatience;
    patience.showWindow = patience.note = std::chrono::hours(1);
    auto* rename = new Rename(platform, QString::fromStdString(parent), ListFolder, patience);
    window.reset(rename);
    window->show();
    QApplication::processEvents();
    auto* dirList = window->findChild<DirList*>("dirList");
    QModelIndex row;
    for (int r = 0; r < dirList->model()->rowCount() && !row.isValid(); ++r) {
      if (dirList->model()->index(r, 0).data().toString() == name) row = dirList->model()->index(r, 0);
    }
    // The first click of a real double-click makes its row the current one, and the window opens
    // the current row.
    dirList->setCurrentIndex(row);
    CALLGRIND_START_INSTRUMENTATION;
    emit dirList->doubleClicked(row);
    while (rename->controller().opening()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->repaint();
    CALLGRIND_STOP_INSTRUMENTATION;
  }
  if (!ShowsEveryFile(*window, folder)) std::_Exit(1);
  std::printf("opened\n");
  std::fflush(stdout);
  std::_Exit(0);
}

// ---------------------------------------------------------------------------------------------
// The parent's side.

}  // namespace

std::string Spawn(const std::vector<std::string>& command, double* secondsToFirstLine) {
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
  pid_t child = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  close(devNull);
  std::string output;
  char buffer[256];
  ssize_t n = 0;
  bool timed = false;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<std::size_t>(n));
    if (!timed && output.find('\n') != std::string::npos && secondsToFirstLine != nullptr) {
      *secondsToFirstLine = std::chrono::duration<double>(Clock::now() - start).count();
      timed = true;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return output;
}

namespace {

// The instructions one start of the window takes under callgrind.
double CountedInstructions(const std::string& self, const std::string& mode, const std::string& folder,
                           const std::string& what = "start") {
  const std::string out = "/tmp/quillmark-bench-callgrind." + mode + "." + std::to_string(getpid());
  const std::string collect = what == "open" ? "--collect-atstart=yes" : "--collect-atstart=no";
  const std::string printed = Spawn({"valgrind", "--tool=callgrind", "--instr-atstart=no", collect,
                                     "--callgrind-out-file=" + out, self, "--child", what, mode, folder});
  std::ifstream file(out);
  std::string line;
  double total = -1;
  while (std::getline(file, line)) {
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
      total = std::atof(line.c_str() + line.find(':') + 1);
  }
  std::remove(out.c_str());
  return printed.empty() ? -1 : total;
}

// Keeps this process, and the processes and threads it starts from now on, on the lowest
// processor it may use, until it is let go of. A virtual machine's processors need not be alike
// (here one ran a start a quarter slower than the other), and the scheduler places each child
// anew: both sides of a start row run where the other does, from the spawn on. (Our window then
// reads its first folder on the same processor that builds it, with no second one to spare.)
class OneProcessor {
 public:
  OneProcessor() {
    CPU_ZERO(&before_);
    if (sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &before_)) continue;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
      return;
    }
  }
  ~OneProcessor() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

}  // namespace

int RunChild(int argc, char** argv) {
  const std::string what = argv[2];
  QApplication app(argc, argv);
  if (what == "memory" && argc >= 6) return MemoryChild(argv[3], argv[4], argv[5]);
  if (what == "start" && argc >= 5) return StartChild(argv[3], argv[4]);
  if (what == "open" && argc >= 5) return OpenChild(argv[3], argv[4]);
  if (what == "given-up" && argc >= 4) return GivenUpChild(argv[3]);
  return 2;
}

void MeasureChildRows(const std::string& self, std::vector<Row>& rows, MedianReporter& reporter, int repetitions,
                      bool memory, bool start, bool instructions) {
  if (instructions) {
    // One count each: the machine's load does not change it.
    for (const auto& [size, folder] : {std::pair{"100k", BigFolderPath()}, std::pair{"1m", HugeFolderPath()}}) {
      for (const char* mode : {"ours", "reference", "getdents", "getdents-sort"}) {
        const std::string name = std::string("open-instructions") + size + "/" + mode;
        const double counted = CountedInstructions(self, mode, folder, "open");
        if (counted < 0) reporter.MarkWrong(name);
        reporter.Record(name, SpreadOf({counted / 1e6}));
      }
    }
  }
  rows.push_back(
      {"open a folder of 100,000 files, instructions (callgrind) vs readdir + natural sort, painted in a "
       "plain list that draws only the rows in sight",
       "open-instructions100k/ours", "open-instructions100k/reference", 1, 1, 1.1, "M"});
  rows.push_back(
      {"open a folder of 1,000,000 files, instructions (callgrind) vs readdir + natural sort, painted in a "
       "plain list that draws only the rows in sight",
       "open-instructions1m/ours", "open-instructions1m/reference", 1, 1, 1.1, "M"});
  // The stages, for context: what reading, decoding, sorting and painting cost beyond the system's
  // own listing, measured with nothing of the program's code.
  for (const char* size : {"100k", "1m"}) {
    const std::string count = std::string(size) == "100k" ? "100,000" : "1,000,000";
    rows.push_back({"  context: open " + count + " files, instructions, vs getdents64 alone",
                    std::string("open-instructions") + size + "/ours",
                    std::string("open-instructions") + size + "/getdents", 1, 1, 0, "M"});
    rows.push_back({"  context: open " + count + " files, instructions, vs getdents64 + the names sorted bytewise",
                    std::string("open-instructions") + size + "/ours",
                    std::string("open-instructions") + size + "/getdents-sort", 1, 1, 0, "M"});
  }

  if (memory) {
    std::vector<double> samples[4];
    const char* modes[4] = {"ours", "reference", "returned", "tiny"};
    for (int run = 0; run < repetitions; ++run) {
      for (int mode = 0; mode < 4; ++mode) {
        const std::string folder = mode == 3 ? TinyFolderPath() : HugeFolderPath();
        const std::string printed =
            Spawn({self, "--child", "memory", mode == 3 ? "returned" : modes[mode], folder, TinyFolderPath()});
        samples[mode].push_back(printed.empty() ? -1 : std::atof(printed.c_str()) / 1024.0);
        if (printed.empty()) reporter.MarkWrong(std::string("memory/") + modes[mode]);
      }
    }
    for (int mode = 0; mode < 4; ++mode) reporter.Record(std::string("memory/") + modes[mode], SpreadOf(samples[mode]));
  }
  rows.push_back({"peak memory, 1,000,000 files listed vs one-text names + sorted index in a QListView", "memory/ours",
                  "memory/reference", 1, 1, 1.3, "MiB"});
  rows.push_back({"resident after moving from 1,000,000 files to 10 vs a window that only saw the 10",
                  "memory/returned", "memory/tiny", 1, 1, 1.3, "MiB"});

  if (start) {
    const OneProcessor oneProcessor;
    std::vector<double> wall[2];
    std::vector<double> process[2];
    const char* modes[2] = {"ours", "reference"};
    for (int run = 0; run < 11; ++run) {
      for (int mode = 0; mode < 2; ++mode) {
        double seconds = -1;
        const std::string printed = Spawn({self, "--child", "start", modes[mode], TinyFolderPath()}, &seconds);
        wall[mode].push_back(printed.empty() ? -1 : std::atof(printed.c_str()) / 1e3);
        if (printed.empty()) {
          reporter.MarkWrong(std::string("start-wall/") + modes[mode]);
          reporter.MarkWrong(std::string("start-process/") + modes[mode]);
        }
        process[mode].push_back(printed.empty() ? -1 : seconds * 1e3);
      }
    }
    for (int mode = 0; mode < 2; ++mode) {
      reporter.Record(std::string("start-wall/") + modes[mode], SpreadOf(wall[mode]));
      reporter.Record(std::string("start-process/") + modes[mode], SpreadOf(process[mode]));
      const double instructions = CountedInstructions(self, modes[mode], TinyFolderPath());
      reporter.Record(std::string("start-instructions/") + modes[mode], SpreadOf({instructions / 1e6}));
    }
  }
  rows.push_back({"start: build Rename + first frame, instructions (callgrind) vs same 17 plain controls",
                  "start-instructions/ours", "start-instructions/reference", 1, 1, 1.1, "M"});
  rows.push_back({"start: build Rename + first frame, wall time vs same 17 plain controls", "start-wall/ours",
                  "start-wall/reference", 1, 1, 1.1});
  rows.push_back({"start: whole process, spawn to first painted frame vs same 17 plain controls", "start-process/ours",
                  "start-process/reference", 1, 1, 1.1});
}

}  // namespace quillmark::bench
