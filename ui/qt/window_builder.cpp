#include "ui/qt/window_builder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>
#include <limits>
#include <vector>

#include "ui/qt/accessible_controls.h"
#include "ui/qt/clickable_label.h"
#include "ui/qt/colour_frame.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/focus_mark.h"

namespace quillmark {

namespace {

constexpr int kTwipsPerPixel = 15;

QColor QtColour(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

void SetRole(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = control->palette();
  palette.setColor(role, colour);
  control->setPalette(palette);
}

bool IsList(ControlKind kind) {
  return kind == ControlKind::DriveList || kind == ControlKind::DirectoryList || kind == ControlKind::FileList;
}

void PaintColours(QWidget* widget, const ControlLayout& control) {
  if (IsList(control.kind)) {
    // A list's colours are those of its entries' area.
    if (control.background.source == Colour::Source::Given) {
      const QColor colour = QtColour(control.background.rgb);
      SetRole(widget, QPalette::Base, colour);
      if (control.kind == ControlKind::DriveList) {
        SetRole(widget, QPalette::Button, colour);
        // Most styles shade a drop-down list's colour into a gradient; the given colour is a flat
        // one, which the plain Windows style paints as it is, in a sunken box.
        if (QStyle* flat = QStyleFactory::create(QStringLiteral("Windows")); flat != nullptr) {
          flat->setParent(widget);
          widget->setStyle(flat);
        }
      }
    }
    if (control.text.source == Colour::Source::Given) SetRole(widget, QPalette::Text, QtColour(control.text.rgb));
    return;
  }
  if (control.background.source == Colour::Source::Given) {
    // An opaque control in its own colour; children that set no colour of their own take it too.
    SetRole(widget, QPalette::Window, QtColour(control.background.rgb));
    // Buttons fill with their button colour unless told otherwise.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
  }
  if (control.text.source == Colour::Source::Given) SetRole(widget, QPalette::WindowText, QtColour(control.text.rgb));
}

// The help text was broken into lines for a narrow 8-point interface sans; the default font of
// a Linux desktop is wider, and would wrap each line a word short. Liberation Sans at 7.5 points
// (10 pixels at 96 dots per inch) is the largest size of it in which every given line fits the box.
QFont HelpTextFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(7.5);
  return font;
}

QPlainTextEdit* MakeHelpBox(QWidget* container) {
  auto* box = new QPlainTextEdit(container);
  box->setFont(HelpTextFont());
  // Read-only, yet with a caret and keyboard selection, so that the text can be copied.
  box->setReadOnly(true);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A line wider than the box, such as a line of hyphens, has to break inside with no horizontal
  // scroll bar, as the platform's own multi-line box does.
  box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QPalette palette = box->palette();
  // A coloured window would otherwise seep into the scroll bar and the frame.
  palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  // The selection is painted with the inactive colours once the focus has gone elsewhere; making
  // them the active ones keeps it plainly visible.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  box->setPalette(palette);
  return box;
}

QWidget* MakeUsual(const ControlLayout& control, QWidget* container) {
  switch (control.kind) {
    case ControlKind::DriveList:
      return new DriveList(container);
    case ControlKind::DirectoryList:
      return new DirList(container);
    case ControlKind::FileList: {
      auto* list = new FileListView(container);
      list->setModel(new FileListModel(list));
      return list;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(container);
      // Enter presses the focused button by the window model's rule, never by Qt's own.
      button->setAutoDefault(false);
      button->setDefault(control.button == ButtonRole::Default);
      return button;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(container);
    case ControlKind::OptionButton: {
      auto* option = new QRadioButton(container);
      // Qt's exclusive groups give the Tab key one stop per group; here the Tab key stops at each
      // option button, so the window that owns them clears the others by hand.
      option->setAutoExclusive(false);
      return option;
    }
    case ControlKind::Frame:
      return new ColourFrame(container);
    case ControlKind::TextBox: {
      auto* box = new QLineEdit(container);
      box->setMaxLength(std::numeric_limits<int>::max());
      return box;
    }
    case ControlKind::MultiLineTextBox:
      return MakeHelpBox(container);
    case ControlKind::Label:
      return new QLabel(container);
    case ControlKind::ClickableLabel:
      return new ClickableLabel(container);
    case ControlKind::Picture: {
      auto* picture = new QLabel(container);
      picture->setScaledContents(true);  // fills the box exactly, proportions not kept
      picture->setFocusPolicy(Qt::NoFocus);
      return picture;
    }
    case ControlKind::ProgressBar: {
      // How many of how many stands in a label beside it, the same on every front end.
      auto* bar = new QProgressBar(container);
      bar->setTextVisible(false);
      return bar;
    }
  }
  return nullptr;
}

void SetCaption(QWidget* widget, const ControlLayout& control, LabelText labelText) {
  const QString caption = QtText(control.caption);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(caption);
  } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
    frame->setTitle(caption);
  } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    box->setText(caption);
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
    text->setPlainText(caption);
    text->moveCursor(QTextCursor::Start);
  } else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && control.kind != ControlKind::Picture) {
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    const Qt::Alignment across = control.align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    if (labelText == LabelText::Wrapped) {
      label->setAlignment(across | Qt::AlignTop);
      label->setWordWrap(true);
    } else {
      label->setAlignment(across | Qt::AlignVCenter);
    }
  }
}

}  // namespace

QRect PixelsOf(Twips place) {
  return QRect(place.left / kTwipsPerPixel, place.top / kTwipsPerPixel, place.width / kTwipsPerPixel,
               place.height / kTwipsPerPixel);
}

QFont QtFont(const Font& font) {
  const QString family = QtText(font.family);
  QFont qtFont(family);
  // Where the machine lacks the font, a look-alike of its kind stands in.
  if (family == QLatin1String("Times New Roman")) qtFont.setStyleHint(QFont::Serif);
  if (family == QLatin1String("Arial")) qtFont.setStyleHint(QFont::SansSerif);
  qtFont.setPointSizeF(font.points);
  qtFont.setItalic(font.style == FontStyle::Italic);
  qtFont.setWeight(QFont::Normal);
  return qtFont;
}

QString QtText(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString PictureResource(std::string_view picture) {
  return QStringLiteral(":/quillmark/") + QString::fromLatin1(picture.data(), static_cast<qsizetype>(picture.size()));
}

void BuildWindow(QWidget& window, const WindowLayout& layout, const ControlMaker& maker) {
  InstallAccessibleControls();
  window.setObjectName(QLatin1String(layout.name.data(), static_cast<qsizetype>(layout.name.size())));
  window.setWindowTitle(QtText(layout.title));
  // A fixed frame with minimise and close but no maximise button.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  window.setFixedSize(PixelsOf({0, 0, layout.clientWidth, layout.clientHeight}).size());
  if (layout.font) window.setFont(QtFont(*layout.font));
  if (layout.background.source == Colour::Source::Given) {
    SetRole(&window, QPalette::Window, QtColour(layout.background.rgb));
    window.setAutoFillBackground(true);
  }

  const std::vector<const ControlLayout*> inTabOrder = ControlsInTabOrder(layout);

  QWidget* previous = nullptr;
  for (const ControlLayout* control : inTabOrder) {
    QWidget* container = control->container.empty()
                             ? &window
                             : window.findChild<QWidget*>(QLatin1String(
                                   control->container.data(), static_cast<qsizetype>(control->container.size())));
    if (container == nullptr) container = &window;
    QWidget* widget = maker ? maker(*control, container) : nullptr;
    if (widget == nullptr) widget = MakeUsual(*control, container);
    widget->setObjectName(QLatin1String(control->name.data(), static_cast<qsizetype>(control->name.size())));
    widget->setGeometry(PixelsOf(control->place));
    if (control->font) widget->setFont(QtFont(*control->font));
    PaintColours(widget, *control);
    SetCaption(widget, *control, layout.labelText);
    if (!control->accessibleName.empty()) widget->setAccessibleName(QtText(control->accessibleName));
    if (control->kind == ControlKind::Picture) {
      static_cast<QLabel*>(widget)->setPixmap(QPixmap(PictureResource(control->picture)));
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
      if (control->selection == ListSelection::Toggle) list->setSelectionMode(QAbstractItemView::MultiSelection);
      if (control->selection == ListSelection::One) list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (TakesFocus(control->kind)) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }
  // A label may reach a pixel into the box of text beside it (Label1 into Text1): the box stays
  // whole above it.
  for (const ControlLayout& control : layout.controls) {
    if (control.kind != ControlKind::MultiLineTextBox) continue;
    if (QWidget* box =
            window.findChild<QWidget*>(QLatin1String(control.name.data(), static_cast<qsizetype>(control.name.size()))))
      box->raise();
  }
  // Ties each box to the label that names it, for a screen reader.
  for (const ControlLayout& control : layout.controls) {
    if (control.labelFor.empty()) continue;
    auto* label =
        window.findChild<QLabel*>(QLatin1String(control.name.data(), static_cast<qsizetype>(control.name.size())));
    auto* box = window.findChild<QWidget*>(
        QLatin1String(control.labelFor.data(), static_cast<qsizetype>(control.labelFor.size())));
    if (label != nullptr && box != nullptr) label->setBuddy(box);
  }
  MarkFocus(window);
}

void PlaceWindow(QWidget& window, const WindowLayout& layout, const QWidget* owner) {
  switch (layout.placement) {
    case WindowPlacement::System:
      return;
    case WindowPlacement::CentredOnOwner:
      if (owner != nullptr) {
        window.move(owner->geometry().center() - window.rect().center());
        return;
      }
      [[fallthrough]];
    case WindowPlacement::CentredOnScreen: {
      const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
      if (screen != nullptr) window.move(screen->availableGeometry().center() - window.rect().center());
      return;
    }
  }
}

}  // namespace quillmark
