#include "ui/qt/about_quillmark.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTextCursor>
#include <QTextOption>

#include "ui/model/help_text.h"

namespace quillmark {

namespace {

// Places are kept in twips, as the layout was drawn; 15 twips make one logical pixel.
constexpr QRect Twips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

const QColor kWindowBackground(0, 128, 128);
const QColor kPaleYellow(255, 255, 192);
const QColor kDarkTeal(0, 64, 64);

struct LabelLook {
  const char* name;
  QRect place;
  QString text;
  const char* fontFamily;
  qreal fontPoints;
  bool italic;
  Qt::Alignment alignment;
  QColor textColor;
  QColor background;  // invalid: transparent, the window shows through
};

QFont LabelFont(const LabelLook& look) {
  QFont font(QString::fromLatin1(look.fontFamily));
  font.setPointSizeF(look.fontPoints);
  font.setItalic(look.italic);
  font.setWeight(QFont::Normal);
  return font;
}

QLabel* AddLabel(QWidget* window, const LabelLook& look) {
  auto* label = new QLabel(window);
  label->setObjectName(QString::fromLatin1(look.name));
  label->setGeometry(look.place);
  label->setTextFormat(Qt::PlainText);
  label->setText(look.text);
  label->setFont(LabelFont(look));
  // Label text starts at the top of its box, whatever the box's height.
  label->setAlignment(look.alignment | Qt::AlignTop);
  label->setWordWrap(true);
  label->setFocusPolicy(Qt::NoFocus);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, look.textColor);
  if (look.background.isValid()) {
    palette.setColor(QPalette::Window, look.background);
    label->setAutoFillBackground(true);
  }
  label->setPalette(palette);
  return label;
}

QPlainTextEdit* AddHelpBox(QWidget* window) {
  auto* text1 = new QPlainTextEdit(window);
  text1->setObjectName(QStringLiteral("Text1"));
  text1->setGeometry(Twips(240, 2520, 3135, 1695));
  text1->setPlainText(QString::fromUtf16(kHelpText.data(), static_cast<qsizetype>(kHelpText.size())));
  // Read-only, yet with a caret and keyboard selection, so that the text can be copied.
  text1->setReadOnly(true);
  text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text1->setFocusPolicy(Qt::StrongFocus);
  text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The line of hyphens is one "word" wider than the box; with no horizontal scroll bar it has to
  // break inside, as the platform's own multi-line box does.
  text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

  QPalette palette = text1->palette();
  // The teal of the window would otherwise seep into the scroll bar and the frame.
  palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  // The selection is painted with the inactive colours once the focus has gone elsewhere; making
  // them the active ones keeps it plainly visible.
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  text1->setPalette(palette);

  text1->moveCursor(QTextCursor::Start);
  return text1;
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (const QWidget* active = QApplication::activeWindow(); active != nullptr) {
    screen = active->screen();
  }
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  window->move(area.center() - window->rect().center());
}

}  // namespace

AboutQuillmark::AboutQuillmark(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutQuillmark"));
  setWindowTitle(QStringLiteral("About Quillmark 2000"));
  setWindowIcon(QApplication::windowIcon());
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Twips(0, 0, 3600, 4245).size());

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kWindowBackground);
  setPalette(palette);
  setAutoFillBackground(true);

  // Controls are created in keyboard order; only Text1 ever takes the focus.
  QPlainTextEdit* text1 = AddHelpBox(this);
  const LabelLook labels[] = {
      {"Label1", Twips(240, 2280, 3135, 255), QStringLiteral("Help /  User Agreement / Tips"),
       "Times New Roman", 11.25, true, Qt::AlignHCenter, kPaleYellow, QColor()},
      {"Label4", Twips(120, 600, 2175, 255), QStringLiteral("by the Quillmark team"), "Comic Sans MS",
       11.25, false, Qt::AlignLeft, kDarkTeal, kPaleYellow},
      {"Label5", Twips(1080, 960, 2535, 495),
       QStringLiteral("Like it? Send the makers a postcard at:"), "Comic Sans MS", 8.25, false,
       Qt::AlignHCenter, kPaleYellow, QColor()},
      {"Label6", Twips(1080, 1440, 2415, 855),
       QStringLiteral("The Quillmark Desk\n7 Imaginary Lane\nNowhere Town, Fictionland"),
       "Comic Sans MS", 9.75, false, Qt::AlignLeft, kPaleYellow, QColor()},
      {"Label3", Twips(2400, 600, 1095, 255), QStringLiteral("version 1.0"), "Comic Sans MS", 9.75,
       false, Qt::AlignHCenter, kDarkTeal, kPaleYellow},
      {"Label2", Twips(120, 120, 3375, 375), QStringLiteral("Quillmark 2000"), "Times New Roman",
       14.25, true, Qt::AlignHCenter, kDarkTeal, kPaleYellow},
  };
  for (const LabelLook& look : labels) AddLabel(this, look);

  auto* image1 = new QLabel(this);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setGeometry(Twips(120, 960, 915, 1260));
  image1->setScaledContents(true);  // fills the box exactly, proportions not kept
  image1->setPixmap(QPixmap(QStringLiteral(":/about/about.jpg")));
  image1->setFocusPolicy(Qt::NoFocus);

  // Label1 reaches one pixel into the help box; keep the box's frame whole.
  text1->raise();
  text1->setFocus();
}

AboutQuillmark* ShowAboutQuillmark() {
  static QPointer<AboutQuillmark> window;
  if (window.isNull()) {
    window = new AboutQuillmark();
    CentreOnScreen(window);
  }
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace quillmark
