// Every text of the main window and the About window fits its box at 96, 144 and 192 dots per inch:
// each caption is measured in the font its control draws with, as the control draws it (wrapped at
// blanks or on one line), against the room the control gives it. The windows are laid out at each
// setting the way a move to a monitor of that setting lays them out (WM_DPICHANGED).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/fake/fake_platform.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/model/help_text.h"
#include "ui/model/window_layout.h"
#include "ui/win32/about_quillmark.h"
#include "ui/win32/rename.h"

namespace quillmark {
namespace {

using testing::Control;
using testing::RunQueuedMessages;
using testing::TextOf;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

void LayOutAt(HWND window, int dpi) {
  RECT place;
  GetWindowRect(window, &place);
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
  RunQueuedMessages();
}

// The size `text` takes in `control`'s font when drawn with `format` into `width` pixels.
SIZE Measured(HWND control, std::u16string_view text, UINT format, int width) {
  const HDC dc = GetDC(control);
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring wide = Wide(text);
  RECT box{0, 0, width, 0};
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return {box.right - box.left, box.bottom - box.top};
}

// The room a control gives its caption, in client pixels, and how it lays the caption out.
struct Room {
  SIZE size;
  UINT format;
};

Room RoomOf(HWND control, const ControlLayout& layout, int dpi) {
  RECT client;
  GetClientRect(control, &client);
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  switch (layout.kind) {
    case ControlKind::PushButton:
      // Inside the button's edges; from top to bottom the whole button, as the leading above the
      // letters may reach over the edge.
      return {{client.right - 2 * scaled(2), client.bottom}, DT_SINGLELINE};
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      // Beside the box or circle drawn at the left, and the gap after it.
      return {{client.right - scaled(13) - scaled(4), client.bottom}, DT_SINGLELINE};
    case ControlKind::Frame:
      // The caption stands on the top border, from 10 pixels in, with room for the border's end.
      return {{client.right - 2 * 10, client.bottom}, DT_SINGLELINE};
    default: {
      const bool oneLine = (GetWindowLongPtrW(control, GWL_STYLE) & SS_CENTERIMAGE) != 0;
      return {{client.right, client.bottom}, static_cast<UINT>(oneLine ? DT_SINGLELINE : DT_WORDBREAK | DT_EXPANDTABS)};
    }
  }
}

// A failure line for each caption of `window` that does not fit its box.
std::string Clipped(HWND window, const WindowLayout& layout, int dpi) {
  std::ostringstream clipped;
  for (const ControlLayout& control : layout.controls) {
    if (control.caption.empty() || control.kind == ControlKind::TextBox ||
        control.kind == ControlKind::MultiLineTextBox) {
      continue;
    }
    const HWND built = Control(window, std::string(control.name).c_str());
    if (built == nullptr) continue;
    const Room room = RoomOf(built, control, dpi);
    const SIZE needed = Measured(built, TextOf(built), room.format, room.size.cx);
    if (needed.cx > room.size.cx || needed.cy > room.size.cy) {
      clipped << control.name << ": needs " << needed.cx << " x " << needed.cy << ", has " << room.size.cx << " x "
              << room.size.cy << "\n";
    }
  }
  return clipped.str();
}

// The lines of the opening help, which break where they were written.
std::vector<std::u16string_view> OpeningLines() {
  std::vector<std::u16string_view> lines;
  std::u16string_view text = kHelpText;
  for (int line = 0; line < 19; ++line) {
    const std::size_t end = text.find(u"\r\n");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

constexpr int kDpiSettings[] = {96, 144, 192};

class TextFitTest : public ::testing::Test {
 protected:
  ~TextFitTest() override {
    if (about_ != nullptr && IsWindow(about_)) DestroyWindow(about_);
  }

  testing::TempFolder folder_;
  testing::FakePlatform fake_;
  Rename main_{fake_, folder_.Path()};
  HWND about_ = ShowAboutQuillmark();
};

TEST_F(TextFitTest, EveryCaptionFitsItsBox) {
  for (const int dpi : kDpiSettings) {
    SCOPED_TRACE(std::to_string(dpi) + " dots per inch");
    LayOutAt(main_.window(), dpi);
    LayOutAt(about_, dpi);
    EXPECT_EQ(Clipped(main_.window(), RenameLayout(), dpi), "");
    EXPECT_EQ(Clipped(about_, AboutQuillmarkLayout(), dpi), "");
  }
}

// Text1 wraps what is too long for it at blanks; each line of the opening help fits its width, so
// that line stands alone, breaking where it was written (blanks at its end may hang past the edge).
TEST_F(TextFitTest, EachLineOfTheOpeningHelpIsOneLineOfText1) {
  const HWND text1 = Control(about_, "Text1");
  const std::vector<std::u16string_view> lines = OpeningLines();
  for (const int dpi : kDpiSettings) {
    SCOPED_TRACE(std::to_string(dpi) + " dots per inch");
    LayOutAt(about_, dpi);
    RECT format;
    SendMessageW(text1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    std::size_t start = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      SCOPED_TRACE("line " + std::to_string(line + 1));
      std::u16string_view inked = lines[line];
      while (!inked.empty() && inked.back() == u' ') inked.remove_suffix(1);
      EXPECT_LE(Measured(text1, inked, DT_SINGLELINE, 0).cx, format.right - format.left);
      EXPECT_EQ(SendMessageW(text1, EM_LINEINDEX, line, 0), static_cast<LRESULT>(start));
      start += lines[line].size() + 2;
    }
    EXPECT_EQ(SendMessageW(text1, EM_LINEINDEX, lines.size(), 0), static_cast<LRESULT>(start)) << "after the hyphens";
  }
}

}  // namespace
}  // namespace quillmark
