#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillmark {

// The layout of the program's two windows as data, for every front end to build its windows
// from: which controls there are, where they stand and how they look when the window opens. It
// holds no behaviour: what a control does when used is decided by the window model's controller.

enum class ControlKind {
  DriveList,
  DirectoryList,
  FileList,
  PushButton,
  CheckBox,
  OptionButton,
  Frame,
  TextBox,           // one line
  MultiLineTextBox,  // several lines, read-only, vertical scroll bar
  Label,
  ClickableLabel,  // a label that reacts to a click
  Picture,         // stretched to its box
  ProgressBar,     // how much of a long task is done
};

// A place in twips (1440 to the inch; 15 to the pixel at 96 dots per inch), relative to the
// client area of the control's container.
struct Twips {
  int left;
  int top;
  int width;
  int height;
};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// A colour as the layout gives it: the platform's own for that kind of control, none at all (the
// container shows through), or a given one.
struct Colour {
  enum class Source { System, Transparent, Given };
  Source source = Source::System;
  Rgb rgb{};

  static constexpr Colour System() { return {}; }
  static constexpr Colour Transparent() { return {Source::Transparent, {}}; }
  static constexpr Colour Given(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Source::Given, {red, green, blue}};
  }
};

enum class FontStyle { Upright, Italic };

// Every font is of normal weight and the ANSI character set.
struct Font {
  std::u16string_view family;
  double points;
  FontStyle style;
};

enum class TextAlign { Left, Centre };

// What a typed letter does in a list. The window model finds the row; the front end reports the
// letter and moves nothing itself.
enum class ListTyping {
  None,          // not a list
  JumpToLetter,  // the current row moves to the next name that starts with the letter; the
                 // selection stays as it is
};

// How the rows of a list are chosen.
enum class ListSelection {
  None,    // not a list
  One,     // one row at a time, the current one
  Toggle,  // any number, each switched on or off by a click or the space bar; Ctrl+A selects
           // every row, or none when every row already is
};

// What a push button is to its window: Enter anywhere presses its default button, Esc its cancel
// button (and the close box asks for it too).
enum class ButtonRole { Plain, Default, Cancel };

// What a screen reader calls a control. Each kind has its own (AccessibleRoleOf); a control that
// works as another kind says so.
enum class AccessibleRole {
  OfKind,
  ComboBox,
  List,
  Button,
  CheckBox,
  OptionButton,
  Grouping,
  Text,
  Label,
  Picture,
  ProgressBar,
};

struct ControlLayout {
  std::string_view name;  // the control's objectName
  ControlKind kind = ControlKind::Label;
  std::string_view container = {};  // a frame's name, or empty for the window itself
  Twips place = {};
  std::u16string_view caption = {};  // caption or initial text
  Colour background = Colour::System();
  Colour text = Colour::System();
  std::optional<Font> font = std::nullopt;  // none: the container's font
  TextAlign align = TextAlign::Left;
  std::string_view picture = {};  // for a Picture: the file name of its picture among the assets
  // What a screen reader calls the control, beside the role its kind gives it (a ClickableLabel
  // is announced as a button). Empty where the caption says it already (labels) or where there is
  // nothing to say (a picture that only decorates).
  std::u16string_view accessibleName = {};
  ListTyping typing = ListTyping::None;
  ListSelection selection = ListSelection::None;
  ButtonRole button = ButtonRole::Plain;
  AccessibleRole role = AccessibleRole::OfKind;
  // For a label: the box a screen reader names by it (a one-character box by the letter beside it).
  std::string_view labelFor = {};
};

// Where a window opens: where the system puts it, centred on the screen's work area, or centred
// over the window that owns it.
enum class WindowPlacement { System, CentredOnScreen, CentredOnOwner };

// What Esc does in a window, wherever the focus is.
enum class EscapeKey {
  Nothing,
  PressCancelButton,  // as a click on the window's cancel button
  CloseWindow,
};

// How the labels of a window set their text: one line centred in the box, or wrapped at blanks
// from the top of the box.
enum class LabelText { OneLine, Wrapped };

struct WindowLayout {
  std::string_view name;  // the window's objectName
  std::u16string_view title;
  int clientWidth;   // twips
  int clientHeight;  // twips
  Colour background;
  std::string_view backgroundPicture;  // drawn unscaled at the top left; empty for none
  std::optional<Font> font;            // none: the platform's default user-interface font
  LabelText labelText;
  std::span<const ControlLayout> controls;  // in the order of the layout's own tables
  // The keyboard order, by name; a control left out has no place in it.
  std::span<const std::string_view> tabOrder;
  WindowPlacement placement = WindowPlacement::System;
  EscapeKey escape = EscapeKey::Nothing;
};

// The main window `Rename`, the About window `AboutQuillmark`, and `Progress`, the small window a
// long command shows over the main window: what is being done, the file in hand, a bar, how many
// of how many, and Stop.
const WindowLayout& RenameLayout();
const WindowLayout& AboutQuillmarkLayout();
const WindowLayout& ProgressLayout();

// The control called `name` in `window`, or null.
const ControlLayout* FindControl(const WindowLayout& window, std::string_view name);

// The role a screen reader gives `control`: its own where the table gives one, else its kind's.
AccessibleRole AccessibleRoleOf(const ControlLayout& control);

// Whether a control of `kind` can hold the input focus (frames, labels, pictures and bars cannot).
bool TakesFocus(ControlKind kind);

// The control that has the focus when the window opens or becomes active again with nothing else
// to hand it back to: the first of the keyboard order that can hold it; null for none.
const ControlLayout* FirstFocus(const WindowLayout& window);

// The window's button of `role` (its default or cancel button), or null when it has none.
const ControlLayout* ButtonOf(const WindowLayout& window, ButtonRole role);

// Every control of `window`, those of the keyboard order first and in it, then the others in the
// order of the table. Front ends create the controls in this order, which makes it the order of
// the Tab key (and of stacking), and puts each frame before what it holds.
std::vector<const ControlLayout*> ControlsInTabOrder(const WindowLayout& window);

}  // namespace quillmark
