#include "tests/reliability/real_world.h"

#include <iostream>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "platform/name_codec.h"

namespace quillmark::testing {

std::multiset<std::string> FileContents(const TreeState& state) {
  std::multiset<std::string> contents;
  for (const auto& [path, value] : state) {
    if (value.starts_with("-> ") || value == "<folder>") continue;
    contents.insert(value);
  }
  return contents;
}

std::size_t BytesLost(const TreeState& before, const TreeState& after) {
  std::multiset<std::string> left = FileContents(after);
  std::size_t lost = 0;
  for (const std::string& content : FileContents(before)) {
    const auto found = left.find(content);
    if (found == left.end()) {
      lost += content.size();
    } else {
      left.erase(found);
    }
  }
  return lost;
}

TreeState WithEffects(TreeState state, const std::vector<Effect>& effects, ApplyMode mode) {
  const std::string prefix = std::string(TempFolder::kFolder) + "/";
  for (const Effect& effect : effects) {
    const auto from = state.find(prefix + effect.from);
    if (from == state.end()) {
      ADD_FAILURE() << "the expectation names a missing file " << effect.from;
      continue;
    }
    state[prefix + effect.to] = from->second;
    if (mode == ApplyMode::Rename) state.erase(prefix + effect.from);
  }
  return state;
}

std::u16string Text(const std::string& bytes) { return NameFromBytes(bytes); }

namespace {

void Create(const TempFolder& world, const Item& item) {
  switch (item.kind) {
    case Item::File: world.Write(item.path, item.value); break;
    case Item::Folder: world.Folder(item.path); break;
    case Item::Link: world.Link(item.path, item.value); break;
    case Item::HardLink: world.HardLink(item.path, item.value); break;
  }
}

// The selected texts on top, in their order, and every other name of the folder below them.
FileListEntries ListOf(const TempFolder& world, const std::vector<std::u16string>& selected) {
  std::vector<FileListEntry> entries;
  for (const std::u16string& text : selected) entries.push_back({text, true});
  std::set<std::u16string> others;
  for (const auto& entry : fs::directory_iterator(world.Path(TempFolder::kFolder))) {
    others.insert(Text(entry.path().filename().string()));
  }
  for (const std::u16string& text : selected) others.erase(text);
  for (const std::u16string& text : others) entries.push_back({text, false});
  return FileListEntries(std::move(entries));
}

struct CommandRunner {
  const FileListEntries& list;
  std::u16string dir;
  ApplyMode mode;
  FakePlatform& platform;

  void operator()(const GivenNames& given) const {
    RenameTable table;
    CollectSelection(table, list, dir);
    for (std::size_t i = 0; i < given.newNames.size(); ++i) {
      table.entry(static_cast<int>(i) + 1).newName = given.newNames[i];
    }
    ApplyTable(table, mode, platform);
  }
  void operator()(const Filter& filter) const {
    RunFilterCommand(FilterRequest{filter.chrA, filter.chrB, filter.mode, mode, list, dir}, platform);
  }
  void operator()(const Batch& batch) const {
    RunBatchCommand(BatchRequest{batch.commonName, mode, list, dir}, platform);
  }
};

}  // namespace

void RunScenario(const Scenario& scenario, ApplyMode mode) {
  TempFolder world;
  for (const Item& item : scenario.items) Create(world, item);
  const FileListEntries list = ListOf(world, scenario.selected);
  FakePlatform platform;
  platform.useRealFiles = true;
  platform.answers = {MessageResult::Ok};
  const TreeState before = world.State();

  std::visit(CommandRunner{list, world.FolderPath(), mode, platform}, scenario.command);

  const TreeState after = world.State();
  EXPECT_EQ(after, WithEffects(before, mode == ApplyMode::Rename ? scenario.renamed : scenario.copied, mode));
  const std::size_t lost = BytesLost(before, after);
  EXPECT_EQ(lost, 0u);
  TheTally().bytesLost += lost;
  EXPECT_EQ(platform.fileCalls.size(), scenario.selected.size());
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().buttons, MessageButtons::OkCancel)
      << "a message followed the confirmation";
  EXPECT_EQ(platform.unexpectedMessages, 0);
}

Tally& TheTally() {
  static Tally tally;
  return tally;
}

namespace {

class TallyReport : public ::testing::Environment {
 public:
  void TearDown() override {
    const Tally& t = TheTally();
    std::cout << "Reliability tally: collision cases " << t.collisionRenames << " renamed, "
              << t.collisionCopies << " copied; faults injected " << t.faultsInjected
              << "; odd-name cases " << t.oddNameCases << "; bytes lost " << t.bytesLost << "\n";
  }
};

[[maybe_unused]] ::testing::Environment* const kTallyReport =
    ::testing::AddGlobalTestEnvironment(new TallyReport);

}  // namespace

}  // namespace quillmark::testing
