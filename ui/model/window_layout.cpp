#include "ui/model/window_layout.h"

#include <algorithm>

#include "engine/messages.h"
#include "ui/model/help_text.h"

namespace quillmark {

namespace {

using Kind = ControlKind;
constexpr Colour kSystem = Colour::System();
constexpr Colour kTransparent = Colour::Transparent();
constexpr std::optional<Font> kWindowFont = std::nullopt;
constexpr std::u16string_view kTimes = u"Times New Roman";
constexpr std::u16string_view kArial = u"Arial";
constexpr std::u16string_view kComic = u"Comic Sans MS";

constexpr Colour kFilterBack = Colour::Given(128, 128, 255);
constexpr Colour kFilterText = Colour::Given(0, 0, 128);
constexpr Font kArial9{kArial, 9, FontStyle::Upright};

// name, kind, container, place, caption, background, text, font, alignment, tab index, picture,
// accessible name
// clang-format off
constexpr ControlLayout kRenameControls[] = {
    {"drvList", Kind::DriveList, "", {240, 120, 2055, 345}, u"", Colour::Given(255, 224, 192), kSystem, kArial9,
     TextAlign::Left, 16, "", u"Drives"},
    {"filList", Kind::FileList, "", {2520, 120, 2535, 3450}, u"", Colour::Given(255, 255, 192), Colour::Given(0, 0, 0),
     Font{kArial, 8.25, FontStyle::Upright}, TextAlign::Left, 15, "", u"Files"},
    {"refrsh", Kind::PushButton, "", {2640, 3600, 2295, 360}, u"Refresh ", kSystem, kSystem, kWindowFont,
     TextAlign::Centre, 14, "", u"Refresh"},
    {"cmdBatchRename", Kind::PushButton, "", {5280, 4440, 2535, 375}, u" Batch Rename", kSystem, kSystem, kWindowFont,
     TextAlign::Centre, 6, "", u"Batch Rename"},
    {"chkCopy", Kind::CheckBox, "", {5280, 5160, 2475, 375}, u"Rename To Copy", Colour::Given(255, 192, 192),
     Colour::Given(64, 0, 64), kWindowFont, TextAlign::Left, 4, "", u"Rename To Copy"},
    {"dirList", Kind::DirectoryList, "", {240, 555, 2055, 3405}, u"", Colour::Given(192, 255, 255), kSystem, kArial9,
     TextAlign::Left, 3, "", u"Folders"},
    {"BatchOptions", Kind::Frame, "", {5280, 3360, 2535, 975}, u"Common Name", Colour::Given(192, 255, 192),
     Colour::Given(64, 64, 0), kWindowFont, TextAlign::Left, 2, "", u"Common Name"},
    {"batxt", Kind::TextBox, "BatchOptions", {120, 480, 2295, 375}, kCommonNamePlaceholder, kSystem, kSystem, kArial9,
     TextAlign::Left, 5, "", u"Common Name"},
    {"cmdFilter", Kind::PushButton, "", {5280, 2640, 2535, 375}, u"Filter and  Rename", kSystem, kSystem, kWindowFont,
     TextAlign::Centre, 1, "", u"Filter and Rename"},
    {"frmFilterOptions", Kind::Frame, "", {5280, 120, 2535, 2415}, u"Filter Options", kFilterBack, kFilterText,
     kWindowFont, TextAlign::Left, 0, "", u"Filter Options"},
    {"chrB", Kind::TextBox, "frmFilterOptions", {1800, 480, 495, 480}, u"", kSystem, kSystem, kWindowFont,
     TextAlign::Left, 13, "", u"Character B"},
    {"chrA", Kind::TextBox, "frmFilterOptions", {720, 480, 495, 480}, u"", kSystem, kSystem, kWindowFont,
     TextAlign::Left, 12, "", u"Character A"},
    {"delopt", Kind::OptionButton, "frmFilterOptions", {120, 1680, 2295, 375}, u" Delete A", kFilterBack, kFilterText,
     kWindowFont, TextAlign::Left, 11, "", u"Delete A"},
    {"convopt", Kind::OptionButton, "frmFilterOptions", {120, 1200, 2295, 375}, u" Convert A to B ", kFilterBack,
     kFilterText, kWindowFont, TextAlign::Left, 10, "", u"Convert A to B"},
    {"Labelb", Kind::Label, "frmFilterOptions", {1320, 480, 375, 480}, u"B", kFilterBack, kFilterText, kWindowFont,
     TextAlign::Centre, 9, "", u""},
    {"Labela", Kind::Label, "frmFilterOptions", {240, 480, 375, 480}, u"A", kFilterBack, kFilterText, kWindowFont,
     TextAlign::Centre, 8, "", u""},
    {"lblAbout", Kind::ClickableLabel, "", {2640, 5160, 1575, 495}, u"About", kTransparent, Colour::Given(192, 192, 0),
     kWindowFont, TextAlign::Centre, 7, "", u"About"},
};
// clang-format on

constexpr WindowLayout kRename{"Rename",
                               kApplicationTitle,
                               8055,
                               5610,
                               kSystem,
                               "background.jpg",
                               Font{kTimes, 14.25, FontStyle::Italic},
                               LabelText::OneLine,
                               kRenameControls};

constexpr Colour kPaleYellow = Colour::Given(255, 255, 192);
constexpr Colour kDarkTeal = Colour::Given(0, 64, 64);

// clang-format off
constexpr ControlLayout kAboutControls[] = {
    {"Text1", Kind::MultiLineTextBox, "", {240, 2520, 3135, 1695}, kHelpText, kSystem, kSystem, kWindowFont,
     TextAlign::Left, 0, "", u"Help / User Agreement / Tips"},
    {"Label2", Kind::Label, "", {120, 120, 3375, 375}, u"Quillmark 2000", kPaleYellow, kDarkTeal,
     Font{kTimes, 14.25, FontStyle::Italic}, TextAlign::Centre, 6, "", u""},
    {"Label3", Kind::Label, "", {2400, 600, 1095, 255}, u"version 1.0", kPaleYellow, kDarkTeal,
     Font{kComic, 9.75, FontStyle::Upright}, TextAlign::Centre, 5, "", u""},
    {"Image1", Kind::Picture, "", {120, 960, 915, 1260}, u"", kSystem, kSystem, kWindowFont, TextAlign::Left, -1,
     "about.jpg", u""},
    {"Label6", Kind::Label, "", {1080, 1440, 2415, 855},
     u"The Quillmark Desk\n7 Imaginary Lane\nNowhere Town, Fictionland", kTransparent, kPaleYellow,
     Font{kComic, 9.75, FontStyle::Upright}, TextAlign::Left, 4, "", u""},
    {"Label5", Kind::Label, "", {1080, 960, 2535, 495}, u"Like it? Send the makers a postcard at:", kTransparent,
     kPaleYellow, Font{kComic, 8.25, FontStyle::Upright}, TextAlign::Centre, 3, "", u""},
    {"Label4", Kind::Label, "", {120, 600, 2175, 255}, u"by the Quillmark team", kPaleYellow, kDarkTeal,
     Font{kComic, 11.25, FontStyle::Upright}, TextAlign::Left, 2, "", u""},
    {"Label1", Kind::Label, "", {240, 2280, 3135, 255}, u"Help /  User Agreement / Tips", kTransparent, kPaleYellow,
     Font{kTimes, 11.25, FontStyle::Italic}, TextAlign::Centre, 1, "", u""},
};
// clang-format on

constexpr WindowLayout kAboutQuillmark{
    "AboutQuillmark", u"About Quillmark 2000", 3600,          4245, Colour::Given(0, 128, 128), "",
    std::nullopt,     LabelText::Wrapped,      kAboutControls};

}  // namespace

const WindowLayout& RenameLayout() { return kRename; }
const WindowLayout& AboutQuillmarkLayout() { return kAboutQuillmark; }

const ControlLayout* FindControl(const WindowLayout& window, std::string_view name) {
  const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                  [&](const ControlLayout& control) { return control.name == name; });
  return found == window.controls.end() ? nullptr : &*found;
}

}  // namespace quillmark
