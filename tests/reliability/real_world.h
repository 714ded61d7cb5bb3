#pragma once

// Real files for the reliability tests: the scenario runner that the collision and odd-name tables
// share, on a fresh temporary tree (the folder a command works in and a neighbour beside it), read
// back whole so that any change anywhere in the tree shows.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/filter_rename.h"
#include "engine/rename_table.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace quillmark {
inline void PrintTo(ApplyMode mode, std::ostream* os) { *os << (mode == ApplyMode::Rename ? "Rename" : "Copy"); }
}  // namespace quillmark

namespace quillmark::testing {

// The contents of the regular files of a state, each as often as it occurs.
std::multiset<std::string> FileContents(const TreeState& state);

// How many bytes of `before`'s files have no file with the same content in `after`: what a
// command lost. Counts each content as often as it occurs, so a file replaced by a copy of
// another file counts as lost.
std::size_t BytesLost(const TreeState& before, const TreeState& after);

// The effect of one file operation on a state: the entry `from` of the folder goes to (rename)
// or is copied to (copy) the entry `to`. Names are bytes.
struct Effect {
  std::string from;
  std::string to;
};
TreeState WithEffects(TreeState state, const std::vector<Effect>& effects, ApplyMode mode);

// A name in the folder as the file list shows it: the bytes decoded losslessly to 16-bit text.
std::u16string Text(const std::string& bytes);

// A file list as the window hands it to a command: the selected texts on top, in their order, and
// every other name of the folder below them, each with what the folder's listing, made when this
// is built, saw under it.
class ListedFiles final : public FileList {
 public:
  ListedFiles(const TempFolder& world, const std::vector<std::u16string>& selected);
  int count() const override { return static_cast<int>(entries_.size()); }
  bool isSelected(int index) const override { return entries_[static_cast<std::size_t>(index)].selected; }
  std::u16string text(int index) const override { return entries_[static_cast<std::size_t>(index)].text; }
  FileIdentity folderIdentity() const override { return folder_; }
  FileIdentity identity(int index) const override { return entries_[static_cast<std::size_t>(index)].identity; }

 private:
  struct Entry {
    std::u16string text;
    bool selected = false;
    FileIdentity identity;
  };
  std::vector<Entry> entries_;
  FileIdentity folder_;
};

// The three ways a scenario drives the engine.
struct GivenNames {  // CollectSelection, new names set by hand, then RenameFiles/CopyFiles
  std::vector<std::u16string> newNames;
};
struct Filter {
  std::u16string chrA;
  std::u16string chrB;
  FilterMode mode;
};
struct Batch {
  std::u16string commonName;
};
using Command = std::variant<GivenNames, Filter, Batch>;

// What stands in the tree before the command: a file, a folder or a symbolic link.
struct Item {
  enum Kind { File, Folder, Link, HardLink } kind;
  std::string path;   // relative to the tree
  std::string value;  // content, link target, or the existing file a hard link names
};

inline Item FileIn(const std::string& name) {
  return {Item::File, std::string(TempFolder::kFolder) + "/" + name, "content of " + name};
}

// One case: the tree, the texts the file list shows for the selected files (in list order; the
// rest of the folder stands unselected below them), the command, and which file operations take
// effect when the table is renamed and when it is copied.
struct Scenario {
  const char* name;
  std::vector<Item> items;
  std::vector<std::u16string> selected;
  Command command;
  std::vector<Effect> renamed;
  std::vector<Effect> copied;
};
inline void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

// Why the scenario cannot be staged on this system, or nullptr where it can: on Windows symbolic
// links need a privilege, names are UTF-16 (no byte string that is not UTF-8 names a file), and
// names that differ only in case are one name; Wine cannot show a case-only rename.
const char* WhyNotHere(const Scenario& scenario, ApplyMode mode);

// True when the program runs under Wine, which maps Windows calls onto a POSIX file system.
bool RunsUnderWine();

// Runs the scenario's command with the given apply mode on a fresh tree, answering OK, and checks
// that exactly the expected operations took effect, nothing else in the tree changed, nothing was
// lost, each selected file was tried once, and no message followed the confirmation. Adds the
// bytes lost to the tally.
void RunScenario(const Scenario& scenario, ApplyMode mode);

// The figures the reliability suite gathers while it runs; printed when the suite ends.
struct Tally {
  int collisionRenames = 0;
  int collisionCopies = 0;
  int faultsInjected = 0;
  int oddNameCases = 0;
  std::size_t bytesLost = 0;
};
Tally& TheTally();

}  // namespace quillmark::testing
