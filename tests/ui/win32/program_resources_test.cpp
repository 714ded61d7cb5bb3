// What the executable carries for Windows itself, read from the built Quillmark-2000.exe: the
// application manifest and the icon in every size a desktop shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ui/win32/windows_api.h"

namespace quillmark {
namespace {

// The resource types, by number: the Windows headers' names for them are macros that vary with
// UNICODE.
constexpr WORD kGroupIconType = 14;
constexpr WORD kManifestType = 24;

class ProgramResourcesTest : public ::testing::Test {
 protected:
  ProgramResourcesTest() {
    // The build names the program by its Unix path; Wine shows the Unix root as drive Z.
    const std::string unixPath = QUILLMARK_PROGRAM_PATH;
    const std::wstring path = L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
    program_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  ~ProgramResourcesTest() override {
    if (program_ != nullptr) FreeLibrary(program_);
  }

  std::string_view Resource(WORD type, WORD id) const {
    const HRSRC found = FindResourceW(program_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(program_, found);
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(program_, found)};
  }

  HMODULE program_ = nullptr;
};

TEST_F(ProgramResourcesTest, ManifestAsksForWhatTheWindowsNeed) {
  ASSERT_NE(program_, nullptr) << "cannot open " << QUILLMARK_PROGRAM_PATH;
  const std::string_view manifest = Resource(kManifestType, 1);
  ASSERT_FALSE(manifest.empty()) << "no manifest of id 1";

  // clang-format off
  const struct { const char* what; const char* text; } kWanted[] = {
      {"per-monitor v2 dots per inch", ">PerMonitorV2"},
      {"per-monitor before Windows 10", ">true/pm<"},
      {"long paths",                    "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<"},
      {"common controls 6",             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""},
      {"Windows 10 and 11",             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
      {"Windows 8.1",                   "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"Windows 8",                     "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"Windows 7",                     "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"no elevation",                  "level=\"asInvoker\""},
  };
  // clang-format on
  for (const auto& wanted : kWanted) {
    EXPECT_NE(manifest.find(wanted.text), std::string_view::npos) << "the manifest lacks " << wanted.what;
  }
}

TEST_F(ProgramResourcesTest, IconHasEverySizeInFullColour) {
  ASSERT_NE(program_, nullptr) << "cannot open " << QUILLMARK_PROGRAM_PATH;
  const std::string_view group = Resource(kGroupIconType, 1);
  ASSERT_GE(group.size(), 6u) << "no icon group of id 1";
  // The group's directory: reserved, type, count; then 14 bytes an image, width and height first
  // (0 for 256), bits per pixel at offset 6.
  std::uint16_t count = 0;
  std::memcpy(&count, group.data() + 4, 2);
  ASSERT_GE(group.size(), 6u + 14u * count);
  for (const int size : {16, 24, 32, 48, 256}) {
    bool fullColour = false;
    for (std::uint16_t image = 0; image < count; ++image) {
      const char* entry = group.data() + 6 + 14 * image;
      std::uint16_t bits = 0;
      std::memcpy(&bits, entry + 6, 2);
      const int width = static_cast<std::uint8_t>(entry[0]) == 0 ? 256 : static_cast<std::uint8_t>(entry[0]);
      if (width == size && bits == 32) fullColour = true;
    }
    EXPECT_TRUE(fullColour) << "no " << size << " x " << size << " image of 32 bits (colour and alpha)";
  }
  // What the window's title bar and the taskbar take: a loaded icon of each size is in full colour.
  for (const int size : {16, 32, 48}) {
    const HICON icon = static_cast<HICON>(LoadImageW(program_, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmBitsPixel, 32) << size;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
}  // namespace quillmark
