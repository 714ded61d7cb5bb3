/*
 * POSIX tests for ListFolder. A parameterized suite builds one entry in a fresh TempFolder and
 * checks that it lands in files, in folders or in neither. The cases expect dot-leading names to
 * be left out, symlinks to be sorted by their target, and dangling links and FIFOs to be dropped.
 * An unreadable subfolder is still listed, and names that are not UTF-8 appear in escaped form.
 * Further tests cover a mixed folder, an empty folder, and paths whose listing must fail. Checks
 * that depend on permissions run only when PermissionBitsApply reports no failure.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/permission_bits.h"
#include "tests/support/temp_folder.h"

namespace quillmark {
namespace {

using testing::TempFolder;

// The temporary stream is closed at the end of the full expression, so the file exists with its
// one byte before the caller moves on.
void MakeFile(const std::string& path) { std::ofstream(path) << "x"; }

// Takes the vector by value and sorts the copy, so the tests do not depend on the order in which
// ListFolder returns names.
std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Each entry is made in a fresh folder and must land in exactly one list, or in none.
enum class Lands { File, Folder, Nowhere };

// make is a captureless lambda, converted to a plain function pointer, that creates the entry;
// shownAs is the single name expected in the list picked by lands.
struct EntryCase {
  const char* rule;
  void (*make)(const TempFolder&);
  std::u16string shownAs;
  Lands lands;
};

const EntryCase kEntries[] = {
    {"PlainFile", [](const TempFolder& f) { MakeFile(f.Native("notes.txt")); }, u"notes.txt", Lands::File},
    {"SubFolder", [](const TempFolder& f) { mkdir((f.Native("Photos")).c_str(), 0700); }, u"Photos", Lands::Folder},
    {"HiddenFile", [](const TempFolder& f) { MakeFile(f.Native(".profile")); }, u".profile", Lands::Nowhere},
    {"HiddenFolder", [](const TempFolder& f) { mkdir((f.Native(".cache")).c_str(), 0700); }, u".cache", Lands::Nowhere},
    {"LinkToFile",
     [](const TempFolder& f) {
       // The target is dot-named and hidden, so link.txt is the only name that can be listed, and
       // it still counts as a file through its target.
       MakeFile(f.Native(".target"));
       symlink((f.Native(".target")).c_str(), (f.Native("link.txt")).c_str());
     },
     u"link.txt", Lands::File},
    {"LinkToFolder",
     [](const TempFolder& f) {
       // Same layout as the file link: the hidden real folder stays out, and shortcut lands in
       // folders.
       mkdir((f.Native(".real")).c_str(), 0700);
       symlink((f.Native(".real")).c_str(), (f.Native("shortcut")).c_str());
     },
     u"shortcut", Lands::Folder},
    {"DanglingLink", [](const TempFolder& f) { symlink((f.Native("gone")).c_str(), (f.Native("dangling")).c_str()); },
     u"dangling", Lands::Nowhere},
    {"Fifo", [](const TempFolder& f) { mkfifo((f.Native("pipe")).c_str(), 0600); }, u"pipe", Lands::Nowhere},
    {"UnreadableFolderStillShows", [](const TempFolder& f) { mkdir((f.Native("locked")).c_str(), 0); }, u"locked",
     Lands::Folder},
    // A name that is not UTF-8 shows as its escaped text, which leads back to its bytes.
    {"LatinOneNameEscaped", [](const TempFolder& f) { MakeFile(f.Native("caf\xE9.txt")); }, u"caf\xDCE9.txt",
     Lands::File},
    {"NameWithBlanksAndNewline", [](const TempFolder& f) { MakeFile(f.Native(" a\nb ")); }, u" a\nb ", Lands::File},
};

class ListFolderEntry : public ::testing::TestWithParam<EntryCase> {};

// Whole vectors are compared, so an entry that shows twice, in the wrong list, or in both lists
// fails.
TEST_P(ListFolderEntry, LandsInItsList) {
  const EntryCase& c = GetParam();
  TempFolder folder;
  c.make(folder);
  const std::optional<FolderListing> listing = ListFolder(folder.FolderPath());
  ASSERT_TRUE(listing.has_value());
  const std::vector<std::u16string> none;
  const std::vector<std::u16string> one{c.shownAs};
  EXPECT_EQ(listing->files.ToVector(), c.lands == Lands::File ? one : none);
  EXPECT_EQ(listing->folders.ToVector(), c.lands == Lands::Folder ? one : none);
}

// The rule strings double as test names, which gtest allows only with letters, digits and
// underscores, so the rules are written in CamelCase.
INSTANTIATE_TEST_SUITE_P(Entries, ListFolderEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(ListFolder, OneReadingFindsEveryFileAndFolder) {
  TempFolder folder;
  // The second literal is split because a follows the hex escapes and is a hex digit, which would
  // otherwise run on into the escape.
  for (const char* name : {"b.txt", "a.txt",
                           "\xEF\xBB\xBF"
                           "a.txt",
                           "c"})
    MakeFile(folder.Native(name));
  for (const char* name : {"Music", "docs"}) mkdir(folder.Native(name).c_str(), 0700);
  MakeFile(folder.Native("docs/inside.txt"));  // not listed: only the folder's own entries count

  const std::optional<FolderListing> listing = ListFolder(folder.FolderPath());
  ASSERT_TRUE(listing.has_value());
  // The name with a leading byte order mark stays a name of its own, beside the plain one.
  EXPECT_EQ(Sorted(listing->files.ToVector()), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"c", u"\uFEFFa.txt"}));
  EXPECT_EQ(Sorted(listing->folders.ToVector()), (std::vector<std::u16string>{u"Music", u"docs"}));
}

TEST(ListFolder, EmptyFolderListsNothing) {
  TempFolder folder;
  const std::optional<FolderListing> listing = ListFolder(folder.FolderPath());
  ASSERT_TRUE(listing.has_value());
  EXPECT_TRUE(listing->files.empty());
  EXPECT_TRUE(listing->folders.empty());
}

// Both a missing path and a path naming a regular file are expected to fail rather than list
// nothing.
TEST(ListFolder, FolderThatCannotBeReadIsAFailure) {
  TempFolder folder;
  MakeFile(folder.Native("file.txt"));
  mkdir((folder.Native("locked")).c_str(), 0);
  // Readable, not enterable: its names are there, but no file of it can be looked at or renamed.
  mkdir((folder.Native("shut")).c_str(), 0755);
  MakeFile(folder.Native("shut/inside.txt"));
  // The execute bit is cleared only after inside.txt exists, since creating a file inside shut
  // needs search permission on it.
  chmod((folder.Native("shut")).c_str(), 0644);
  EXPECT_FALSE(ListFolder(folder.FolderPath() + u"/missing").has_value());
  EXPECT_FALSE(ListFolder(folder.FolderPath() + u"/file.txt").has_value());
  {
    // Scoped, so whatever it sets up lasts only for the two permission-dependent checks inside the
    // braces.
    const testing::PermissionBitsApply permissions;
    if (!permissions.failed()) {
      EXPECT_FALSE(ListFolder(folder.FolderPath() + u"/locked").has_value());
      EXPECT_FALSE(ListFolder(folder.FolderPath() + u"/shut").has_value());
    }
  }
  // Gives shut its search bit back, so inside.txt can be reached again after the checks.
  chmod((folder.Native("shut")).c_str(), 0755);
  EXPECT_FALSE(ListFolder(u"\xD800").has_value());  // a text no path decodes to
}

}  // namespace
}  // namespace quillmark
