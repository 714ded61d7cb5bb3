#include "ui/model/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/model/control_rules.h"

namespace quillmark {
namespace {

// The controls in the order a front end creates them.
std::vector<std::string> TabOrder(const WindowLayout& window) {
  std::vector<std::string> names;
  for (const ControlLayout* control : ControlsInTabOrder(window)) names.emplace_back(control->name);
  return names;
}

// Where `name` stands in the creation order.
std::size_t Position(const WindowLayout& window, std::string_view name) {
  const std::vector<std::string> order = TabOrder(window);
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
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
  // The picture takes no focus and comes last.
  EXPECT_EQ(TabOrder(window),
            (std::vector<std::string>{"Text1", "Label1", "Label4", "Label5", "Label6", "Label3", "Label2", "Image1"}));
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
      EXPECT_LT(Position(window, container->name), Position(window, control.name)) << control.name;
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

// The keys of each window, from its layout: Enter presses the focused push button only (no window
// has a default button), Esc presses the progress window's Stop, closes About and does nothing in
// the main window; F1 opens About from the main window; a key held down repeats none of it.
TEST(WindowKeyRule, EachWindowAnswersItsKeysFromItsLayout) {
  const WindowLayout& rename = RenameLayout();
  const WindowLayout& progress = ProgressLayout();
  const WindowLayout& about = AboutQuillmarkLayout();
  constexpr KeyPress kFirst = KeyPress::First;
  constexpr KeyPress kRepeat = KeyPress::Repeat;
  // clang-format off
  const struct { const WindowLayout* window; WindowKey key; KeyPress press; std::string_view focused; KeyVerdict verdict; std::string_view button; } kCases[] = {
      {&rename,   WindowKey::Enter,  kFirst,  "cmdFilter", KeyVerdict::PressButton, "cmdFilter"},
      {&rename,   WindowKey::Enter,  kRepeat, "cmdFilter", KeyVerdict::Pass,        ""},
      {&rename,   WindowKey::Enter,  kFirst,  "chrA",      KeyVerdict::Pass,        ""},  // no default button
      {&rename,   WindowKey::Escape, kFirst,  "cmdFilter", KeyVerdict::Pass,        ""},  // no cancel button
      {&rename,   WindowKey::Help,   kFirst,  "chrA",      KeyVerdict::OpenAbout,   ""},
      {&rename,   WindowKey::Help,   kFirst,  "",          KeyVerdict::OpenAbout,   ""},
      {&rename,   WindowKey::Other,  kFirst,  "cmdFilter", KeyVerdict::Pass,        ""},
      {&progress, WindowKey::Enter,  kFirst,  "cmdStop",   KeyVerdict::PressButton, "cmdStop"},
      {&progress, WindowKey::Escape, kFirst,  "cmdStop",   KeyVerdict::PressButton, "cmdStop"},
      {&progress, WindowKey::Escape, kFirst,  "",          KeyVerdict::PressButton, "cmdStop"},
      // The repeats of an Enter pressed on the confirmation box and held while it closes.
      {&progress, WindowKey::Enter,  kRepeat, "cmdStop",   KeyVerdict::Pass,        ""},
      {&progress, WindowKey::Escape, kRepeat, "cmdStop",   KeyVerdict::Pass,        ""},
      {&progress, WindowKey::Help,   kFirst,  "cmdStop",   KeyVerdict::Pass,        ""},
      {&about,    WindowKey::Escape, kFirst,  "Text1",     KeyVerdict::CloseWindow, ""},
      {&about,    WindowKey::Enter,  kFirst,  "Text1",     KeyVerdict::Pass,        ""},
      {&about,    WindowKey::Help,   kFirst,  "Text1",     KeyVerdict::Pass,        ""},
  };
  // clang-format on
  for (const auto& row : kCases) {
    const KeyAnswer answer = WindowKeyRule(*row.window, row.key, row.press, row.focused);
    EXPECT_EQ(answer.verdict, row.verdict)
        << row.window->name << " " << static_cast<int>(row.key) << " on " << row.focused;
    EXPECT_EQ(answer.button, row.button) << row.window->name << " " << static_cast<int>(row.key) << " on "
                                         << row.focused;
  }
}

// Both lists move to the next name that starts with a typed letter, in either case, and wrap round
// to the top; a letter no name starts with moves nothing.
TEST(RowForLetter, MovesToTheNextNameStartingWithTheLetter) {
  const std::vector<std::u16string_view> names{u"apple", u"Banana", u"berry", u"cherry", u"bean"};
  const auto nameOf = [&](std::size_t row) { return names[row]; };
  // clang-format off
  const struct { int current; char16_t letter; std::optional<std::size_t> row; } kCases[] = {
      {-1, u'b', 1},             // no current row: from the top
      {1,  u'b', 2},             // the next one after the current row
      {2,  u'B', 4},             // either case
      {4,  u'b', 1},             // round to the top again
      {0,  u'a', 0},             // the only one is the current row itself
      {3,  u'z', std::nullopt},  // no name starts with it
  };
  // clang-format on
  for (const auto& row : kCases) {
    EXPECT_EQ(RowForLetter(names.size(), row.current, row.letter, nameOf), row.row)
        << "from " << row.current << " by " << static_cast<char>(row.letter);
  }
  EXPECT_EQ(RowForLetter(0, -1, u'a', nameOf), std::nullopt);
}

// The keys that move a list's current row: by a row, by the rows shown less one, or to an end,
// never past either end; with no current row they count from the first row.
TEST(RowForKey, MovesByARowAPageOrToAnEnd) {
  // clang-format off
  const struct { ListKey key; int current; int rows; int page; int row; } kCases[] = {
      {ListKey::Down,     3, 10, 4, 4},
      {ListKey::Up,       3, 10, 4, 2},
      {ListKey::Up,       0, 10, 4, 0},   // not past the first row
      {ListKey::Down,     9, 10, 4, 9},   // nor past the last
      {ListKey::PageDown, 3, 10, 4, 6},   // one row of the last page stays in sight
      {ListKey::PageDown, 8, 10, 4, 9},
      {ListKey::PageUp,   5, 10, 4, 2},
      {ListKey::PageUp,   1, 10, 4, 0},
      {ListKey::PageDown, 3, 10, 1, 4},   // a page of one row still moves
      {ListKey::Home,     7, 10, 4, 0},
      {ListKey::End,      2, 10, 4, 9},
      {ListKey::Down,    -1, 10, 4, 0},   // no current row: the first row
      {ListKey::Up,      -1, 10, 4, 0},
      {ListKey::PageDown,-1, 10, 4, 3},
      {ListKey::End,     -1, 10, 4, 9},
      {ListKey::Down,    -1,  0, 4, -1},  // an empty list has no row to move to
  };
  // clang-format on
  for (const auto& row : kCases) {
    EXPECT_EQ(RowForKey(row.key, row.current, row.rows, row.page), row.row)
        << static_cast<int>(row.key) << " from " << row.current << " of " << row.rows << " by " << row.page;
  }
}

// What each list does, as the table says it: both lists move by a typed letter; the file list
// selects any number of rows, the others one.
TEST(RenameLayout, ListBehaviour) {
  // clang-format off
  const struct { std::string_view name; ListTyping typing; ListSelection selection; } kCases[] = {
      {"drvList", ListTyping::None,         ListSelection::One},
      {"dirList", ListTyping::JumpToLetter, ListSelection::One},
      {"filList", ListTyping::JumpToLetter, ListSelection::Toggle},
  };
  // clang-format on
  for (const auto& row : kCases) {
    const ControlLayout* list = FindControl(RenameLayout(), row.name);
    ASSERT_NE(list, nullptr) << row.name;
    EXPECT_EQ(list->typing, row.typing) << row.name;
    EXPECT_EQ(list->selection, row.selection) << row.name;
  }
}

// The main window has neither a default nor a cancel button; the progress window's Stop is its
// cancel button, and About has no button at all.
TEST(AllLayouts, DefaultAndCancelButtons) {
  EXPECT_EQ(ButtonOf(RenameLayout(), ButtonRole::Default), nullptr);
  EXPECT_EQ(ButtonOf(RenameLayout(), ButtonRole::Cancel), nullptr);
  EXPECT_EQ(ButtonOf(ProgressLayout(), ButtonRole::Default), nullptr);
  ASSERT_NE(ButtonOf(ProgressLayout(), ButtonRole::Cancel), nullptr);
  EXPECT_EQ(ButtonOf(ProgressLayout(), ButtonRole::Cancel)->name, "cmdStop");
  EXPECT_EQ(ButtonOf(AboutQuillmarkLayout(), ButtonRole::Cancel), nullptr);
}

// A screen reader hears each control as what it does: the clickable label is a button.
TEST(RenameLayout, AccessibleRoles) {
  // clang-format off
  const struct { std::string_view name; AccessibleRole role; } kCases[] = {
      {"lblAbout", AccessibleRole::Button},
      {"cmdFilter", AccessibleRole::Button},
      {"convopt", AccessibleRole::OptionButton},
      {"chkCopy", AccessibleRole::CheckBox},
      {"drvList", AccessibleRole::ComboBox},
      {"filList", AccessibleRole::List},
      {"chrA", AccessibleRole::Text},
      {"Labela", AccessibleRole::Label},
      {"frmFilterOptions", AccessibleRole::Grouping},
  };
  // clang-format on
  for (const auto& row : kCases) {
    const ControlLayout* control = FindControl(RenameLayout(), row.name);
    ASSERT_NE(control, nullptr) << row.name;
    EXPECT_EQ(AccessibleRoleOf(*control), row.role) << row.name;
  }
}

// Each one-character box is named by the letter beside it; every label names a box of its window,
// or none.
TEST(AllLayouts, LabelsNameTheirBoxes) {
  EXPECT_EQ(FindControl(RenameLayout(), "Labela")->labelFor, "chrA");
  EXPECT_EQ(FindControl(RenameLayout(), "Labelb")->labelFor, "chrB");
  for (const WindowLayout* window : {&RenameLayout(), &AboutQuillmarkLayout(), &ProgressLayout()}) {
    for (const ControlLayout& control : window->controls) {
      if (control.labelFor.empty()) continue;
      const ControlLayout* box = FindControl(*window, control.labelFor);
      ASSERT_NE(box, nullptr) << control.name;
      EXPECT_EQ(box->kind, ControlKind::TextBox) << control.name;
    }
  }
}

// Each window opens with the focus on the first control of its keyboard order that can hold it.
TEST(AllLayouts, FirstFocus) {
  EXPECT_EQ(FirstFocus(RenameLayout())->name, "cmdFilter");
  EXPECT_EQ(FirstFocus(AboutQuillmarkLayout())->name, "Text1");
  EXPECT_EQ(FirstFocus(ProgressLayout())->name, "cmdStop");
}

// The main window opens where the system puts it; About, which has no owner, centred on the screen;
// the progress window centred over the main window.
TEST(AllLayouts, Placement) {
  EXPECT_EQ(RenameLayout().placement, WindowPlacement::System);
  EXPECT_EQ(AboutQuillmarkLayout().placement, WindowPlacement::CentredOnScreen);
  EXPECT_EQ(ProgressLayout().placement, WindowPlacement::CentredOnOwner);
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
