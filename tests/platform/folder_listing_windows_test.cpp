/*
 * Windows tests for ListFolder and the drive helpers. The fixture creates entries in a TempFolder
 * with chosen attributes, and its destructor resets every top-level entry to normal. The tests
 * expect hidden and system entries to be left out and read-only files to stay. A trailing
 * backslash must give the same listing, and a name ending in a dot must pass through unchanged.
 * Missing and relative paths must fail. The drive test checks that each label is a letter and a
 * colon, and that DriveHolding finds the drive holding the temp folder.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drives.h"
#include "platform/folder_listing.h"
#include "tests/support/temp_folder.h"

namespace quillmark {
namespace {

using Names = std::vector<std::u16string>;

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

class WindowsListingTest : public ::testing::Test {
 protected:
  // root_ may read tree_ here because tree_ is declared first, so it is built first.
  WindowsListingTest() : root_(tree_.FolderPath()) {}
  // The fixture destructor runs before tree_ is destroyed, so attributes are reset first.
  // directory_iterator is not recursive, so only entries directly in root_ are reset.
  ~WindowsListingTest() override {
    // Hidden, system and read-only entries let themselves be removed once they are plain again.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }

  // The stream temporary is closed before SetFileAttributesW runs, so the attributes go onto a
  // finished file.
  void File(const char* name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    std::ofstream(root_ / name) << name;
    SetFileAttributesW((root_ / name).c_str(), attributes);
  }
  void Folder(const char* name, DWORD attributes = FILE_ATTRIBUTE_DIRECTORY) {
    std::filesystem::create_directory(root_ / name);
    SetFileAttributesW((root_ / name).c_str(), attributes);
  }

  testing::TempFolder tree_;
  std::filesystem::path root_;
};

TEST_F(WindowsListingTest, FilesAndFoldersApartWithHiddenAndSystemEntriesLeftOut) {
  File("plain.txt");
  File("hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  File("system.txt", FILE_ATTRIBUTE_SYSTEM);
  File("read only.txt", FILE_ATTRIBUTE_READONLY);
  Folder("sub");
  Folder("hidden folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);

  for (const std::u16string& path : {root_.u16string(), root_.u16string() + u"\\"}) {
    const std::optional<FolderListing> listing = ListFolder(path);
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(Sorted(listing->files.ToVector()), (Names{u"plain.txt", u"read only.txt"}));
    EXPECT_EQ(listing->folders.ToVector(), Names{u"sub"});
  }
}

TEST_F(WindowsListingTest, NameEndingInADotIsListedAsItIs) {
  // Only the exact path form can make such a name; the listing must hand it on unchanged.
  const std::wstring exact = L"\\\\?\\" + (root_ / "trailing.").wstring();
  // CREATE_NEW fails if the name already exists, so the ASSERT below also catches a leftover file
  // from an earlier run.
  const HANDLE file = CreateFileW(exact.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::optional<FolderListing> listing = ListFolder(root_.u16string());
  ASSERT_TRUE(listing.has_value());
  EXPECT_EQ(listing->files.ToVector(), Names{u"trailing."});
  // Deleted through the exact form too, since the ordinary path form would drop the trailing dot
  // and name another file.
  DeleteFileW(exact.c_str());
}

TEST_F(WindowsListingTest, EmptyFolderListsNothingAndAMissingOneCannotBeRead) {
  const std::optional<FolderListing> empty = ListFolder(root_.u16string());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->files.empty());
  EXPECT_TRUE(empty->folders.empty());
  EXPECT_FALSE(ListFolder((root_ / "missing").u16string()).has_value());
  // A relative folder is expected to fail even if such a folder exists under the current
  // directory.
  EXPECT_FALSE(ListFolder(u"relative\\folder").has_value());
}

TEST(WindowsDrivesTest, EachDriveLetterShowsAsLetterAndColonAndHoldsTheStartFolder) {
  const std::filesystem::path start = std::filesystem::temp_directory_path();
  const std::vector<Drive> drives = BrowsableDrives(start.u16string());
  ASSERT_FALSE(drives.empty());
  for (const Drive& drive : drives) {
    ASSERT_EQ(drive.label.size(), 2u);
    EXPECT_EQ(drive.label[1], u':');
    // Each root is the label with a forward slash, for example C: and C:/.
    EXPECT_EQ(drive.root, drive.label + u"/");
  }
  std::u16string clean = start.u16string();
  // Backslashes become forward slashes so the start folder matches the form of each drive's root
  // before DriveHolding compares them.
  std::replace(clean.begin(), clean.end(), u'\\', u'/');
  const std::optional<std::size_t> holder = DriveHolding(drives, clean);
  ASSERT_TRUE(holder.has_value());
  // The holder's label must be the path's first two characters, for example C: for C:/tmp.
  EXPECT_EQ(drives[*holder].label, clean.substr(0, 2));
}

}  // namespace
}  // namespace quillmark
