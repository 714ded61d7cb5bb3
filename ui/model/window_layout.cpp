/*
 * Holds the fixed layouts of the rename, About and progress windows as constexpr tables, and
 * answers questions about any layout. It finds a control by name, gives a control's accessible
 * role and whether its kind takes focus, the first focusable control in tab order, and the push
 * button with a given role. Tab order comes from the layout's tabOrder names first, followed by
 * any control the list leaves out, in table order.
 */
#include "ui/model/window_layout.h"

#include <algorithm>

#include "engine/messages.h"
#include "ui/model/help_text.h"

namespace quillmark {

namespace {

using Kind = ControlKind;
// The special colours: System is the background of the rename window, and Transparent is used for
// lblAbout and three of the About window's labels, so what lies behind them shows.
constexpr Colour kSystem = Colour::System();
constexpr Colour kTransparent = Colour::Transparent();
// Typeface names shared by the fonts below: the first is the rename window's own font and that of
// two About labels, the second serves the lists and the Common Name box, and the third the other
// About labels.
constexpr std::u16string_view kTimes = u"Times New Roman";
constexpr std::u16string_view kArial = u"Arial";
constexpr std::u16string_view kComic = u"Comic Sans MS";

// Shared by the Filter Options frame and its option buttons and labels; the two character boxes
// inside it do not use them.
constexpr Colour kFilterBack = Colour::Given(128, 128, 255);
constexpr Colour kFilterText = Colour::Given(0, 0, 128);
// Used by the drive list, the directory list and the Common Name box; the file list uses the same
// family at 8.25.
constexpr Font kArial9{kArial, 9, FontStyle::Upright};

// clang-format off
constexpr ControlLayout kRenameControls[] = {
    {.name = "drvList", .kind = Kind::DriveList, .place = {240, 120, 2055, 345}, .background = Colour::Given(255, 224, 192), .font = kArial9, .accessibleName = u"Drives", .selection = ListSelection::One},
    {.name = "filList", .kind = Kind::FileList, .place = {2520, 120, 2535, 3450}, .background = Colour::Given(255, 255, 192), .text = Colour::Given(0, 0, 0), .font = Font{kArial, 8.25, FontStyle::Upright}, .accessibleName = u"Files", .typing = ListTyping::JumpToLetter, .selection = ListSelection::Toggle},
    {.name = "refrsh", .kind = Kind::PushButton, .place = {2640, 3600, 2295, 360}, .caption = u"Refresh ", .align = TextAlign::Centre, .accessibleName = u"Refresh"},
    {.name = "cmdBatchRename", .kind = Kind::PushButton, .place = {5280, 4440, 2535, 375}, .caption = u" Batch Rename", .align = TextAlign::Centre, .accessibleName = u"Batch Rename"},
    {.name = "chkCopy", .kind = Kind::CheckBox, .place = {5280, 5160, 2475, 375}, .caption = u"Rename To Copy", .background = Colour::Given(255, 192, 192), .text = Colour::Given(64, 0, 64), .accessibleName = u"Rename To Copy"},
    {.name = "dirList", .kind = Kind::DirectoryList, .place = {240, 555, 2055, 3405}, .background = Colour::Given(192, 255, 255), .font = kArial9, .accessibleName = u"Folders", .typing = ListTyping::JumpToLetter, .selection = ListSelection::One},
    {.name = "BatchOptions", .kind = Kind::Frame, .place = {5280, 3360, 2535, 975}, .caption = u"Common Name", .background = Colour::Given(192, 255, 192), .text = Colour::Given(64, 64, 0), .accessibleName = u"Common Name"},
    {.name = "batxt", .kind = Kind::TextBox, .container = "BatchOptions", .place = {120, 480, 2295, 375}, .caption = kCommonNamePlaceholder, .font = kArial9, .accessibleName = u"Common Name"},
    {.name = "cmdFilter", .kind = Kind::PushButton, .place = {5280, 2640, 2535, 375}, .caption = u"Filter and  Rename", .align = TextAlign::Centre, .accessibleName = u"Filter and Rename"},
    {.name = "frmFilterOptions", .kind = Kind::Frame, .place = {5280, 120, 2535, 2415}, .caption = u"Filter Options", .background = kFilterBack, .text = kFilterText, .accessibleName = u"Filter Options"},
    {.name = "chrB", .kind = Kind::TextBox, .container = "frmFilterOptions", .place = {1800, 480, 495, 480}, .accessibleName = u"Character B"},
    {.name = "chrA", .kind = Kind::TextBox, .container = "frmFilterOptions", .place = {720, 480, 495, 480}, .accessibleName = u"Character A"},
    {.name = "delopt", .kind = Kind::OptionButton, .container = "frmFilterOptions", .place = {120, 1680, 2295, 375}, .caption = u" Delete A", .background = kFilterBack, .text = kFilterText, .accessibleName = u"Delete A"},
    {.name = "convopt", .kind = Kind::OptionButton, .container = "frmFilterOptions", .place = {120, 1200, 2295, 375}, .caption = u" Convert A to B ", .background = kFilterBack, .text = kFilterText, .accessibleName = u"Convert A to B"},
    {.name = "Labelb", .kind = Kind::Label, .container = "frmFilterOptions", .place = {1320, 480, 375, 480}, .caption = u"B", .background = kFilterBack, .text = kFilterText, .align = TextAlign::Centre, .labelFor = "chrB"},
    {.name = "Labela", .kind = Kind::Label, .container = "frmFilterOptions", .place = {240, 480, 375, 480}, .caption = u"A", .background = kFilterBack, .text = kFilterText, .align = TextAlign::Centre, .labelFor = "chrA"},
    {.name = "lblAbout", .kind = Kind::ClickableLabel, .place = {2640, 5160, 1575, 495}, .caption = u"About", .background = kTransparent, .text = Colour::Given(192, 192, 0), .align = TextAlign::Centre, .accessibleName = u"About", .role = AccessibleRole::Button},
};

// Names all 17 controls of kRenameControls, so ControlsInTabOrder appends nothing for this window.
// The frame comes first, but frames take no focus, so FirstFocus passes over it to cmdFilter.
constexpr std::string_view kRenameTabOrder[] = {
    "frmFilterOptions", "cmdFilter", "BatchOptions", "dirList", "chkCopy", "batxt", "cmdBatchRename", "lblAbout",
    "Labela", "Labelb", "convopt", "delopt", "chrA", "chrB", "refrsh", "filList", "drvList",
};
// clang-format on

constexpr WindowLayout kRename{.name = "Rename",
                               .title = kApplicationTitle,
                               .clientWidth = 8055,
                               .clientHeight = 5610,
                               .background = kSystem,
                               .backgroundPicture = "background.jpg",
                               .font = Font{kTimes, 14.25, FontStyle::Italic},
                               .labelText = LabelText::OneLine,
                               .controls = kRenameControls,
                               .tabOrder = kRenameTabOrder,
                               .placement = WindowPlacement::System,
                               .escape = EscapeKey::Nothing};

// The About window's title labels use pale yellow behind dark teal text. The labels with a
// transparent background use pale yellow as their text colour against the window's own background.
constexpr Colour kPaleYellow = Colour::Given(255, 255, 192);
constexpr Colour kDarkTeal = Colour::Given(0, 64, 64);

// clang-format off
constexpr ControlLayout kAboutControls[] = {
    {.name = "Text1", .kind = Kind::MultiLineTextBox, .place = {240, 2520, 3135, 1695}, .caption = kHelpText, .accessibleName = u"Help / User Agreement / Tips"},
    {.name = "Label2", .kind = Kind::Label, .place = {120, 120, 3375, 375}, .caption = u"Quillmark 2000", .background = kPaleYellow, .text = kDarkTeal, .font = Font{kTimes, 14.25, FontStyle::Italic}, .align = TextAlign::Centre},
    {.name = "Label3", .kind = Kind::Label, .place = {2400, 600, 1095, 255}, .caption = u"version 1.0", .background = kPaleYellow, .text = kDarkTeal, .font = Font{kComic, 9.75, FontStyle::Upright}, .align = TextAlign::Centre},
    {.name = "Image1", .kind = Kind::Picture, .place = {120, 960, 915, 1260}, .picture = "about.jpg"},
    {.name = "Label6", .kind = Kind::Label, .place = {1080, 1440, 2415, 855}, .caption = u"The Quillmark Desk\n7 Imaginary Lane\nNowhere Town, Fictionland", .background = kTransparent, .text = kPaleYellow, .font = Font{kComic, 9.75, FontStyle::Upright}},
    {.name = "Label5", .kind = Kind::Label, .place = {1080, 960, 2535, 495}, .caption = u"Like it? Send the makers a postcard at:", .background = kTransparent, .text = kPaleYellow, .font = Font{kComic, 8.25, FontStyle::Upright}, .align = TextAlign::Centre},
    {.name = "Label4", .kind = Kind::Label, .place = {120, 600, 2175, 255}, .caption = u"by the Quillmark team", .background = kPaleYellow, .text = kDarkTeal, .font = Font{kComic, 11.25, FontStyle::Upright}},
    {.name = "Label1", .kind = Kind::Label, .place = {240, 2280, 3135, 255}, .caption = u"Help /  User Agreement / Tips", .background = kTransparent, .text = kPaleYellow, .font = Font{kTimes, 11.25, FontStyle::Italic}, .align = TextAlign::Centre},
};

// Image1 is not named, so ControlsInTabOrder appends it after Label2. A picture takes no focus, so
// it never becomes FirstFocus; that is Text1, the multi-line box, which comes first.
constexpr std::string_view kAboutTabOrder[] = {"Text1", "Label1", "Label4", "Label5", "Label6", "Label3", "Label2"};
// clang-format on

constexpr WindowLayout kAboutQuillmark{.name = "AboutQuillmark",
                                       .title = u"About Quillmark 2000",
                                       .clientWidth = 3600,
                                       .clientHeight = 4245,
                                       .background = Colour::Given(0, 128, 128),
                                       .backgroundPicture = "",
                                       .font = std::nullopt,
                                       .labelText = LabelText::Wrapped,
                                       .controls = kAboutControls,
                                       .tabOrder = kAboutTabOrder,
                                       // It has no owner: the main window opens it without one.
                                       .placement = WindowPlacement::CentredOnScreen,
                                       .escape = EscapeKey::CloseWindow};

// clang-format off
constexpr ControlLayout kProgressControls[] = {
    {.name = "lblTask", .kind = Kind::Label, .place = {240, 180, 4920, 285}},
    {.name = "lblFile", .kind = Kind::Label, .place = {240, 510, 4920, 285}},
    {.name = "barProgress", .kind = Kind::ProgressBar, .place = {240, 870, 4920, 285}, .accessibleName = u"Progress"},
    {.name = "lblCount", .kind = Kind::Label, .place = {240, 1320, 3000, 285}},
    {.name = "cmdStop", .kind = Kind::PushButton, .place = {3840, 1290, 1320, 375}, .caption = u"Stop", .align = TextAlign::Centre, .button = ButtonRole::Cancel},
};

// cmdStop is the only control of the progress window whose kind takes focus. As its only push
// button, it is what ButtonOf(ProgressLayout(), ButtonRole::Cancel) returns.
constexpr std::string_view kProgressTabOrder[] = {"cmdStop"};
// clang-format on

constexpr WindowLayout kProgress{.name = "Progress",
                                 .title = kApplicationTitle,
                                 .clientWidth = 5400,
                                 .clientHeight = 1890,
                                 .background = Colour::System(),
                                 .backgroundPicture = "",
                                 .font = std::nullopt,
                                 .labelText = LabelText::OneLine,
                                 .controls = kProgressControls,
                                 .tabOrder = kProgressTabOrder,
                                 .placement = WindowPlacement::CentredOnOwner,
                                 .escape = EscapeKey::PressCancelButton};

}  // namespace

// Each returns a namespace-scope constexpr object, which has static storage, so the reference and
// every string_view in it stay valid for the whole run.
const WindowLayout& RenameLayout() { return kRename; }
const WindowLayout& AboutQuillmarkLayout() { return kAboutQuillmark; }
const WindowLayout& ProgressLayout() { return kProgress; }

// A linear search in table order; the first control with that name is returned, or null when the
// window has none by that name.
const ControlLayout* FindControl(const WindowLayout& window, std::string_view name) {
  const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                  [&](const ControlLayout& control) { return control.name == name; });
  return found == window.controls.end() ? nullptr : &*found;
}

// A role set on the control itself wins; OfKind takes it from the kind. For example, lblAbout is a
// ClickableLabel, which would read as Label, but it is set to Button.
AccessibleRole AccessibleRoleOf(const ControlLayout& control) {
  if (control.role != AccessibleRole::OfKind) return control.role;
  switch (control.kind) {
    case ControlKind::DriveList:
      return AccessibleRole::ComboBox;
    case ControlKind::DirectoryList:
    case ControlKind::FileList:
      return AccessibleRole::List;
    case ControlKind::PushButton:
      return AccessibleRole::Button;
    case ControlKind::CheckBox:
      return AccessibleRole::CheckBox;
    case ControlKind::OptionButton:
      return AccessibleRole::OptionButton;
    case ControlKind::Frame:
      return AccessibleRole::Grouping;
    case ControlKind::TextBox:
    case ControlKind::MultiLineTextBox:
      return AccessibleRole::Text;
    case ControlKind::Label:
    case ControlKind::ClickableLabel:
      return AccessibleRole::Label;
    case ControlKind::Picture:
      return AccessibleRole::Picture;
    case ControlKind::ProgressBar:
      return AccessibleRole::ProgressBar;
  }
  // Reached only when the kind matches no case above; it falls back to the plainest role.
  return AccessibleRole::Label;
}

// Frames, both kinds of label, pictures and progress bars never take focus; any kind not listed
// here does.
bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::ClickableLabel:
    case ControlKind::Picture:
    case ControlKind::ProgressBar:
      return false;
    default:
      return true;
  }
}

// Walks ControlsInTabOrder and returns the first control whose kind takes focus, or null when none
// does. For the progress window that is cmdStop.
const ControlLayout* FirstFocus(const WindowLayout& window) {
  for (const ControlLayout* control : ControlsInTabOrder(window)) {
    if (TakesFocus(control->kind)) return control;
  }
  return nullptr;
}

// The first push button in table order whose role is `role`; a control of any other kind is
// skipped whatever its button field holds.
const ControlLayout* ButtonOf(const WindowLayout& window, ButtonRole role) {
  const auto found = std::find_if(window.controls.begin(), window.controls.end(), [&](const ControlLayout& control) {
    return control.kind == ControlKind::PushButton && control.button == role;
  });
  return found == window.controls.end() ? nullptr : &*found;
}

// tabOrder names come first, and a name not found in the table is dropped. Every control not named
// then follows in table order, so each control appears exactly once when tabOrder names none
// twice.
std::vector<const ControlLayout*> ControlsInTabOrder(const WindowLayout& window) {
  std::vector<const ControlLayout*> ordered;
  ordered.reserve(window.controls.size());
  for (const std::string_view name : window.tabOrder) {
    if (const ControlLayout* control = FindControl(window, name); control != nullptr) ordered.push_back(control);
  }
  // A linear search of tabOrder for each control, which costs little for tables of at most 17
  // controls.
  for (const ControlLayout& control : window.controls) {
    if (std::find(window.tabOrder.begin(), window.tabOrder.end(), control.name) == window.tabOrder.end())
      ordered.push_back(&control);
  }
  return ordered;
}

}  // namespace quillmark
