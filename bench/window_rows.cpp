// Rows that need the window: opening and re-reading huge folders, the commands on huge lists with
// their closing re-read, and the way from a click to the confirmation and from the answer to the
// list repainted.
#include <dirent.h>

#include <QApplication>
#include <QItemSelection>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/bench_files.h"
#include "bench/bench_rows.h"
#include "bench/plain_window.h"
#include "platform/name_codec.h"
#include "ui/model/natural_order.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/rename.h"

namespace quillmark::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Cancels every confirmation, so a command stops before any file is touched. Each message is shown
// as a real message box and painted; kept are the moment the first message of a click appeared
// (the confirmation) and the moment the last one was answered (the notice that follows a cancel).
class CancellingPlatform : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view text, MessageButtons, std::optional<std::u16string_view>) override {
    QMessageBox box;
    box.setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    box.addButton(QMessageBox::Ok);
    box.addButton(QMessageBox::Cancel);
    box.show();
    box.repaint();
    if (first) shown = Clock::now();
    first = false;
    answered = Clock::now();
    return MessageResult::Cancel;
  }

  // Before each click.
  void Arm() { first = true; }

  bool first = true;
  Clock::time_point shown;
  Clock::time_point answered;
};

// The parent folder, with the two big folders side by side in it, each made on first use.
struct Folders {
  TempFolder parent;
  TempFolder tiny;
  Folders() { CreateFiles(tiny.path(), ShuffledNames(10, "photo", ".jpg")); }
  static Folders& Get() {
    static Folders folders;
    return folders;
  }
  std::string Made(const std::string& name, std::size_t count) {
    const std::string path = parent / name;
    if (std::filesystem::create_directory(path)) CreateFiles(path, ShuffledNames(count, "photo", ".jpg"));
    return path;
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

QModelIndex RowNamed(const QListView& list, const QString& name) {
  const QAbstractItemModel& model = *list.model();
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data().toString() == name) return model.index(row, 0);
  }
  return {};
}

// A double-click on the folder in the directory list, until both lists are painted.
void OpenThroughWindow(benchmark::State& state, const char* name, int count) {
  CancellingPlatform platform;
  Rename window(platform, QString::fromStdString(ParentFolderPath()));
  window.show();
  QApplication::processEvents();
  auto* dirList = window.findChild<DirList*>("dirList");
  auto* filList = window.findChild<QListView*>("filList");
  for (auto _ : state) {
    const QModelIndex folder = RowNamed(*dirList, QString::fromLatin1(name));
    const Clock::time_point start = Clock::now();
    dirList->setCurrentIndex(folder);
    emit dirList->doubleClicked(folder);
    // A reading longer than a moment goes on while the window takes input; it is shown when it ends.
    while (window.controller().opening()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    state.SetIterationTime(SecondsSince(start));
    if (filList->model()->rowCount() != count) state.SkipWithError("the folder did not open");
    window.controller().OpenFolder(FolderToOpen(QString::fromStdString(ParentFolderPath())));
    while (window.controller().opening()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
  }
}

void OpenBig(benchmark::State& state) {
  BigFolderPath();
  OpenThroughWindow(state, "big", 100'000);
}
void OpenHuge(benchmark::State& state) {
  HugeFolderPath();
  OpenThroughWindow(state, "huge", 1'000'000);
}

void LeanListingOf(benchmark::State& state, const std::string& folder) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    NameList names = LeanListing(folder);
    benchmark::DoNotOptimize(names.size());
    state.SetIterationTime(SecondsSince(start));
  }
}

void LeanBig(benchmark::State& state) { LeanListingOf(state, BigFolderPath()); }
void LeanHuge(benchmark::State& state) { LeanListingOf(state, HugeFolderPath()); }

void RereadThroughWindow(benchmark::State& state) {
  CancellingPlatform platform;
  Rename window(platform, QString::fromStdString(BigFolderPath()));
  window.show();
  auto* refresh = window.findChild<QPushButton*>("refrsh");
  auto* list = window.findChild<QListView*>("filList");
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    refresh->click();
    window.repaint();
    state.SetIterationTime(SecondsSince(start));
    if (list->model()->rowCount() != 100'000) state.SkipWithError("the list is not populated");
  }
}

void ListBare(benchmark::State& state) {
  const std::string folder = BigFolderPath();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::vector<std::string> names = BareListing(folder);
    benchmark::DoNotOptimize(names.data());
    state.SetIterationTime(SecondsSince(start));
  }
}

enum class Command { Filter, Batch };

// Every other file of the list selected, as if clicked one by one: no two selected rows touch.
void SelectEveryOther(FileListView& list) {
  RowSet rows(static_cast<std::size_t>(list.model()->rowCount()));
  for (std::size_t row = 0; row < rows.size(); row += 2) rows.Mark(row, row, true);
  list.setSelectedRows(rows);
}

// A command clicked in the window with every other file selected: the capture, the naming, the
// confirmation (cancelled) and the closing re-read, until the list is repainted.
void CommandThroughWindow(benchmark::State& state, const std::string& folder, Command command) {
  CancellingPlatform platform;
  Rename window(platform, QString::fromStdString(folder));
  window.show();
  window.findChild<QRadioButton*>("convopt")->click();
  window.findChild<QLineEdit*>("chrA")->setText(QStringLiteral("spc"));
  window.findChild<QLineEdit*>("chrB")->setText(QStringLiteral("_"));
  window.findChild<QLineEdit*>("batxt")->setText(QStringLiteral("Trip"));
  auto* list = window.findChild<FileListView*>("filList");
  auto* button = window.findChild<QPushButton*>(command == Command::Filter ? "cmdFilter" : "cmdBatchRename");
  for (auto _ : state) {
    SelectEveryOther(*list);
    const Clock::time_point start = Clock::now();
    button->click();
    window.repaint();
    state.SetIterationTime(SecondsSince(start));
    if (list->selectedRows().Count() != 0) state.SkipWithError("the list was not re-read");
  }
}

void FilterBig(benchmark::State& state) { CommandThroughWindow(state, BigFolderPath(), Command::Filter); }
void FilterHuge(benchmark::State& state) { CommandThroughWindow(state, HugeFolderPath(), Command::Filter); }
void BatchBig(benchmark::State& state) { CommandThroughWindow(state, BigFolderPath(), Command::Batch); }
void BatchHuge(benchmark::State& state) { CommandThroughWindow(state, HugeFolderPath(), Command::Batch); }

// `count` files of the list selected, spread evenly over it, as if clicked one by one.
void SelectSpread(FileListView& list, std::size_t count) {
  RowSet rows(static_cast<std::size_t>(list.model()->rowCount()));
  const std::size_t step = std::max<std::size_t>(rows.size() / count, 1);
  for (std::size_t row = 0, marked = 0; row < rows.size() && marked < count; row += step, ++marked)
    rows.Mark(row, row, true);
  list.setSelectedRows(rows);
}

void SelectSpread(QListView& list, std::size_t count) {
  QItemSelection ranges;
  const int rows = list.model()->rowCount();
  const int step = std::max(rows / static_cast<int>(count), 1);
  for (int row = 0, marked = 0; row < rows && marked < static_cast<int>(count); row += step, ++marked)
    ranges.append(QItemSelectionRange(list.model()->index(row, 0)));
  list.selectionModel()->select(ranges, QItemSelectionModel::Select);
}

enum class Leg { ClickToConfirmation, AnswerToRepaint };

// "Filter and  Rename" on the list of 100,000 files with `selected` of them selected, timed from
// the click to the confirmation painted, or from the answer to the re-read list painted.
void FilterLeg(benchmark::State& state, Leg leg, std::size_t selected) {
  CancellingPlatform platform;
  Rename window(platform, QString::fromStdString(BigFolderPath()));
  window.show();
  window.findChild<QRadioButton*>("convopt")->click();
  window.findChild<QLineEdit*>("chrA")->setText(QStringLiteral("spc"));
  window.findChild<QLineEdit*>("chrB")->setText(QStringLiteral("_"));
  auto* list = window.findChild<FileListView*>("filList");
  auto* button = window.findChild<QPushButton*>("cmdFilter");
  for (auto _ : state) {
    SelectSpread(*list, selected);
    if (list->selectedRows().Count() != selected) state.SkipWithError("the selection was not made");
    platform.Arm();
    const Clock::time_point start = Clock::now();
    button->click();
    window.repaint();
    const Clock::time_point end = Clock::now();
    state.SetIterationTime(leg == Leg::ClickToConfirmation
                               ? std::chrono::duration<double>(platform.shown - start).count()
                               : std::chrono::duration<double>(end - platform.answered).count());
    if (platform.first) state.SkipWithError("no confirmation was shown");
    if (list->model()->rowCount() != 100'000 || list->selectedRows().Count() != 0)
      state.SkipWithError("the list was not re-read");
  }
}

void Confirm999(benchmark::State& state) { FilterLeg(state, Leg::ClickToConfirmation, 999); }
void Confirm5000(benchmark::State& state) { FilterLeg(state, Leg::ClickToConfirmation, 5'000); }
void Answer999(benchmark::State& state) { FilterLeg(state, Leg::AnswerToRepaint, 999); }
void Answer5000(benchmark::State& state) { FilterLeg(state, Leg::AnswerToRepaint, 5'000); }

// The floor of a confirmation: the same button in a window of the same plain controls, whose click
// counts the selected rows of a plain list of as many rows and shows the same message box, painted.
// Between clicks it does what the window does there (half the list selected, the folder read
// again), so both sides start each click with the processor's caches alike.
void BareConfirmation(benchmark::State& state, std::size_t selectedCount) {
  CancellingPlatform platform;
  QStringList files;
  const NameList names = LeanListing(BigFolderPath());
  for (std::size_t row = 0; row < names.size(); ++row)
    files.push_back(QString::fromStdU16String(std::u16string(names[row])));
  PlainWindow window({QStringLiteral("/")}, files, QStringLiteral("/"));
  auto& button = *window.findChild<QPushButton*>("cmdFilter");
  auto& list = *window.findChild<QListView*>("filList");
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  std::vector<bool> selected(names.size());
  const std::size_t step = std::max<std::size_t>(selected.size() / selectedCount, 1);
  for (std::size_t row = 0, marked = 0; row < selected.size() && marked < selectedCount; row += step, ++marked)
    selected[row] = true;
  QObject::connect(&button, &QPushButton::clicked, [&platform, &selected] {
    const auto count = std::count(selected.begin(), selected.end(), true);
    platform.ShowMessage(u"You are about to rename " + std::u16string(1, u'0' + count % 10) + u" file(s).",
                         MessageButtons::OkCancel, u"Confirm Copy files");
  });
  window.show();
  for (auto _ : state) {
    SelectSpread(list, selectedCount);
    platform.Arm();
    const Clock::time_point start = Clock::now();
    button.click();
    state.SetIterationTime(std::chrono::duration<double>(platform.shown - start).count());
    list.clearSelection();
    benchmark::DoNotOptimize(LeanListing(BigFolderPath()).size());
  }
}

void BareConfirmation999(benchmark::State& state) { BareConfirmation(state, 999); }
void BareConfirmation5000(benchmark::State& state) { BareConfirmation(state, 5'000); }

}  // namespace

std::string ParentFolderPath() { return Folders::Get().parent.path(); }
std::string BigFolderPath() { return Folders::Get().Made("big", 100'000); }
std::string HugeFolderPath() { return Folders::Get().Made("huge", 1'000'000); }
std::string TinyFolderPath() { return Folders::Get().tiny.path(); }

NameList LeanListing(const std::string& folder) {
  NameList names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG || entry->d_name[0] == '.') continue;
    AppendNameFromBytes(entry->d_name, names.OpenName());
    names.EndName();
  }
  closedir(dir);
  NaturalSortBuffers buffers;
  SortNaturally(names, buffers);
  return names;
}

void RegisterWindowRows(std::vector<Row>& rows, int repetitions) {
  // The rows of a hundred thousand files are short and swing most with the machine's load: more
  // samples for them.
  auto configure = [](benchmark::internal::Benchmark* b, int samples = 11) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(samples)->ReportAggregatesOnly(true);
    AddMinMax(b);
  };
  configure(benchmark::RegisterBenchmark("open100k/ours", OpenBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("open100k/reference", LeanBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("open1m/ours", OpenHuge)->Iterations(1), repetitions);
  configure(benchmark::RegisterBenchmark("open1m/reference", LeanHuge)->Iterations(1), repetitions);
  configure(benchmark::RegisterBenchmark("reread100k/ours", RereadThroughWindow)->Iterations(3));
  configure(benchmark::RegisterBenchmark("reread100k/reference", ListBare)->Iterations(3));
  configure(benchmark::RegisterBenchmark("filter-entry/ours", FilterHuge)->Iterations(1), repetitions);
  configure(benchmark::RegisterBenchmark("filter-entry/reference", FilterBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("batch-entry/ours", BatchHuge)->Iterations(1), repetitions);
  configure(benchmark::RegisterBenchmark("batch-entry/reference", BatchBig)->Iterations(3));
  configure(benchmark::RegisterBenchmark("confirm999/ours", Confirm999)->Iterations(3));
  configure(benchmark::RegisterBenchmark("confirm999/reference", BareConfirmation999)->Iterations(3));
  configure(benchmark::RegisterBenchmark("confirm5000/ours", Confirm5000)->Iterations(3));
  configure(benchmark::RegisterBenchmark("confirm5000/reference", BareConfirmation5000)->Iterations(3));
  configure(benchmark::RegisterBenchmark("answer999/ours", Answer999)->Iterations(3));
  configure(benchmark::RegisterBenchmark("answer5000/ours", Answer5000)->Iterations(3));
  configure(benchmark::RegisterBenchmark("answer/reference", LeanBig)->Iterations(3));

  rows.push_back({"open a folder of 100,000 files, double-click to painted vs readdir + natural sort", "open100k/ours",
                  "open100k/reference", 1, 1, 1.3, "ms",
                  "beyond the reference: the hand-over to the reading thread and back (each wake-up waits for a "
                  "free core on a loaded machine), both list models reset, the window repainted"});
  rows.push_back({"open a folder of 1,000,000 files, double-click to painted vs readdir + natural sort", "open1m/ours",
                  "open1m/reference", 1, 1, 1.3});
  rows.push_back({"re-read 100,000 files (Refresh) to painted vs readdir + bytewise sort", "reread100k/ours",
                  "reread100k/reference", 1, 1, 2.0});
  // Per listed entry, with the closing re-read: 500,000 of 1,000,000 selected against 50,000 of 100,000.
  rows.push_back({"filter command to list repainted, per entry: 1,000,000 vs 100,000 files", "filter-entry/ours",
                  "filter-entry/reference", 1'000'000 / 1e6, 100'000 / 1e6, 1.5, "ns",
                  "the closing re-read is most of it: sorting costs log(n) per name (1.2 times more at 1,000,000), "
                  "and a million names (32 MiB of text) no longer fit the processor's caches"});
  rows.push_back({"batch command to list repainted, per entry: 1,000,000 vs 100,000 files", "batch-entry/ours",
                  "batch-entry/reference", 1'000'000 / 1e6, 100'000 / 1e6, 1.5, "ns",
                  "the closing re-read is most of it: sorting costs log(n) per name (1.2 times more at 1,000,000), "
                  "and a million names (32 MiB of text) no longer fit the processor's caches"});
  for (const char* selected : {"999", "5000"}) {
    const std::string shown = std::string(selected) == "999" ? "999" : "5,000";
    rows.push_back(
        {"click Filter and  Rename to confirmation painted, " + shown + " of 100,000 selected, vs plain window",
         std::string("confirm") + selected + "/ours", std::string("confirm") + selected + "/reference", 1, 1, 1.3, "ms",
         "beyond the box itself: the selected names read from the list's text, which lies scattered "
         "in memory, and their new names built; a sample is about a millisecond, so the machine's "
         "hiccups weigh heavily"});
    rows.push_back({"answer to 100,000-file list repainted, " + shown + " selected, vs readdir + natural sort",
                    std::string("answer") + selected + "/ours", "answer/reference", 1, 1, 1.3, "ms",
                    "beyond the reference: the hand-over to the reading thread and back (each wake-up waits for a "
                    "free core on a loaded machine), the list model reset, the window repainted"});
  }
}

}  // namespace quillmark::bench
