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
};

// The main window `Rename`, the About window `AboutQuillmark`, and `Progress`, the small window a
// long command shows over the main window: what is being done, the file in hand, a bar, how many
// of how many, and Stop.
const WindowLayout& RenameLayout();
const WindowLayout& AboutQuillmarkLayout();
const WindowLayout& ProgressLayout();

// The control called `name` in `window`, or null.
const ControlLayout* FindControl(const WindowLayout& window, std::string_view name);

// Every control of `window`, those of the keyboard order first and in it, then the others in the
// order of the table. Front ends create the controls in this order, which makes it the order of
// the Tab key (and of stacking), and puts each frame before what it holds.
std::vector<const ControlLayout*> ControlsInTabOrder(const WindowLayout& window);

}  // namespace quillmark
