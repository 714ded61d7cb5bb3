#include "ui/win32/window_builder.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <functional>

#include "ui/win32/screen_units.h"
#include "ui/win32/win32_text.h"

namespace quillmark {

namespace {

constexpr wchar_t kBuiltProperty[] = L"QuillmarkBuiltWindow";
constexpr wchar_t kFrameClass[] = L"QuillmarkFrame";
// Identifiers 1 and 2 are IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int kFirstId = 100;
// The list that drops down below drvList.
constexpr int kDropDownPixels = 200;

COLORREF ColourRef(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// A frame: its colour, a thin etched border and its caption at the top left. It holds no
// controls; those stand above it as siblings.
LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* built = reinterpret_cast<const BuiltControl*>(GetWindowLongPtrW(frame, GWLP_USERDATA));
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT || built == nullptr) return DefWindowProcW(frame, message, wParam, lParam);

  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(frame, &paint);
  RECT client;
  GetClientRect(frame, &client);
  FillRect(dc, &client, built->background != nullptr ? built->background : GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ previousFont = SelectObject(dc, built->font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT border = client;
  border.top += metrics.tmHeight / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);

  const std::wstring caption = Wide(built->layout->caption);
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  RECT captionBox{8, 0, 8 + extent.cx + 4, metrics.tmHeight};
  FillRect(dc, &captionBox, built->background != nullptr ? built->background : GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  const Colour& text = built->layout->text;
  SetTextColor(dc, text.source == Colour::Source::Given ? ColourRef(text.rgb) : GetSysColor(COLOR_BTNTEXT));
  TextOutW(dc, 10, 0, caption.c_str(), static_cast<int>(caption.size()));
  SelectObject(dc, previousFont);
  EndPaint(frame, &paint);
  return 0;
}

void RegisterFrameClass() {
  static const bool registered = [] {
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof(frameClass);
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = GetModuleHandleW(nullptr);
    frameClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    frameClass.lpszClassName = kFrameClass;
    return RegisterClassExW(&frameClass) != 0;
  }();
  (void)registered;
}

struct Recipe {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle = 0;
};

Recipe RecipeOf(const ControlLayout& control, LabelText labelText) {
  const DWORD centred = control.align == TextAlign::Centre ? SS_CENTER : SS_LEFT;
  // One line, centred from top to bottom; or wrapped at blanks from the top.
  const DWORD labelLines = labelText == LabelText::OneLine ? SS_CENTERIMAGE : 0;
  switch (control.kind) {
    case ControlKind::DriveList:
      return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
    case ControlKind::DirectoryList:
      // Both lists hold no text: the window draws each row from the names it already holds, so a
      // folder of a million entries costs a count, not a million strings copied into the control.
      // Folders are indented by their depth.
      return {L"LISTBOX", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::FileList:
      // Simple multiple selection: a click or the space bar switches one entry.
      return {L"LISTBOX",
              LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
      // Never BS_DEFPUSHBUTTON: no button answers Enter for the window.
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP};
    case ControlKind::OptionButton:
      // Each a Tab stop of its own; the window clears the other one when one is chosen.
      return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP};
    case ControlKind::Frame:
      return {kFrameClass, 0};
    case ControlKind::TextBox:
      return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::MultiLineTextBox:
      return {L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::Label:
      return {L"STATIC", centred | labelLines | SS_NOPREFIX};
    case ControlKind::ClickableLabel:
      return {L"STATIC", centred | labelLines | SS_NOPREFIX | SS_NOTIFY};
    case ControlKind::Picture:
      return {L"STATIC", SS_OWNERDRAW};
    case ControlKind::ProgressBar:
      return {L"msctls_progress32", 0};
  }
  return {L"STATIC", 0};
}

// Where a control stands in its window: a frame's controls are placed from the frame's corner.
RECT PlaceInWindow(const WindowLayout& layout, const ControlLayout& control, int dpi) {
  RECT place = PixelsOf(control.place, dpi);
  if (!control.container.empty()) {
    if (const ControlLayout* frame = FindControl(layout, control.container); frame != nullptr) {
      const RECT origin = PixelsOf(frame->place, dpi);
      OffsetRect(&place, origin.left, origin.top);
    }
  }
  return place;
}

// The field of a drop-down list is as high as its font makes it; give it the table's height. How
// the item height maps to the closed height differs between systems, so the difference is
// measured and corrected until it is gone.
void SetClosedHeight(HWND comboBox, int height) {
  // Wine reports the item height two pixels above the one it was given, so the next setting
  // starts from the last one set rather than from what is read back.
  LRESULT field = SendMessageW(comboBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 4 && field != CB_ERR; ++attempt) {
    RECT closed;
    GetWindowRect(comboBox, &closed);
    const int difference = height - (closed.bottom - closed.top);
    if (difference == 0 || field + difference <= 0) return;
    field += difference;
    SendMessageW(comboBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

// How a control lays out its caption: the room it leaves the text, in pixels, and whether the text
// wraps at blanks or stays on one line. None for a control whose text is typed or listed.
struct CaptionRoom {
  SIZE size;
  UINT format;
};

std::optional<CaptionRoom> CaptionRoomOf(HWND control, ControlKind kind, int dpi) {
  RECT client;
  GetClientRect(control, &client);
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  switch (kind) {
    case ControlKind::PushButton:
      // Inside the button's edges (the focus rectangle, drawn around the text, may touch it).
      return CaptionRoom{{client.right - 2 * scaled(2), client.bottom}, DT_SINGLELINE};
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      // Beside the mark and its gap, as DrawChoice places the text.
      return CaptionRoom{{client.right - scaled(13) - scaled(4), client.bottom}, DT_SINGLELINE};
    case ControlKind::Frame:
      // On the top border from 10 pixels in, as FrameProc draws it, and as far from the other end.
      return CaptionRoom{{client.right - 2 * 10, client.bottom}, DT_SINGLELINE};
    case ControlKind::Label:
    case ControlKind::ClickableLabel: {
      const bool oneLine = (GetWindowLongPtrW(control, GWL_STYLE) & SS_CENTERIMAGE) != 0;
      return CaptionRoom{{client.right, client.bottom}, static_cast<UINT>(oneLine ? DT_SINGLELINE : DT_WORDBREAK)};
    }
    default:
      return std::nullopt;
  }
}

// Whether `text` in `font`, laid out as `room` says, stays within it.
bool Fits(HDC dc, HFONT font, const std::wstring& text, const CaptionRoom& room) {
  const HGDIOBJ previous = SelectObject(dc, font);
  RECT needed{0, 0, room.size.cx, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, room.format | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, previous);
  return needed.right - needed.left <= room.size.cx && needed.bottom - needed.top <= room.size.cy;
}

}  // namespace

BuiltWindow::~BuiltWindow() {
  if (window_ != nullptr && IsWindow(window_)) RemovePropW(window_, kBuiltProperty);
  for (const BuiltControl& control : controls_) {
    if (control.background != nullptr) DeleteObject(control.background);
  }
  for (const auto& [key, font] : fonts_) DeleteObject(font);
  for (const HFONT font : fitted_) DeleteObject(font);
}

HFONT BuiltWindow::FontFor(const Font& font) {
  const auto key = std::make_tuple(font.family, font.points, font.style);
  if (const auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const HFONT created =
      CreateFontW(FontHeight(font.points, dpi_), 0, 0, 0, FW_NORMAL, font.style == FontStyle::Italic ? TRUE : FALSE,
                  FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, Wide(font.family).c_str());
  fonts_.emplace(key, created);
  return created;
}

HFONT BuiltWindow::FontOf(const ControlLayout& control) {
  // A control without a font of its own takes its frame's, and a frame the window's.
  const ControlLayout* container = control.container.empty() ? nullptr : FindControl(*layout_, control.container);
  return control.font                              ? FontFor(*control.font)
         : container != nullptr && container->font ? FontFor(*container->font)
                                                   : windowFont_;
}

HFONT FittingFont(HFONT font, const std::function<bool(HFONT)>& fits, std::vector<HFONT>& made) {
  LOGFONTW face{};
  if (font == nullptr || fits(font) || GetObjectW(font, sizeof(face), &face) == 0 || face.lfHeight == 0) return font;
  const LONG given = face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
  const LONG sign = face.lfHeight < 0 ? -1 : 1;
  HFONT smaller = font;
  for (LONG pixels = given - 1; pixels >= given * 2 / 3; --pixels) {
    face.lfHeight = sign * pixels;
    face.lfWidth = 0;
    smaller = CreateFontIndirectW(&face);
    if (smaller == nullptr) return made.empty() ? font : made.back();
    made.push_back(smaller);
    if (fits(smaller)) break;
  }
  return smaller;
}

// The control's font, or where its caption does not fit its box in it (fonts stand in for one
// another, and their widths do not grow in step with the dots per inch), the largest copy of it a
// whole pixel smaller that fits.
HFONT BuiltWindow::CaptionFont(const BuiltControl& built) {
  const std::optional<CaptionRoom> room = CaptionRoomOf(built.window, built.layout->kind, dpi_);
  if (!room || built.layout->caption.empty()) return built.font;
  const std::wstring caption = Wide(built.layout->caption);
  const HDC dc = GetDC(built.window);
  const HFONT fitting = FittingFont(
      built.font, [&](HFONT font) { return Fits(dc, font, caption, *room); }, fitted_);
  ReleaseDC(built.window, dc);
  return fitting;
}

void BuiltWindow::Place(const BuiltControl& built) const {
  const RECT place = PlaceInWindow(*layout_, *built.layout, dpi_);
  const int height = place.bottom - place.top;
  // A drop-down list's window reaches down over its open list.
  const int extra = built.layout->kind == ControlKind::DriveList ? MulDiv(kDropDownPixels, dpi_, 96) : 0;
  SetWindowPos(built.window, nullptr, place.left, place.top, place.right - place.left, height + extra,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (built.layout->kind == ControlKind::DriveList) SetClosedHeight(built.window, height);
}

void BuiltWindow::FitWindow(const RECT* proposed, int dpi) const {
  const RECT client = PixelsOf({0, 0, layout_->clientWidth, layout_->clientHeight}, dpi);
  SIZE size = WindowSizeFor(client, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), dpi);
  const UINT move = proposed != nullptr ? 0 : SWP_NOMOVE;
  SetWindowPos(window_, nullptr, proposed != nullptr ? proposed->left : 0, proposed != nullptr ? proposed->top : 0,
               size.cx, size.cy, move | SWP_NOZORDER | SWP_NOACTIVATE);
  // Where the system draws the borders and title bar at other dots per inch than it was asked
  // for, the client area comes out off by their difference: the outer size takes it up.
  RECT got;
  GetClientRect(window_, &got);
  const int wider = client.right - got.right;
  const int higher = client.bottom - got.bottom;
  if (wider == 0 && higher == 0) return;
  size.cx += wider;
  size.cy += higher;
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void BuiltWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const int dpi = HIWORD(wParam);
  if (dpi <= 0 || layout_ == nullptr) return;
  FitWindow(reinterpret_cast<const RECT*>(lParam), dpi);
  Rescale(dpi);
}

void BuiltWindow::Rescale(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  // The old fonts stay alive until every control has let go of them.
  std::map<std::tuple<std::u16string_view, double, FontStyle>, HFONT> oldFonts;
  oldFonts.swap(fonts_);
  std::vector<HFONT> oldFitted;
  oldFitted.swap(fitted_);
  windowFont_ = layout_->font ? FontFor(*layout_->font) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (BuiltControl& built : controls_) {
    built.font = FontOf(*built.layout);
    if (built.window == nullptr) continue;
    SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(built.font), FALSE);
    Place(built);
    if (const HFONT fitting = CaptionFont(built); fitting != built.font) {
      built.font = fitting;
      SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(built.font), FALSE);
    }
  }
  for (const auto& [key, font] : oldFonts) DeleteObject(font);
  for (const HFONT font : oldFitted) DeleteObject(font);
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

namespace {

// Gives each control the name of the layout table for screen readers, by the system's dynamic
// annotation of a window's accessible object: MSAA clients and UI Automation (through its bridge
// to MSAA) both read it, in place of a name guessed from the caption or a label before the control.
void AnnotateNames(const std::vector<BuiltControl>& controls) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return;
  }
  for (const BuiltControl& control : controls) {
    if (control.window == nullptr || control.layout->accessibleName.empty()) continue;
    services->SetHwndPropStr(control.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                             Wide(control.layout->accessibleName).c_str());
  }
  services->Release();
}

}  // namespace

void BuiltWindow::Build(HWND window, const WindowLayout& layout) {
  RegisterFrameClass();
  window_ = window;
  layout_ = &layout;
  dpi_ = WindowDpi(window);
  FitWindow(nullptr, dpi_);
  SetText(window, layout.title);
  windowFont_ = layout.font ? FontFor(*layout.font) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

  const std::vector<const ControlLayout*> inTabOrder = ControlsInTabOrder(layout);

  controls_.reserve(inTabOrder.size());
  for (const ControlLayout* control : inTabOrder) {
    const Recipe recipe = RecipeOf(*control, layout.labelText);
    const RECT place = PlaceInWindow(layout, *control, dpi_);
    int height = place.bottom - place.top;
    if (control->kind == ControlKind::DriveList) height += MulDiv(kDropDownPixels, dpi_, 96);
    const int id = kFirstId + static_cast<int>(control - layout.controls.data());
    // Every control starts a group of its own, so the arrow keys never move the focus on.
    const HWND created =
        CreateWindowExW(recipe.exStyle, recipe.className, Wide(control->caption).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_GROUP | WS_CLIPSIBLINGS | recipe.style, place.left, place.top,
                        place.right - place.left, height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);

    BuiltControl built;
    built.layout = control;
    built.window = created;
    built.id = id;
    built.font = FontOf(*control);
    if (control->background.source == Colour::Source::Given) {
      built.background = CreateSolidBrush(ColourRef(control->background.rgb));
    }
    if (created != nullptr) built.font = CaptionFont(built);
    controls_.push_back(built);
    if (created == nullptr) continue;
    SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(built.font), FALSE);

    switch (control->kind) {
      case ControlKind::DriveList: {
        SetClosedHeight(created, place.bottom - place.top);
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof(parts);
        if (GetComboBoxInfo(created, &parts)) {
          aliases_[parts.hwndList] = controls_.size() - 1;
          if (parts.hwndItem != nullptr) aliases_[parts.hwndItem] = controls_.size() - 1;
        }
        break;
      }
      case ControlKind::TextBox:
      case ControlKind::MultiLineTextBox:
        SendMessageW(created, EM_SETLIMITTEXT, 0, 0);  // no length limit
        if (control->kind == ControlKind::MultiLineTextBox) SetText(created, control->caption);
        break;
      default:
        break;
    }
  }
  // Pointers into controls_ stay valid from here on: it grows no more.
  for (BuiltControl& built : controls_) {
    if (built.window == nullptr || built.layout->kind != ControlKind::Frame) continue;
    SetWindowLongPtrW(built.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&built));
    SetWindowPos(built.window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  AnnotateNames(controls_);
  SetPropW(window, kBuiltProperty, this);
}

HWND BuiltWindow::Control(std::string_view name) const {
  for (const BuiltControl& control : controls_) {
    if (control.layout->name == name) return control.window;
  }
  return nullptr;
}

const BuiltControl* BuiltWindow::ById(int id) const {
  for (const BuiltControl& control : controls_) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

const BuiltControl* BuiltWindow::ByWindow(HWND window) const {
  for (const BuiltControl& control : controls_) {
    if (control.window == window) return &control;
  }
  if (const auto alias = aliases_.find(window); alias != aliases_.end()) return &controls_[alias->second];
  return nullptr;
}

std::optional<LRESULT> BuiltWindow::Colour(HDC dc, HWND window) const {
  const BuiltControl* control = ByWindow(window);
  if (control == nullptr) return std::nullopt;
  const ControlLayout& layout = *control->layout;
  if (layout.kind == ControlKind::MultiLineTextBox && layout.background.source == Colour::Source::System) {
    // A read-only box asks as a label would; it keeps the colours of a box all the same.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  if (layout.background.source == Colour::Source::System) return std::nullopt;
  SetTextColor(
      dc, layout.text.source == Colour::Source::Given ? ColourRef(layout.text.rgb) : GetSysColor(COLOR_WINDOWTEXT));
  if (layout.background.source == Colour::Source::Transparent) {
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
  }
  SetBkColor(dc, ColourRef(layout.background.rgb));
  return reinterpret_cast<LRESULT>(control->background);
}

std::optional<LRESULT> BuiltWindow::CustomDraw(const NMHDR& header) const {
  if (header.code != NM_CUSTOMDRAW) return std::nullopt;
  const BuiltControl* control = ByWindow(header.hwndFrom);
  if (control == nullptr || control->background == nullptr ||
      (control->layout->kind != ControlKind::CheckBox && control->layout->kind != ControlKind::OptionButton)) {
    return std::nullopt;
  }
  const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  DrawChoice(*control, draw);
  return CDRF_SKIPDEFAULT;
}

// A themed check box or option button draws its text in the theme's colour, whatever
// WM_CTLCOLORSTATIC says; drawn here, it keeps the colours of the layout and the theme's box.
void BuiltWindow::DrawChoice(const BuiltControl& control, const NMCUSTOMDRAW& draw) const {
  const HDC dc = draw.hdc;
  const RECT box = draw.rc;
  FillRect(dc, &box, control.background);

  const bool checkBox = control.layout->kind == ControlKind::CheckBox;
  const bool checked = SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  const bool disabled = (draw.uItemState & CDIS_DISABLED) != 0 || !IsWindowEnabled(control.window);
  const bool pressed = (draw.uItemState & CDIS_SELECTED) != 0;
  const bool hot = (draw.uItemState & CDIS_HOT) != 0;
  const int side = MulDiv(13, dpi_, 96);
  const int top = box.top + (box.bottom - box.top - side) / 2;
  RECT mark{box.left, top, box.left + side, top + side};
  if (const HTHEME theme = OpenThemeData(control.window, L"BUTTON"); theme != nullptr) {
    // The states run normal, hot, pressed, disabled, the checked ones four further on, alike for
    // both kinds of button.
    const int state = (checked ? 4 : 0) + (disabled ? 4 : pressed ? 3 : hot ? 2 : 1);
    DrawThemeBackground(theme, dc, checkBox ? BP_CHECKBOX : BP_RADIOBUTTON, state, &mark, nullptr);
    CloseThemeData(theme);
  } else {
    DrawFrameControl(dc, &mark, DFC_BUTTON,
                     (checkBox ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO) | (checked ? DFCS_CHECKED : 0) |
                         (disabled ? DFCS_INACTIVE : 0) | (pressed ? DFCS_PUSHED : 0));
  }

  const std::wstring caption = Wide(control.layout->caption);
  const HGDIOBJ previousFont = SelectObject(dc, control.font);
  SetBkMode(dc, TRANSPARENT);
  const quillmark::Colour& text = control.layout->text;
  SetTextColor(dc, disabled                                          ? GetSysColor(COLOR_GRAYTEXT)
                   : text.source == quillmark::Colour::Source::Given ? ColourRef(text.rgb)
                                                                     : GetSysColor(COLOR_BTNTEXT));
  RECT textBox{mark.right + MulDiv(4, dpi_, 96), box.top, box.right, box.bottom};
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textBox, format);
  if (draw.uItemState & CDIS_FOCUS) {
    RECT extent{0, 0, textBox.right - textBox.left, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent, format | DT_CALCRECT);
    const int height = extent.bottom - extent.top;
    RECT focus{textBox.left, textBox.top + (textBox.bottom - textBox.top - height) / 2,
               textBox.left + (extent.right - extent.left), 0};
    focus.bottom = focus.top + height;
    InflateRect(&focus, 1, 1);
    DrawFocusRect(dc, &focus);
  }
  SelectObject(dc, previousFont);
}

void SetAccessibleDescription(HWND control, std::u16string_view description) {
  IAccPropServices* services = nullptr;
  if (control == nullptr || FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  if (description.empty()) {
    const MSAAPROPID properties[] = {PROPID_ACC_DESCRIPTION};
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 1);
  } else {
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                             Wide(description).c_str());
  }
  services->Release();
}

HWND FindNamedControl(HWND window, std::string_view name) {
  const auto* built = static_cast<const BuiltWindow*>(GetPropW(window, kBuiltProperty));
  return built != nullptr ? built->Control(name) : nullptr;
}

bool IsBuiltWindow(HWND window) { return GetPropW(window, kBuiltProperty) != nullptr; }

}  // namespace quillmark
