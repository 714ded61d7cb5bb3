/*
 * Stages a reliability scenario on a real temporary tree and checks what the command did to it.
 * RunScenario builds the scenario's items, lists the folder through ListedFiles so the command
 * sees the selected texts first and every other name below them, and drives the engine through
 * CommandRunner for whichever command the scenario holds. It then compares the whole tree read
 * back against the earlier state with the expected effects applied by WithEffects, and counts lost
 * content with BytesLost. WhyNotHere decides which scenarios cannot be staged on Windows or Wine.
 * Lost bytes also go into a process-wide tally, which a gtest environment prints when the suite
 * ends.
 */
#include "tests/reliability/real_world.h"

#include <iostream>
#include <map>
#include <optional>

#ifdef _WIN32
#include "platform/windows_api.h"
#endif

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "platform/folder_listing.h"
#include "platform/name_codec.h"

namespace quillmark::testing {

std::multiset<std::string> FileContents(const TreeState& state) {
  std::multiset<std::string> contents;
  for (const auto& [path, value] : state) {
    // Symbolic links ("-> target") and folders carry no file content, so only these two markers
    // are left out.
    if (value.starts_with("-> ") || value == "<folder>") continue;
    contents.insert(value);
  }
  return contents;
}

std::size_t BytesLost(const TreeState& before, const TreeState& after) {
  std::multiset<std::string> left = FileContents(after);
  std::size_t lost = 0;
  // Each content of before uses up one equal content of after. For example, before {"a","a","b"}
  // and after {"a","b","b"}: the second "a" finds no match, so 1 byte is lost.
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
  // Effects name entries relative to the folder, but TreeState keys are relative to the tree, so
  // "x" is looked up as "folder/x".
  const std::string prefix = std::string(TempFolder::kFolder) + "/";
  for (const Effect& effect : effects) {
    const auto from = state.find(prefix + effect.from);
    if (from == state.end()) {
      ADD_FAILURE() << "the expectation names a missing file " << effect.from;
      continue;
    }
    // An existing entry at `to` is overwritten, so renaming onto a taken name replaces its content
    // in the expectation. Effects apply in order, so each one sees the ones before it.
    state[prefix + effect.to] = from->second;
    // In Copy mode the source entry stays where it is.
    if (mode == ApplyMode::Rename) state.erase(prefix + effect.from);
  }
  return state;
}

std::u16string Text(const std::string& bytes) { return NameFromBytes(bytes); }

bool RunsUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

namespace {

#ifdef _WIN32
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    // Only ASCII letters are folded, so names differing in the case of other letters count as
    // distinct here.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool HoldsByteNotUtf8(const std::string& bytes) {
  for (const char16_t c : NameFromBytes(bytes)) {
    // Units in this range are what this check takes as bytes that NameFromBytes could not read as
    // UTF-8.
    if (c >= 0xDC80 && c <= 0xDCFF) return true;
  }
  return false;
}
#endif

}  // namespace

const char* WhyNotHere([[maybe_unused]] const Scenario& scenario, [[maybe_unused]] ApplyMode mode) {
#ifdef _WIN32
  std::set<std::string> folded;
  for (const Item& item : scenario.items) {
    if (item.kind == Item::Link) return "symbolic links need a privilege on Windows";
    if (HoldsByteNotUtf8(item.path)) return "Windows names are UTF-16: no name there is bytes that are not UTF-8";
    // A failed insert means an earlier item has the same path once ASCII case is folded.
    if (!folded.insert(AsciiLower(item.path)).second) {
      return "names that differ only in case are one name on Windows";
    }
  }
  // Only renames can hit the case-only problem; a copy writes a new entry.
  if (mode == ApplyMode::Rename && RunsUnderWine()) {
    for (const Effect& effect : scenario.renamed) {
      // Identical names are excluded. "a.txt" to "A.txt" qualifies, while "a.txt" to "a.txt" does
      // not.
      if (effect.from != effect.to && AsciiLower(effect.from) == AsciiLower(effect.to)) {
        return "Wine reports a case-only rename as done but keeps the old case";
      }
    }
  }
#endif
  // Off Windows, every scenario can be staged.
  return nullptr;
}

namespace {

// The bytes of a name as TempFolder takes them: on Windows the UTF-8 of its UTF-16 name.
std::string NameBytes(const fs::path& name) {
#ifdef _WIN32
  // u8string gives UTF-8 whatever the code page is, matching the bytes TempFolder's Text and
  // FromBytes expect.
  const std::u8string bytes = name.u8string();
  return std::string(bytes.begin(), bytes.end());
#else
  return name.string();
#endif
}

// Items are created in scenario order, so a hard link's existing file must come before the link.
void Create(const TempFolder& world, const Item& item) {
  switch (item.kind) {
    case Item::File:
      world.Write(item.path, item.value);
      break;
    case Item::Folder:
      world.Folder(item.path);
      break;
    case Item::Link:
      world.Link(item.path, item.value);
      break;
    case Item::HardLink:
      world.HardLink(item.path, item.value);
      break;
  }
}

// Visitor over the Command variant, holding references that must outlive the visit.
struct CommandRunner {
  const FileList& list;
  std::u16string dir;
  ApplyMode mode;
  FakePlatform& platform;

  void operator()(const GivenNames& given) const {
    RenameTable table;
    CollectSelection(table, list, dir);
    // newNames[i] goes to table entry i + 1, so the first new name fills entry 1.
    for (std::size_t i = 0; i < given.newNames.size(); ++i) {
      table.entry(static_cast<int>(i) + 1).newName = given.newNames[i];
    }
    ApplyTable(table, mode, platform, platform);
  }
  void operator()(const Filter& filter) const {
    RunFilterCommand(FilterRequest{filter.chrA, filter.chrB, filter.mode, mode, list, dir}, platform, platform);
  }
  void operator()(const Batch& batch) const {
    RunBatchCommand(BatchRequest{batch.commonName, mode, list, dir}, platform, platform);
  }
};

}  // namespace

void RunScenario(const Scenario& scenario, ApplyMode mode) {
  TempFolder world;
  for (const Item& item : scenario.items) Create(world, item);
  const ListedFiles list(world, scenario.selected);
  FakePlatform platform;
  // A single Ok answer is queued, for the confirmation.
  platform.useRealFiles = true;
  platform.answers = {MessageResult::Ok};
  // Read after the list is built, so the listing itself is not counted as a change.
  const TreeState before = world.State();

  std::visit(CommandRunner{list, world.FolderPath(), mode, platform}, scenario.command);

  const TreeState after = world.State();
  // The whole tree is compared, so any touch to the neighbour outside the folder fails too.
  EXPECT_EQ(after, WithEffects(before, mode == ApplyMode::Rename ? scenario.renamed : scenario.copied, mode));
  const std::size_t lost = BytesLost(before, after);
  EXPECT_EQ(lost, 0u);
  TheTally().bytesLost += lost;
  // One file call per selected file means each was tried exactly once.
  EXPECT_EQ(platform.fileCalls.size(), scenario.selected.size());
  // Asserting first keeps back() from running on an empty vector.
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().buttons, MessageButtons::OkCancel) << "a message followed the confirmation";
  EXPECT_EQ(platform.unexpectedMessages, 0);
}

// Identities come from one listing taken here. A name the listing did not show, or every name if
// ListFolder fails, gets a default FileIdentity.
ListedFiles::ListedFiles(const TempFolder& world, const std::vector<std::u16string>& selected) {
  std::map<std::u16string, FileIdentity> seen;
  if (const std::optional<FolderListing> listing = ListFolder(world.FolderPath())) {
    folder_ = listing->files.FolderIdentity();
    for (std::size_t row = 0; row < listing->files.size(); ++row) {
      seen[std::u16string(listing->files[row])] = listing->files.Identity(row);
    }
  }
  const auto identityOf = [&](const std::u16string& text) {
    const auto found = seen.find(text);
    return found == seen.end() ? FileIdentity{} : found->second;
  };
  for (const std::u16string& text : selected) entries_.push_back({text, true, identityOf(text)});
  std::set<std::u16string> others;
  // The other names come from std::filesystem, not the listing, and are decoded the same way as
  // the program's texts. The set sorts them and drops duplicates.
  for (const auto& entry : fs::directory_iterator(world.Path(TempFolder::kFolder))) {
    others.insert(Text(NameBytes(entry.path().filename())));
  }
  // Selected names are removed so each appears once, on top.
  for (const std::u16string& text : selected) others.erase(text);
  for (const std::u16string& text : others) entries_.push_back({text, false, identityOf(text)});
}

Tally& TheTally() {
  // Function-local static, created on first use and shared by every test in the process.
  static Tally tally;
  return tally;
}

namespace {

class TallyReport : public ::testing::Environment {
 public:
  // A global environment's TearDown runs after all tests have finished.
  void TearDown() override {
    const Tally& t = TheTally();
    std::cout << "Reliability tally: collision cases " << t.collisionRenames << " renamed, " << t.collisionCopies
              << " copied; faults injected " << t.faultsInjected << "; odd-name cases " << t.oddNameCases
              << "; bytes lost " << t.bytesLost << "\n";
  }
};

// Registered during static initialization; gtest owns the environment it is given.
[[maybe_unused]] ::testing::Environment* const kTallyReport = ::testing::AddGlobalTestEnvironment(new TallyReport);

}  // namespace

}  // namespace quillmark::testing
