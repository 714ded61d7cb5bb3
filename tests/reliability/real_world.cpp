#include "tests/reliability/real_world.h"

#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"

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

RealWorld::RealWorld() {
  std::random_device random;
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / ("quillmark-reliability-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) root_ = candidate;
  }
  if (root_.empty()) throw std::runtime_error("cannot create a temporary folder");
  Folder(kFolder);
  Folder("outside");
  Write("outside/neighbour.txt", "content of the neighbour");
}

RealWorld::~RealWorld() {
  // A test that failed half-way may have left a folder without write permission.
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(root_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(root_, ignored);
}

void RealWorld::Write(const std::string& relative, const std::string& content) const {
  std::ofstream(Path(relative), std::ios::binary) << content;
}

void RealWorld::Folder(const std::string& relative) const { fs::create_directory(Path(relative)); }

void RealWorld::Link(const std::string& relative, const std::string& target) const {
  fs::create_symlink(fs::path(target), Path(relative));
}

void RealWorld::HardLink(const std::string& relative, const std::string& existing) const {
  fs::create_hard_link(Path(existing), Path(relative));
}

TreeState RealWorld::State() const {
  TreeState state;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    const std::string relative = entry.path().lexically_relative(root_).generic_string();
    if (entry.is_symlink()) {
      state[relative] = "-> " + fs::read_symlink(entry.path()).generic_string();
    } else if (entry.is_directory()) {
      state[relative] = "<folder>";
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      state[relative] = in ? content.str() : "<unreadable>";
    } else {
      state[relative] = "<other>";
    }
  }
  return state;
}

std::u16string RealWorld::FolderPath() const { return Path(kFolder).u16string(); }

TreeState WithEffects(TreeState state, const std::vector<Effect>& effects, ApplyMode mode) {
  const std::string prefix = std::string(RealWorld::kFolder) + "/";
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

// Decodes the way a desktop lists a name it cannot decode: each byte that does not belong to a
// well-formed UTF-8 sequence becomes U+FFFD.
std::u16string Text(const std::string& utf8) {
  std::u16string text;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                                                 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid) {
      text += u'\uFFFD';
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    i += length;
  }
  return text;
}

namespace {

void Create(const RealWorld& world, const Item& item) {
  switch (item.kind) {
    case Item::File: world.Write(item.path, item.value); break;
    case Item::Folder: world.Folder(item.path); break;
    case Item::Link: world.Link(item.path, item.value); break;
    case Item::HardLink: world.HardLink(item.path, item.value); break;
  }
}

// The selected texts on top, in their order, and every other name of the folder below them.
FileListEntries ListOf(const RealWorld& world, const std::vector<std::u16string>& selected) {
  std::vector<FileListEntry> entries;
  for (const std::u16string& text : selected) entries.push_back({text, true});
  std::set<std::u16string> others;
  for (const auto& entry : fs::directory_iterator(world.Path(RealWorld::kFolder))) {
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
  RealWorld world;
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
