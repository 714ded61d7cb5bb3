/*
 * Tests the rename window over a fake platform and a temporary folder holding three files and a
 * sub-folder. It checks where each control stands at 96 dots per inch and after a dots-per-inch
 * change, the fonts and colours the window answers, the names and descriptions a screen reader
 * gets, the tab order, Enter, letter, space and Ctrl+A keys and mouse clicks on the lists, a batch
 * rename carried through to disk, and how list rows are painted. Each test gets a fresh folder,
 * fake and window from the fixture, built in that order so the folder exists before the window
 * reads it.
 */
#include "ui/win32/rename.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/application.h"
#include "ui/win32/jpeg_picture.h"

namespace quillmark {
namespace {

using testing::ChosenRow;
using testing::Click;
using testing::Control;
using testing::FakePlatform;
using testing::FocusedRow;
using testing::FocusRow;
using testing::ListRows;
using testing::Painted;
using testing::RowBox;
using testing::RunQueuedMessages;
using testing::SelectedRows;
using testing::SelectRow;
using testing::ShownMessage;
using testing::TempFolder;
using testing::TextOf;
using Rows = std::vector<std::u16string>;

// The place a control is expected at 96 dots per inch; a caption of nullopt is not checked, while
// an empty one must be empty.
struct Place {
  const char* name;
  int left, top, width, height;  // pixels in the window's client area
  std::optional<std::u16string> caption;
};

// The places at 96 dots per inch (15 twips to the pixel); a control inside a frame stands at the
// frame's place plus its own.
const Place kRenamePlaces[] = {
    {"drvList", 16, 8, 137, 23, std::nullopt},
    {"filList", 168, 8, 169, 230, std::nullopt},
    {"refrsh", 176, 240, 153, 24, u"Refresh "},
    {"cmdBatchRename", 352, 296, 169, 25, u" Batch Rename"},
    {"chkCopy", 352, 344, 165, 25, u"Rename To Copy"},
    {"dirList", 16, 37, 137, 227, std::nullopt},
    {"BatchOptions", 352, 224, 169, 65, u"Common Name"},
    {"batxt", 360, 256, 153, 25, u"Type new name here"},
    {"cmdFilter", 352, 176, 169, 25, u"Filter and  Rename"},
    {"frmFilterOptions", 352, 8, 169, 161, u"Filter Options"},
    {"chrB", 472, 40, 33, 32, u""},
    {"chrA", 400, 40, 33, 32, u""},
    {"delopt", 360, 120, 153, 25, u" Delete A"},
    {"convopt", 360, 88, 153, 25, u" Convert A to B "},
    {"Labelb", 440, 40, 25, 32, u"B"},
    {"Labela", 368, 40, 25, 32, u"A"},
    {"lblAbout", 176, 344, 105, 33, u"About"},
};

// GetWindowRect gives screen coordinates; mapping the rectangle as two points from the screen
// (null) into the window turns them into client coordinates, the same terms as the table.
RECT PlaceInClient(HWND control, HWND window) {
  RECT box;
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// Maps a handle back to its table name so a wrong tab stop fails with a readable name; a control
// outside the table reads "?".
std::string NameOf(HWND window, HWND control) {
  for (const Place& place : kRenamePlaces) {
    if (FindNamedControl(window, place.name) == control) return place.name;
  }
  return "?";
}

// Three files and a sub-folder, staged before the window lists them.
struct StagedFolder : TempFolder {
  // The files are written in an order other than their names' order, and the start test expects
  // the list in name order.
  StagedFolder() {
    Files({"banana.txt", "apple.txt", "cherry.txt"});
    Folder("sub");
  }
};

class RenameWindowTest : public ::testing::Test {
 protected:
  // Fails any test that leaves unanswered or unexpected messages counted on the fake.
  ~RenameWindowTest() override { EXPECT_EQ(fake_.unexpectedMessages, 0); }

  HWND Of(const char* name) const { return Control(window_.window(), name); }

  // Declaration order is construction order: the folder and the fake must exist before the window
  // that lists the folder.
  StagedFolder folder_;
  FakePlatform fake_;
  Rename window_{fake_, folder_.Path(), fake_};
};

TEST_F(RenameWindowTest, ControlsStandWhereTheLayoutPutsThemWithTheirCaptions) {
  const HWND window = window_.window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), u"Quillmark 2000");
  RECT client;
  GetClientRect(window, &client);
  // 537 x 374 pixels is the layout's 8055 x 5610 twips at 15 twips a pixel, the same figures the
  // dots-per-inch test scales.
  EXPECT_EQ(client.right, 537);
  EXPECT_EQ(client.bottom, 374);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  // A window that cannot be resized or maximized, but can be minimized.
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0);

  for (const Place& place : kRenamePlaces) {
    SCOPED_TRACE(place.name);
    const HWND control = Control(window, place.name);
    ASSERT_NE(control, nullptr);
    const RECT box = PlaceInClient(control, window);
    EXPECT_EQ(box.left, place.left);
    EXPECT_EQ(box.top, place.top);
    EXPECT_EQ(box.right - box.left, place.width);
    EXPECT_EQ(box.bottom - box.top, place.height);
    if (place.caption) {
      EXPECT_EQ(TextOf(control), *place.caption);
    }
  }
}

TEST_F(RenameWindowTest, FontsAndColoursComeFromTheLayout) {
  struct FontCase {
    const char* name;
    const wchar_t* family;
    LONG height;
    BYTE italic;
  };
  // Negative heights are character heights in logical units; every face must be of normal weight
  // (400) and the ANSI character set.
  for (const FontCase& expected :
       {FontCase{"cmdFilter", L"Times New Roman", -19, TRUE}, FontCase{"chrA", L"Times New Roman", -19, TRUE},
        FontCase{"batxt", L"Arial", -12, FALSE}, FontCase{"dirList", L"Arial", -12, FALSE},
        FontCase{"filList", L"Arial", -11, FALSE}}) {
    SCOPED_TRACE(expected.name);
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(Of(expected.name), WM_GETFONT, 0, 0));
    ASSERT_NE(GetObjectW(handle, sizeof(font), &font), 0);
    EXPECT_STREQ(font.lfFaceName, expected.family);
    EXPECT_EQ(font.lfHeight, expected.height);
    EXPECT_EQ(font.lfItalic, expected.italic);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  }

  struct ColourCase {
    const char* name;
    UINT message;
    COLORREF background;
    COLORREF text;
  };
  // A memory DC for the window's colour handler to set its colours on; it needs no drawing surface
  // for that.
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const ColourCase& expected :
       {ColourCase{"Labela", WM_CTLCOLORSTATIC, RGB(128, 128, 255), RGB(0, 0, 128)},
        ColourCase{"convopt", WM_CTLCOLORSTATIC, RGB(128, 128, 255), RGB(0, 0, 128)},
        ColourCase{"chkCopy", WM_CTLCOLORSTATIC, RGB(255, 192, 192), RGB(64, 0, 64)},
        ColourCase{"filList", WM_CTLCOLORLISTBOX, RGB(255, 255, 192), RGB(0, 0, 0)},
        ColourCase{"drvList", WM_CTLCOLORSTATIC, RGB(255, 224, 192), GetSysColor(COLOR_WINDOWTEXT)}}) {
    SCOPED_TRACE(expected.name);
    // A non-zero answer is the brush the handler returns; the colours it set are read back from
    // the DC.
    EXPECT_NE(SendMessageW(window_.window(), expected.message, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(Of(expected.name))),
              0);
    EXPECT_EQ(GetBkColor(dc), expected.background);
    EXPECT_EQ(GetTextColor(dc), expected.text);
  }
  DeleteDC(dc);
}

TEST_F(RenameWindowTest, LaysItselfOutAgainWhenMovedToAScreenOfOtherDotsPerInch) {
  const HWND window = window_.window();
  // clang-format off
  const struct { int dpi; LONG timesHeight; LONG arialHeight; } kScreens[] = {
      {144, -29, -18},  // a window that still fits the tests' screen of 1024 x 768
      {96,  -19, -12},  // and back again
  };
  // clang-format on
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(screen.dpi);
    // Only the corner is expected to be kept; the window sizes itself from the layout whatever
    // size is proposed.
    RECT proposed{40, 30, 40 + 600, 30 + 400};  // only its corner counts: the size follows the layout
    // The new dots per inch go in both words of wParam, horizontal and vertical alike.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(screen.dpi, screen.dpi), reinterpret_cast<LPARAM>(&proposed));
    // Lets any layout work the window queued for itself run before the sizes are read.
    RunQueuedMessages();

    RECT client;
    GetClientRect(window, &client);
    // At 144 dots per inch the height is 5610 x 144 / 1440 = 561 pixels; at 96 it is back to 374.
    EXPECT_EQ(client.right, MulDiv(8055, screen.dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(5610, screen.dpi, 1440));
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, proposed.left);
    EXPECT_EQ(outer.top, proposed.top);
    for (const Place& place : kRenamePlaces) {
      SCOPED_TRACE(place.name);
      const RECT box = PlaceInClient(Of(place.name), window);
      // Each place scales from its 96 dots-per-inch figure: the left of 16 becomes 24 at 144 and
      // the top of 8 becomes 12.
      EXPECT_EQ(box.left, MulDiv(place.left, screen.dpi, 96));
      EXPECT_EQ(box.top, MulDiv(place.top, screen.dpi, 96));
      EXPECT_EQ(box.right - box.left, MulDiv(place.width, screen.dpi, 96));
      EXPECT_EQ(box.bottom - box.top, MulDiv(place.height, screen.dpi, 96));
    }
    for (const auto& [name, height] :
         {std::pair{"cmdFilter", screen.timesHeight}, std::pair{"batxt", screen.arialHeight}}) {
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Of(name), WM_GETFONT, 0, 0)), sizeof(font), &font);
      EXPECT_EQ(font.lfHeight, height) << name;
    }
  }
}

// What a screen reader hears as each control's name through MSAA.
std::u16string AccessibleNameOf(HWND control) {
  // Returns a marker text on failure, so a missing name shows in the test's output instead of
  // matching an empty name.
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible)))) {
    return u"<no accessible object>";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::u16string result = u"<no name>";
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
    // The BSTR's wide characters are copied one by one into the UTF-16 string, for SysStringLen
    // characters.
    result.assign(name, name + SysStringLen(name));
    SysFreeString(name);
  }
  accessible->Release();
  return result;
}

// Whether this system's accessibility library keeps names given by dynamic annotation (Wine 8's
// does not: it answers E_NOTIMPL and reads names from captions and labels alone).
bool SystemKeepsAnnotatedNames(HWND anyWindow) {
  // Sets a description on the window and clears it again; only whether the set succeeded is
  // returned.
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return false;
  }
  const MSAAPROPID properties[] = {PROPID_ACC_DESCRIPTION};
  const HRESULT kept = services->SetHwndPropStr(anyWindow, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                PROPID_ACC_DESCRIPTION, L"probe");
  // Cleared so the probe's text does not stay on the control, where the description test would
  // read it.
  services->ClearHwndProps(anyWindow, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 1);
  services->Release();
  return SUCCEEDED(kept);
}

TEST_F(RenameWindowTest, ScreenReaderHearsTheNamesOfTheLayout) {
  // Without annotation on this system the expected names cannot be read back, so the test is
  // skipped, not failed.
  if (!SystemKeepsAnnotatedNames(Of("Labela"))) GTEST_SKIP() << "no dynamic annotation on this system";
  // clang-format off
  const struct { const char* control; std::u16string_view name; } kNames[] = {
      {"drvList",   u"Drives"},         {"dirList",  u"Folders"},          {"filList", u"Files"},
      {"chrA",      u"Character A"},    {"chrB",     u"Character B"},      {"batxt",   u"Common Name"},
      {"cmdFilter", u"Filter and Rename"}, {"refrsh", u"Refresh"},         {"cmdBatchRename", u"Batch Rename"},
      {"convopt",   u"Convert A to B"}, {"chkCopy",  u"Rename To Copy"},   {"lblAbout", u"About"},
  };
  // clang-format on
  for (const auto& expected : kNames) {
    EXPECT_EQ(AccessibleNameOf(Of(expected.control)), expected.name) << expected.control;
  }
}

// The note an empty list shows while a reading goes on is no row a screen reader can find: it hears
// it as the list's description.
TEST_F(RenameWindowTest, ScreenReaderHearsTheListNoteAsTheListsDescription) {
  if (!SystemKeepsAnnotatedNames(Of("filList"))) GTEST_SKIP() << "no dynamic annotation on this system";
  // Like AccessibleNameOf but for the description; an unreadable description reads as empty.
  const auto description = [&] {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Of("filList"), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible)))) {
      return std::u16string(u"<no accessible object>");
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::u16string result;
    if (SUCCEEDED(accessible->get_accDescription(self, &text)) && text != nullptr) {
      result.assign(text, text + SysStringLen(text));
      SysFreeString(text);
    }
    accessible->Release();
    return result;
  };
  // Setting the note must show it as the description, and an empty note must leave the description
  // empty.
  window_.controls().SetListNote("filList", u"Reading\u2026 420,000 files");
  EXPECT_EQ(description(), u"Reading\u2026 420,000 files");
  window_.controls().SetListNote("filList", u"");
  EXPECT_EQ(description(), u"");
}

// Themed check boxes and option buttons ignore the colours their window gives them and ask to be
// drawn by it instead: drawn so, each keeps its background and text colour.
TEST_F(RenameWindowTest, CheckBoxAndOptionButtonsDrawnByTheWindowKeepTheirColours) {
  // clang-format off
  const struct { const char* name; COLORREF background; COLORREF text; } kChoices[] = {
      {"chkCopy", RGB(255, 192, 192), RGB(64, 0, 64)},
      {"convopt", RGB(128, 128, 255), RGB(0, 0, 128)},
      {"delopt",  RGB(128, 128, 255), RGB(0, 0, 128)},
  };
  // clang-format on
  for (const auto& choice : kChoices) {
    SCOPED_TRACE(choice.name);
    const HWND button = Of(choice.name);
    RECT box;
    GetClientRect(button, &box);
    const HDC screen = GetDC(button);
    const HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the button's screen DC: one made from the new memory DC
    // would be monochrome.
    const HBITMAP canvas = CreateCompatibleBitmap(screen, box.right, box.bottom);
    ReleaseDC(button, screen);
    const HGDIOBJ previous = SelectObject(dc, canvas);
    NMCUSTOMDRAW draw{};
    // The notification names the button and its id, as the control itself would send it.
    draw.hdr = {button, static_cast<UINT_PTR>(GetDlgCtrlID(button)), static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    draw.rc = box;
    EXPECT_EQ(SendMessageW(window_.window(), WM_NOTIFY, draw.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)),
              CDRF_SKIPDEFAULT);

    bool textInk = false;
    int background = 0;
    for (int x = 0; x < box.right; ++x) {
      for (int y = 0; y < box.bottom; ++y) {
        const COLORREF pixel = GetPixel(dc, x, y);
        // Any single pixel of exactly the text colour counts as text having been drawn.
        textInk = textInk || pixel == choice.text;
        if (pixel == choice.background) ++background;
      }
    }
    EXPECT_TRUE(textInk) << "no pixel in the text colour";
    // More than half of the client area must be the background: for a 153 by 25 area, more than
    // 1912 pixels.
    EXPECT_GT(background, box.right * box.bottom / 2) << "the background is not mostly the given colour";
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
  }
  // Other controls draw themselves.
  NMHDR other{Of("cmdFilter"), static_cast<UINT_PTR>(GetDlgCtrlID(Of("cmdFilter"))), static_cast<UINT>(NM_CUSTOMDRAW)};
  NMCUSTOMDRAW asked{};
  asked.hdr = other;
  asked.dwDrawStage = CDDS_PREPAINT;
  // Zero, the default answer, leaves the button to draw itself.
  EXPECT_EQ(SendMessageW(window_.window(), WM_NOTIFY, other.idFrom, reinterpret_cast<LPARAM>(&asked)), 0);
}

TEST_F(RenameWindowTest, StartsOnItsFolderWithFocusOnFilterAndRename) {
  // The window starts with the focus on cmdFilter, not on the first control it creates.
  EXPECT_EQ(GetFocus(), Of("cmdFilter"));
  EXPECT_EQ(ListRows(Of("filList")), (Rows{u"apple.txt", u"banana.txt", u"cherry.txt"}));
  EXPECT_TRUE(SelectedRows(Of("filList")).empty());
  const Rows folders = ListRows(Of("dirList"));
  ASSERT_GE(folders.size(), 2u);
  // The folder list ends with the staged sub-folder; the rows above it are the chain of folders
  // leading to the start folder.
  EXPECT_EQ(folders.back(), u"sub");
  EXPECT_EQ(TextOf(Of("batxt")), u"Type new name here");
  EXPECT_EQ(TextOf(Of("chrA")), u"");
  EXPECT_EQ(TextOf(Of("chrB")), u"");
  EXPECT_TRUE(IsWindowEnabled(Of("chrB")));
  for (const char* unchecked : {"convopt", "delopt", "chkCopy"}) {
    EXPECT_EQ(SendMessageW(Of(unchecked), BM_GETCHECK, 0, 0), BST_UNCHECKED) << unchecked;
  }
  // The drive list shows the drive of the start folder, as a letter and a colon.
  const std::u16string drive = TextOf(Of("drvList"));
  // The first two characters of the folder path, its drive letter and colon.
  EXPECT_EQ(drive, folder_.Path().substr(0, 2));
}

TEST_F(RenameWindowTest, TabFollowsTheLayoutOrderPastFramesAndLabels) {
  const char* order[] = {"cmdFilter", "dirList", "chkCopy", "batxt",   "cmdBatchRename", "convopt",  "delopt",
                         "chrA",      "chrB",    "refrsh",  "filList", "drvList",        "cmdFilter"};
  HWND current = Of(order[0]);
  for (std::size_t step = 1; step < std::size(order); ++step) {
    // FALSE steps forward through the tab stops.
    current = GetNextDlgTabItem(window_.window(), current, FALSE);
    EXPECT_EQ(NameOf(window_.window(), current), order[step]);
  }
}

TEST_F(RenameWindowTest, BatchRenameRenamesTheSelectedFilesOnDiskAndRereadsTheList) {
  const HWND files = Of("filList");
  // Rows 0 and 2 are apple.txt and cherry.txt, since the list is in name order.
  SelectRow(files, 0);
  SelectRow(files, 2);
  testing::SetTextOf(Of("batxt"), u"trip");
  // Lets the fake's file calls act on the real folder, so the disk and the reread list can be
  // checked.
  fake_.useRealFiles = true;
  // One queued Ok for the single confirmation the rename asks for.
  fake_.answers = {MessageResult::Ok};

  SendMessageW(Of("cmdBatchRename"), BM_CLICK, 0, 0);
  RunQueuedMessages();

  EXPECT_EQ(fake_.messages, (std::vector<ShownMessage>{{u"You are about to rename 2 file(s).", MessageButtons::OkCancel,
                                                        u"Confirm Copy files"}}));
  ASSERT_EQ(fake_.fileCalls.size(), 2u);
  const std::u16string prefix = folder_.Path() + u"\\";
  EXPECT_EQ(fake_.fileCalls[0].from, prefix + u"apple.txt");
  // The selected files are numbered from 1 in list order after the common name, each keeping its
  // own extension: apple becomes trip1.txt and cherry trip2.txt.
  EXPECT_EQ(fake_.fileCalls[0].to, prefix + u"trip1.txt");
  EXPECT_EQ(fake_.fileCalls[1].from, prefix + u"cherry.txt");
  EXPECT_EQ(fake_.fileCalls[1].to, prefix + u"trip2.txt");
  EXPECT_EQ(folder_.FilesOnDisk(), (Rows{u"banana.txt", u"trip1.txt", u"trip2.txt"}));
  EXPECT_EQ(ListRows(files), (Rows{u"banana.txt", u"trip1.txt", u"trip2.txt"}));
  // The reread list comes back with nothing selected.
  EXPECT_TRUE(SelectedRows(files).empty());
}

// Enter, pressed now or repeated while held, as the program's message loop hands it on, with the
// focus on `control`.
void PressEnterOn(HWND control, KeyPress press = KeyPress::First) {
  SetFocus(control);
  // Bit 30 of lParam is the key's previous state, set on an auto-repeat; the repeat count in the
  // low word is 1.
  const LPARAM held = press == KeyPress::Repeat ? LPARAM{1} << 30 : 0;
  MSG key{control, WM_KEYDOWN, VK_RETURN, 1 | held, 0, {}};
  // Goes through the program's own dispatch, so its handling of Enter is what gets tested.
  DispatchProgramMessage(key);
  RunQueuedMessages();
}

TEST_F(RenameWindowTest, EnterPressesTheButtonThatHasTheFocusAndNothingElse) {
  SelectRow(Of("filList"), 1);
  testing::SetTextOf(Of("chrA"), u"a");
  // A file added on disk after the window listed the folder; a fourth row would show that Refresh
  // ran.
  folder_.Files({"date.txt"});
  // Elsewhere Enter presses no button: neither the filter (a message would show) nor Refresh.
  for (const char* name : {"chrA", "batxt", "filList", "chkCopy", "convopt"}) {
    SCOPED_TRACE(name);
    PressEnterOn(Of(name));
    EXPECT_TRUE(fake_.messages.empty());
    EXPECT_EQ(ListRows(Of("filList")).size(), 3u);
  }
  // Enter on the check box must not have switched it.
  EXPECT_EQ(SendMessageW(Of("chkCopy"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // Held down on a button, as after it answered a message box, Enter presses nothing either.
  PressEnterOn(Of("refrsh"), KeyPress::Repeat);
  EXPECT_EQ(ListRows(Of("filList")).size(), 3u);

  PressEnterOn(Of("refrsh"));
  EXPECT_EQ(ListRows(Of("filList")), (Rows{u"apple.txt", u"banana.txt", u"cherry.txt", u"date.txt"}));
  SelectRow(Of("filList"), 1);
  // With no filter option checked, the filter answers with this message alone, untitled, and
  // renames nothing.
  PressEnterOn(Of("cmdFilter"));
  EXPECT_EQ(fake_.messages,
            (std::vector<ShownMessage>{{u"Please check a filter option", MessageButtons::Ok, std::nullopt}}));
}

TEST_F(RenameWindowTest, TypedLetterMovesAndLeavesTheSelectionSpaceSwitchesTheEntryCtrlASelectsAll) {
  const HWND files = Of("filList");
  SetFocus(files);
  SelectRow(files, 0);
  // From apple.txt, b moves to banana.txt (row 1), c to cherry.txt (row 2), and B wraps round to
  // banana.txt again; the selection stays on row 0.
  for (const wchar_t letter : {L'b', L'c', L'B'}) {
    SendMessageW(files, WM_KEYDOWN, towupper(letter), 0);
    SendMessageW(files, WM_CHAR, letter, 0);
    SendMessageW(files, WM_KEYUP, towupper(letter), 0);
  }
  RunQueuedMessages();
  // The current row moved to the next name with each letter, round to the top again.
  EXPECT_EQ(FocusedRow(files), 1);
  EXPECT_EQ(SelectedRows(files), std::vector<int>{0});

  FocusRow(files, 2);
  // Space switches only the focused row, adding row 2 to the selection.
  SendMessageW(files, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(files, WM_CHAR, L' ', 0);
  SendMessageW(files, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SelectedRows(files), (std::vector<int>{0, 2}));

  // Ctrl+A (its character) selects every file, and a second one none.
  SendMessageW(files, WM_CHAR, 1, 0);
  EXPECT_EQ(SelectedRows(files), (std::vector<int>{0, 1, 2}));
  SendMessageW(files, WM_CHAR, 1, 0);
  EXPECT_EQ(SelectedRows(files), std::vector<int>{});
}

// A click as the mouse gives it, in the middle of one row of a list.
void ClickRow(HWND list, int row) {
  const RECT box = RowBox(list, row);
  // Mouse coordinates are client pixels, the middle of the row's box.
  const LPARAM middle = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(list, WM_LBUTTONUP, 0, middle);
  RunQueuedMessages();
}

TEST_F(RenameWindowTest, AClickOnAFileSwitchesThatRowAlone) {
  const HWND files = Of("filList");
  struct Step {
    int row;
    std::vector<int> selected;
  };
  // clang-format off
  const Step steps[] = {
      {1, {1}},
      {2, {1, 2}},
      {1, {2}},
      {2, {}},
  };
  // clang-format on
  for (const Step& step : steps) {
    SCOPED_TRACE(step.row);
    ClickRow(files, step.row);
    EXPECT_EQ(SelectedRows(files), step.selected);
  }
}

// A picture the resources lack draws nothing and says nothing, so each one is looked for here:
// the folder icons once went missing behind a text that still marked the row.
TEST_F(RenameWindowTest, EveryPictureOfTheWindowsIsInTheResourcesAndDecodes) {
  // PNG names go through JpegPicture too; each must load, decode and have a width.
  for (const char* name : {"background.jpg", "about.jpg", "folder-open.png", "folder-closed.png"}) {
    const JpegPicture picture(name);
    EXPECT_FALSE(picture.empty()) << name;
    EXPECT_GT(picture.width(), 0) << name;
  }
}

TEST_F(RenameWindowTest, RowsAreDrawnFromTheNamesWithTheListsColours) {
  const HWND files = Of("filList");
  SelectRow(files, 1);
  {
    const Painted painted(files);
    // The file list's background, the same colour its colour handler gives in the font and colour
    // test.
    const COLORREF background = RGB(255, 255, 192);
    // A row's background reaches its left edge; its name stands on it.
    const RECT unselected = RowBox(files, 0);
    // Column 0 at the row's middle shows that the row's background reaches the list's left edge.
    EXPECT_EQ(painted.At(0, (unselected.top + unselected.bottom) / 2), background);
    EXPECT_TRUE(painted.Marked(unselected, 0, 40, background));
    const RECT selected = RowBox(files, 1);
    EXPECT_EQ(painted.At(0, (selected.top + selected.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(painted.Marked(selected, 0, 40, GetSysColor(COLOR_HIGHLIGHT)));
    // Under the last row, the list's own background and nothing on it.
    RECT below = RowBox(files, 2);
    // Moved down by one row height, the box covers where a fourth row would stand.
    OffsetRect(&below, 0, below.bottom - below.top);
    EXPECT_FALSE(painted.Marked(below, 0, 60, background));
  }

  // The folders: an open folder before each folder of the chain, a closed one before each
  // sub-folder, which stands a step further in than the folder it is in.
  const HWND folders = Of("dirList");
  const int rows = static_cast<int>(ListRows(folders).size());
  // One indent step per level of the chain, counted to at most 6: with the chosen folder at row 2,
  // depth is 3 and the indent is 24 pixels.
  const int depth = std::min(ChosenRow(folders) + 1, 6);
  const Painted painted(folders);
  const RECT root = RowBox(folders, 0);
  // Sampled at x 0 on the root row, where the list's own colour runs edge to edge.
  const COLORREF window = painted.At(0, root.top);  // the list's own colour, edge to edge
  EXPECT_TRUE(painted.Marked(root, 1, 17, window));
  const RECT sub = RowBox(folders, rows - 1);
  const int indent = 8 * depth;
  // Before its indent the sub-folder row is expected to be blank, then its icon sits 16 pixels
  // further along.
  EXPECT_FALSE(painted.Marked(sub, 0, 1 + indent, window));
  EXPECT_FALSE(painted.Marked(root, 0, 1, window));
  EXPECT_TRUE(painted.Marked(sub, 1 + indent, 17 + indent, window));
  bool differs = false;
  // Compares the root's open-folder icon with the sub-folder's closed one pixel by pixel over 16
  // columns; a single differing pixel is enough.
  for (int y = 0; y < root.bottom - root.top && !differs; ++y) {
    for (int x = 0; x < 16 && !differs; ++x) {
      differs = painted.At(1 + x, root.top + y) != painted.At(1 + indent + x, sub.top + y);
    }
  }
  EXPECT_TRUE(differs) << "the open and the closed folder look alike";
}

}  // namespace
}  // namespace quillmark
