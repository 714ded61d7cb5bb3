#include "ui/model/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ui/model/control_rules.h"

namespace quillmark {
namespace {

std::vector<std::string> TabOrder(const WindowLayout& window) {
  std::vector<const ControlLayout*> ordered;
  for (const ControlLayout& control : window.controls) {
    if (control.tabIndex >= 0) ordered.push_back(&control);
  }
  std::sort(ordered.begin(), ordered.end(), [](auto* left, auto* right) { return left->tabIndex < right->tabIndex; });
  std::vector<std::string> names;
  for (const ControlLayout* control : ordered) names.emplace_back(control->name);
  return names;
}

TEST(RenameLayout, WindowSettings) {
  const WindowLayout& window = RenameLayout();
  EXPECT_EQ(window.name, "Rename");
  EXPECT_EQ(window.title, u"Quillmark 2000");
  EXPECT_EQ(window.clientWidth, 8055);
  EXPECT_EQ(window.clientHeight, 5610);
  EXPECT_EQ(window.background.source, Colour::Source::System);
  ASSERT_TRUE(window.font.has_value());
  EXPECT_EQ(window.font->family, u"Times New Roman");
  EXPECT_EQ(window.font->points, 14.25);
  EXPECT_EQ(window.font->style, FontStyle::Italic);
  EXPECT_EQ(window.controls.size(), 17u);
}

TEST(RenameLayout, KeyboardOrderVisitsEveryControlOnce) {
  EXPECT_EQ(TabOrder(RenameLayout()),
            (std::vector<std::string>{"frmFilterOptions", "cmdFilter", "BatchOptions", "dirList", "chkCopy", "batxt",
                                      "cmdBatchRename", "lblAbout", "Labela", "Labelb", "convopt", "delopt", "chrA",
                                      "chrB", "refrsh", "filList", "drvList"}));
}

TEST(AboutQuillmarkLayout, WindowSettingsAndKeyboardOrder) {
  const WindowLayout& window = AboutQuillmarkLayout();
  EXPECT_EQ(window.name, "AboutQuillmark");
  EXPECT_EQ(window.title, u"About Quillmark 2000");
  EXPECT_EQ(window.clientWidth, 3600);
  EXPECT_EQ(window.clientHeight, 4245);
  EXPECT_EQ(window.background.source, Colour::Source::Given);
  EXPECT_EQ(window.background.rgb.red, 0);
  EXPECT_EQ(window.background.rgb.green, 128);
  EXPECT_EQ(window.background.rgb.blue, 128);
  EXPECT_FALSE(window.font.has_value());
  EXPECT_EQ(TabOrder(window),
            (std::vector<std::string>{"Text1", "Label1", "Label4", "Label5", "Label6", "Label3", "Label2"}));
  const ControlLayout* image1 = FindControl(window, "Image1");
  ASSERT_NE(image1, nullptr);
  EXPECT_EQ(image1->kind, ControlKind::Picture);
  EXPECT_EQ(image1->picture, "about.jpg");
}

// A front end builds the controls in keyboard order: a frame must come before what it holds, and
// everything must lie inside its frame without covering a neighbour. (lblAbout reaches past the
// window's bottom edge; the window simply cuts it off.)
TEST(RenameLayout, ContainersComeFirstAndHoldTheirControlsWithoutOverlap) {
  const WindowLayout& window = RenameLayout();
  std::set<std::string_view> names;
  for (const ControlLayout& control : window.controls) {
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    Twips outer{0, 0, window.clientWidth, std::numeric_limits<int>::max() / 2};
    if (!control.container.empty()) {
      const ControlLayout* container = FindControl(window, control.container);
      ASSERT_NE(container, nullptr) << control.name;
      EXPECT_EQ(container->kind, ControlKind::Frame);
      EXPECT_LT(container->tabIndex, control.tabIndex) << control.name;
      outer = {0, 0, container->place.width, container->place.height};
    }
    EXPECT_GE(control.place.left, outer.left) << control.name;
    EXPECT_GE(control.place.top, outer.top) << control.name;
    EXPECT_LE(control.place.left + control.place.width, outer.width) << control.name;
    EXPECT_LE(control.place.top + control.place.height, outer.height) << control.name;
    for (const ControlLayout& other : window.controls) {
      if (&other == &control || other.container != control.container) continue;
      const bool apart = control.place.left + control.place.width <= other.place.left ||
                         other.place.left + other.place.width <= control.place.left ||
                         control.place.top + control.place.height <= other.place.top ||
                         other.place.top + other.place.height <= control.place.top;
      EXPECT_TRUE(apart) << control.name << " covers " << other.name;
    }
  }
}

TEST(CommonNameOnFocus, EmptiesOnlyWhenTheFocusMovesIn) {
  EXPECT_EQ(CommonNameOnFocus(FocusCause::Moved), FocusVerdict::Empty);
  EXPECT_EQ(CommonNameOnFocus(FocusCause::WindowActivated), FocusVerdict::Keep);
  EXPECT_EQ(CommonNameOnFocus(FocusCause::PopupClosed), FocusVerdict::Keep);
}

TEST(MainWindowKey, EnterPressesOnlyTheFocusedButtonAndF1OpensAbout) {
  // clang-format off
  const struct { WindowKey key; FocusedControl focused; KeyVerdict verdict; } kCases[] = {
      {WindowKey::Enter, FocusedControl::PushButton, KeyVerdict::PressFocusedButton},
      {WindowKey::Enter, FocusedControl::Other,      KeyVerdict::Pass},  // no default button
      {WindowKey::Help,  FocusedControl::Other,      KeyVerdict::OpenAbout},
      {WindowKey::Help,  FocusedControl::PushButton, KeyVerdict::OpenAbout},
      {WindowKey::Other, FocusedControl::PushButton, KeyVerdict::Pass},
  };
  // clang-format on
  for (const auto& row : kCases) {
    EXPECT_EQ(MainWindowKey(row.key, row.focused), row.verdict)
        << static_cast<int>(row.key) << " on " << static_cast<int>(row.focused);
  }
}

// Every control a user can reach or act on carries a name a screen reader can say; labels are read
// out by their own text, and the picture only decorates.
TEST(BothLayouts, EveryControlBeyondLabelsHasAnAccessibleName) {
  for (const WindowLayout* window : {&RenameLayout(), &AboutQuillmarkLayout()}) {
    for (const ControlLayout& control : window->controls) {
      const bool readOutAsItIs = control.kind == ControlKind::Label || control.kind == ControlKind::Picture;
      EXPECT_EQ(control.accessibleName.empty(), readOutAsItIs) << control.name;
    }
  }
  const auto nameOf = [](const WindowLayout& window, std::string_view control) {
    const ControlLayout* found = FindControl(window, control);
    return found != nullptr ? found->accessibleName : std::u16string_view(u"<missing>");
  };
  EXPECT_EQ(nameOf(RenameLayout(), "filList"), u"Files");
  EXPECT_EQ(nameOf(RenameLayout(), "chrA"), u"Character A");
  EXPECT_EQ(nameOf(RenameLayout(), "cmdFilter"), u"Filter and Rename");
  EXPECT_EQ(nameOf(AboutQuillmarkLayout(), "Text1"), u"Help / User Agreement / Tips");
}

}  // namespace
}  // namespace quillmark
