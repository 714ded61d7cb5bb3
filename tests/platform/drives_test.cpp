/*
 * Tests for the drive list. ChooseDrives turns a mount table and a start folder into the places
 * offered for browsing. ReadMountTable parses a mount-table file into Mount entries, and
 * BrowsableDrives reads the running machine. DriveHolding finds which drive holds a path. The
 * choice cases form one table-driven suite, so a new rule needs only a new ChoiceCase row.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Collects the roots in order and also checks that each drive's label equals its root, so the
// expected lists below only need to name roots.
std::vector<std::u16string> Roots(const std::vector<Drive>& drives) {
  std::vector<std::u16string> roots;
  for (const Drive& drive : drives) {
    EXPECT_EQ(drive.label, drive.root);
    roots.push_back(drive.root);
  }
  return roots;
}

struct ChoiceCase {
  const char* rule;
  std::vector<Mount> mounts;
  std::u16string startFolder;
  std::vector<std::u16string> shown;
};

// Listed deliberately out of root order. The expected lists show that ChooseDrives returns its
// picks sorted by root, not in table order.
const std::vector<Mount> kDesktop = {
    {u"/", "ext4"},
    {u"/proc", "proc"},
    {u"/sys", "sysfs"},
    {u"/dev/shm", "tmpfs"},
    {u"/run", "tmpfs"},
    {u"/home", "ext4"},
    {u"/boot/efi", "vfat"},
    {u"/media/ann/USB STICK", "vfat"},
    {u"/run/media/ann/CAMERA", "exfat"},
    {u"/mnt/share", "cifs"},
    {u"/mnt/ram", "tmpfs"},
    {u"/mnt", "ext4"},
    {u"/snap/core/1", "squashfs"},
    {u"/tmp", "tmpfs"},
};

// Each rule string becomes the test name, so it must stay a valid identifier. In
// PrefixCountsWholeNamesOnly, "/tmpfiles" starts with "/tmp" but is not inside it, so /tmp is not
// added.
const ChoiceCase kChoices[] = {
    {"DesktopPlacesInRootOrder",
     kDesktop,
     u"/home/ann",
     {u"/", u"/home", u"/media/ann/USB STICK", u"/mnt/share", u"/run/media/ann/CAMERA"}},
    {"StartOnAMemoryFileSystemShowsItsVolume",
     kDesktop,
     u"/tmp/work",
     {u"/", u"/home", u"/media/ann/USB STICK", u"/mnt/share", u"/run/media/ann/CAMERA", u"/tmp"}},
    {"StartFolderVolumeIsTheDeepestPrefix",
     kDesktop,
     u"/boot/efi/EFI",
     {u"/", u"/boot/efi", u"/home", u"/media/ann/USB STICK", u"/mnt/share", u"/run/media/ann/CAMERA"}},
    {"PrefixCountsWholeNamesOnly",
     kDesktop,
     u"/tmpfiles",
     {u"/", u"/home", u"/media/ann/USB STICK", u"/mnt/share", u"/run/media/ann/CAMERA"}},
    {"StartOnTheRootVolume",
     kDesktop,
     u"/",
     {u"/", u"/home", u"/media/ann/USB STICK", u"/mnt/share", u"/run/media/ann/CAMERA"}},
    {"ContainerRootOfAnyTypeIsShown", {{u"/", "overlay"}, {u"/proc", "proc"}}, u"/work", {u"/"}},
    {"MountedTwiceShownOnce", {{u"/", "ext4"}, {u"/home", "ext4"}, {u"/home", "ext4"}}, u"/", {u"/", u"/home"}},
    {"EmptyTableStillOffersTheRoot", {}, u"/home/ann", {u"/"}},
};

class ChooseDrivesCase : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDrivesCase, ShowsTheBrowsedPlaces) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(Roots(ChooseDrives(c.mounts, c.startFolder)), c.shown);
}

// Names each instance after its case's rule instead of a number.
INSTANTIATE_TEST_SUITE_P(Mounts, ChooseDrivesCase, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(ReadMountTable, DecodesEscapedBlanksAndOddBytes) {
  // The file name carries the run's random seed, so runs with different seeds use different files.
  const std::filesystem::path table = std::filesystem::temp_directory_path() /
                                      ("mounts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::ofstream(table) << "/dev/sda1 / ext4 rw,relatime 0 0\n"
                          "proc /proc proc rw 0 0\n"
                          "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
                          "/dev/sdc1 /media/ann/caf\xE9 exfat rw 0 0\n";
  const std::vector<Mount> mounts = ReadMountTable(table.c_str());
  // Removed before the assertions, so a failing ASSERT does not leave the file behind.
  std::filesystem::remove(table);
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].mountPoint, u"/");
  EXPECT_EQ(mounts[0].type, "ext4");
  EXPECT_EQ(mounts[1].type, "proc");
  EXPECT_EQ(mounts[2].mountPoint, u"/media/ann/USB STICK");
  // The raw byte 0xE9 is not valid UTF-8 here, so it comes back as the lone U+DCE9, the escape for
  // that byte. On the line before, the octal "\040" decoded to a blank.
  EXPECT_EQ(mounts[3].mountPoint, u"/media/ann/caf\xDCE9");
}

TEST(ReadMountTable, MissingTableGivesNoMounts) { EXPECT_TRUE(ReadMountTable("/nonexistent/mounts").empty()); }

// Depends on the machine running the test, so it checks only that the root comes first.
TEST(BrowsableDrives, ThisMachineOffersTheRootAndTheStartVolume) {
  const std::vector<Drive> drives = BrowsableDrives(u"/");
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front().root, u"/");
}

// The fourth drive has a label that differs from its root, and its root ends in a separator.
TEST(DriveHolding, DeepestRootThatHoldsThePath) {
  const std::vector<Drive> drives = {
      {u"/", u"/"}, {u"/home", u"/home"}, {u"/home/ann/usb", u"/home/ann/usb"}, {u"C:", u"/tmp/c/"}};
  EXPECT_EQ(DriveHolding(drives, u"/"), 0u);
  // "/homework" shares the text "/home" but not a whole name, so only "/" holds it.
  EXPECT_EQ(DriveHolding(drives, u"/homework"), 0u);
  EXPECT_EQ(DriveHolding(drives, u"/home"), 1u);
  EXPECT_EQ(DriveHolding(drives, u"/home/ann/usb/photos"), 2u);
  EXPECT_EQ(DriveHolding(drives, u"/tmp/c/Tools"), 3u);
  // "/tmp/d" is a text prefix of "/tmp/data" but not a folder of it, so no drive holds the path.
  EXPECT_EQ(DriveHolding({{u"D:", u"/tmp/d"}}, u"/tmp/data"), std::nullopt);
}

}  // namespace
}  // namespace quillmark
