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

namespace quillmark {
namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "listing-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_ / "locked", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::u16string Text() const { return path_.u16string(); }

 private:
  std::filesystem::path path_;
};

void MakeFile(const std::string& path) { std::ofstream(path) << "x"; }

std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Each entry is made in a fresh folder and must land in exactly one list, or in none.
enum class Lands { File, Folder, Nowhere };

struct EntryCase {
  const char* rule;
  void (*make)(const TempFolder&);
  std::u16string shownAs;
  Lands lands;
};

const EntryCase kEntries[] = {
    {"PlainFile", [](const TempFolder& f) { MakeFile(f / "notes.txt"); }, u"notes.txt", Lands::File},
    {"SubFolder", [](const TempFolder& f) { mkdir((f / "Photos").c_str(), 0700); }, u"Photos", Lands::Folder},
    {"HiddenFile", [](const TempFolder& f) { MakeFile(f / ".profile"); }, u".profile", Lands::Nowhere},
    {"HiddenFolder", [](const TempFolder& f) { mkdir((f / ".cache").c_str(), 0700); }, u".cache", Lands::Nowhere},
    {"LinkToFile",
     [](const TempFolder& f) {
       MakeFile(f / ".target");
       symlink((f / ".target").c_str(), (f / "link.txt").c_str());
     },
     u"link.txt", Lands::File},
    {"LinkToFolder",
     [](const TempFolder& f) {
       mkdir((f / ".real").c_str(), 0700);
       symlink((f / ".real").c_str(), (f / "shortcut").c_str());
     },
     u"shortcut", Lands::Folder},
    {"DanglingLink", [](const TempFolder& f) { symlink((f / "gone").c_str(), (f / "dangling").c_str()); }, u"dangling",
     Lands::Nowhere},
    {"Fifo", [](const TempFolder& f) { mkfifo((f / "pipe").c_str(), 0600); }, u"pipe", Lands::Nowhere},
    {"UnreadableFolderStillShows", [](const TempFolder& f) { mkdir((f / "locked").c_str(), 0); }, u"locked",
     Lands::Folder},
    // A name that is not UTF-8 shows as its escaped text, which leads back to its bytes.
    {"LatinOneNameEscaped", [](const TempFolder& f) { MakeFile(f / "caf\xE9.txt"); }, u"caf\xDCE9.txt", Lands::File},
    {"NameWithBlanksAndNewline", [](const TempFolder& f) { MakeFile(f / " a\nb "); }, u" a\nb ", Lands::File},
};

class ListFolderEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(ListFolderEntry, LandsInItsList) {
  const EntryCase& c = GetParam();
  TempFolder folder;
  c.make(folder);
  const std::optional<FolderListing> listing = ListFolder(folder.Text());
  ASSERT_TRUE(listing.has_value());
  const std::vector<std::u16string> none;
  const std::vector<std::u16string> one{c.shownAs};
  EXPECT_EQ(listing->files.ToVector(), c.lands == Lands::File ? one : none);
  EXPECT_EQ(listing->folders.ToVector(), c.lands == Lands::Folder ? one : none);
}

INSTANTIATE_TEST_SUITE_P(Entries, ListFolderEntry, testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(ListFolder, OneReadingFindsEveryFileAndFolder) {
  TempFolder folder;
  for (const char* name : {"b.txt", "a.txt",
                           "\xEF\xBB\xBF"
                           "a.txt",
                           "c"})
    MakeFile(folder / name);
  for (const char* name : {"Music", "docs"}) mkdir((folder / name).c_str(), 0700);
  MakeFile(folder / "docs/inside.txt");  // not listed: only the folder's own entries count

  const std::optional<FolderListing> listing = ListFolder(folder.Text());
  ASSERT_TRUE(listing.has_value());
  // The name with a leading byte order mark stays a name of its own, beside the plain one.
  EXPECT_EQ(Sorted(listing->files.ToVector()), (std::vector<std::u16string>{u"a.txt", u"b.txt", u"c", u"\uFEFFa.txt"}));
  EXPECT_EQ(Sorted(listing->folders.ToVector()), (std::vector<std::u16string>{u"Music", u"docs"}));
}

TEST(ListFolder, EmptyFolderListsNothing) {
  TempFolder folder;
  const std::optional<FolderListing> listing = ListFolder(folder.Text());
  ASSERT_TRUE(listing.has_value());
  EXPECT_TRUE(listing->files.empty());
  EXPECT_TRUE(listing->folders.empty());
}

TEST(ListFolder, FolderThatCannotBeReadIsAFailure) {
  TempFolder folder;
  MakeFile(folder / "file.txt");
  mkdir((folder / "locked").c_str(), 0);
  EXPECT_FALSE(ListFolder(folder.Text() + u"/missing").has_value());
  EXPECT_FALSE(ListFolder(folder.Text() + u"/file.txt").has_value());
  if (geteuid() != 0) {
    EXPECT_FALSE(ListFolder(folder.Text() + u"/locked").has_value());
  }
  EXPECT_FALSE(ListFolder(u"\xD800").has_value());  // a text no path decodes to
}

}  // namespace
}  // namespace quillmark
