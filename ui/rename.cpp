#include "ui/rename.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "engine/messages.h"
#include "platform/qt_platform.h"
#include "ui/about_quillmark.h"
#include "ui/colour_frame.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/file_list_model.h"
#include "ui/file_list_selection.h"

namespace quillmark {

namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The layout is drawn up in twips; at 96 dots per inch fifteen of them make a pixel, and Qt
// scales logical pixels on denser screens.
struct Twips {
  int left;
  int top;
  int width;
  int height;
};

void Place(QWidget* control, Twips place) {
  constexpr int kTwipsPerPixel = 15;
  control->setGeometry(place.left / kTwipsPerPixel, place.top / kTwipsPerPixel,
                       place.width / kTwipsPerPixel, place.height / kTwipsPerPixel);
}

template <typename Control>
Control* Make(QWidget* container, const char* name, Twips place) {
  auto* control = new Control(container);
  control->setObjectName(QLatin1String(name));
  Place(control, place);
  return control;
}

QFont MakeFont(const QString& family, qreal points, QFont::StyleHint hint, bool italic) {
  QFont font(family);
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  font.setItalic(italic);
  font.setWeight(QFont::Normal);
  return font;
}

void SetRole(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = control->palette();
  palette.setColor(role, colour);
  control->setPalette(palette);
}

// An opaque control in its own colours. Children that set no colour of their own take them too.
void Paint(QWidget* control, const QColor& background, const QColor& text) {
  SetRole(control, QPalette::Window, background);
  SetRole(control, QPalette::WindowText, text);
  // Buttons fill with their button colour unless told otherwise.
  control->setBackgroundRole(QPalette::Window);
  control->setAutoFillBackground(true);
}

// A click on a chosen option button leaves it chosen, as in an exclusive group.
void Choose(QRadioButton* chosen, QRadioButton* other) {
  chosen->setChecked(true);
  other->setChecked(false);
}

void NeverDefault(QPushButton* button) {
  button->setAutoDefault(false);
  button->setDefault(false);
}

}  // namespace

Rename::Rename() : ownPlatform_(std::make_unique<QtPlatform>(std::u16string(kApplicationTitle))), platform_(*ownPlatform_) {
  ownPlatform_->setWindow(this);
  BuildControls();
  Wire();
  SetStartState(QDir::currentPath());
}

Rename::Rename(Platform& platform, const QString& startDirectory) : platform_(platform) {
  BuildControls();
  Wire();
  SetStartState(startDirectory.isEmpty() ? QDir::currentPath() : startDirectory);
}

Rename::~Rename() = default;

void Rename::BuildControls() {
  setObjectName(QStringLiteral("Rename"));
  setWindowTitle(ToQString(kApplicationTitle));
  setWindowIcon(QIcon(QStringLiteral(":/quillmark/quillmark-2000.png")));
  // A fixed frame with minimise and close but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(537, 374);
  setFont(MakeFont(QStringLiteral("Times New Roman"), 14.25, QFont::Serif, true));
  background_.load(QStringLiteral(":/quillmark/background.jpg"));

  const QFont arial9 = MakeFont(QStringLiteral("Arial"), 9, QFont::SansSerif, false);
  const QFont arial825 = MakeFont(QStringLiteral("Arial"), 8.25, QFont::SansSerif, false);
  const QColor filterBack(128, 128, 255);
  const QColor filterText(0, 0, 128);

  frmFilterOptions_ = Make<ColourFrame>(this, "frmFilterOptions", {5280, 120, 2535, 2415});
  frmFilterOptions_->setTitle(QStringLiteral("Filter Options"));
  Paint(frmFilterOptions_, filterBack, filterText);

  cmdFilter_ = Make<QPushButton>(this, "cmdFilter", {5280, 2640, 2535, 375});
  cmdFilter_->setText(QStringLiteral("Filter and  Rename"));

  batchOptions_ = Make<ColourFrame>(this, "BatchOptions", {5280, 3360, 2535, 975});
  batchOptions_->setTitle(QStringLiteral("Common Name"));
  Paint(batchOptions_, QColor(192, 255, 192), QColor(64, 64, 0));

  dirList_ = Make<DirList>(this, "dirList", {240, 555, 2055, 3405});
  dirList_->setFont(arial9);
  SetRole(dirList_, QPalette::Base, QColor(192, 255, 255));

  chkCopy_ = Make<QCheckBox>(this, "chkCopy", {5280, 5160, 2475, 375});
  chkCopy_->setText(QStringLiteral("Rename To Copy"));
  Paint(chkCopy_, QColor(255, 192, 192), QColor(64, 0, 64));

  batxt_ = Make<QLineEdit>(batchOptions_, "batxt", {120, 480, 2295, 375});
  batxt_->setFont(arial9);
  batxt_->setMaxLength(std::numeric_limits<int>::max());

  cmdBatchRename_ = Make<QPushButton>(this, "cmdBatchRename", {5280, 4440, 2535, 375});
  cmdBatchRename_->setText(QStringLiteral(" Batch Rename"));

  lblAbout_ = Make<QLabel>(this, "lblAbout", {2640, 5160, 1575, 495});
  lblAbout_->setText(QStringLiteral("About"));
  lblAbout_->setAlignment(Qt::AlignCenter);
  SetRole(lblAbout_, QPalette::WindowText, QColor(192, 192, 0));
  lblAbout_->setCursor(Qt::PointingHandCursor);

  labela_ = Make<QLabel>(frmFilterOptions_, "Labela", {240, 480, 375, 480});
  labela_->setText(QStringLiteral("A"));
  labelb_ = Make<QLabel>(frmFilterOptions_, "Labelb", {1320, 480, 375, 480});
  labelb_->setText(QStringLiteral("B"));
  for (QLabel* label : {labela_, labelb_}) {
    label->setAlignment(Qt::AlignCenter);
    Paint(label, filterBack, filterText);
  }

  convopt_ = Make<QRadioButton>(frmFilterOptions_, "convopt", {120, 1200, 2295, 375});
  convopt_->setText(QStringLiteral(" Convert A to B "));
  delopt_ = Make<QRadioButton>(frmFilterOptions_, "delopt", {120, 1680, 2295, 375});
  delopt_->setText(QStringLiteral(" Delete A"));
  for (QRadioButton* option : {convopt_, delopt_}) {
    Paint(option, filterBack, filterText);
    // Qt's exclusive groups give the Tab key one stop per group; here the Tab key stops at each
    // option button, so choosing one clears the other by hand (see Wire).
    option->setAutoExclusive(false);
  }

  chrA_ = Make<QLineEdit>(frmFilterOptions_, "chrA", {720, 480, 495, 480});
  chrB_ = Make<QLineEdit>(frmFilterOptions_, "chrB", {1800, 480, 495, 480});
  for (QLineEdit* box : {chrA_, chrB_}) box->setMaxLength(std::numeric_limits<int>::max());

  refrsh_ = Make<QPushButton>(this, "refrsh", {2640, 3600, 2295, 360});
  refrsh_->setText(QStringLiteral("Refresh "));

  filModel_ = new FileListModel(this);
  filList_ = Make<QListView>(this, "filList", {2520, 120, 2535, 3450});
  filList_->setModel(filModel_);
  filList_->setFont(arial825);
  // Rows of one height let the view lay out a hundred thousand names without measuring each.
  filList_->setUniformItemSizes(true);
  filList_->setSelectionMode(QAbstractItemView::MultiSelection);
  filList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetRole(filList_, QPalette::Base, QColor(255, 255, 192));
  SetRole(filList_, QPalette::Text, QColor(0, 0, 0));

  drvList_ = Make<DriveList>(this, "drvList", {240, 120, 2055, 345});
  drvList_->setFont(arial9);
  SetRole(drvList_, QPalette::Base, QColor(255, 224, 192));
  SetRole(drvList_, QPalette::Button, QColor(255, 224, 192));

  for (QPushButton* button : {cmdFilter_, cmdBatchRename_, refrsh_}) NeverDefault(button);

  // What a screen reader announces for the controls that carry no caption of their own.
  labela_->setBuddy(chrA_);
  labelb_->setBuddy(chrB_);
  drvList_->setAccessibleName(QStringLiteral("Drives"));
  dirList_->setAccessibleName(QStringLiteral("Folders"));
  filList_->setAccessibleName(QStringLiteral("Files"));

  QWidget* previous = cmdFilter_;
  for (QWidget* next : std::initializer_list<QWidget*>{dirList_, chkCopy_, batxt_, cmdBatchRename_, convopt_,
                                                       delopt_, chrA_, chrB_, refrsh_, filList_, drvList_}) {
    setTabOrder(previous, next);
    previous = next;
  }
}

void Rename::Wire() {
  connect(drvList_, &DriveList::driveChosen, dirList_, [this](const QString& root) {
    // A drive that cannot be read leaves both lists where they were.
    dirList_->setPath(root);
  });
  connect(dirList_, &DirList::pathChanged, filModel_,
          [this](const QString& path) { filModel_->setDirectory(path); });
  connect(refrsh_, &QPushButton::clicked, this, &Rename::RereadFileList);

  connect(chrA_, &QLineEdit::textChanged, this, [this](const QString& text) { CheckFilterBoxText(chrA_, text); });
  connect(chrB_, &QLineEdit::textChanged, this, [this](const QString& text) { CheckFilterBoxText(chrB_, text); });
  connect(convopt_, &QRadioButton::clicked, this, [this] {
    Choose(convopt_, delopt_);
    chrB_->setEnabled(true);
  });
  connect(delopt_, &QRadioButton::clicked, this, [this] {
    Choose(delopt_, convopt_);
    chrB_->setEnabled(false);
  });

  connect(cmdFilter_, &QPushButton::clicked, this, &Rename::RunFilter);
  connect(cmdBatchRename_, &QPushButton::clicked, this, &Rename::RunBatch);

  batxt_->installEventFilter(this);
  lblAbout_->installEventFilter(this);
}

void Rename::SetStartState(const QString& startDirectory) {
  drvList_->setDrives(BrowsableDrives(startDirectory), startDirectory);
  dirList_->setPath(startDirectory);
  batxt_->setText(ToQString(kCommonNamePlaceholder));
  cmdFilter_->setFocus(Qt::OtherFocusReason);
}

void Rename::RereadFileList() { filModel_->reread(); }

void Rename::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_);
}

bool Rename::eventFilter(QObject* watched, QEvent* event) {
  if (watched == batxt_ && event->type() == QEvent::FocusIn) {
    // A window that merely becomes active again (back from another program or from the About
    // window), or a closed context menu, hands the focus back: that is no move of the focus, and
    // emptying the box then would throw away a name the user typed.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) batxt_->setText(QString());
  } else if (watched == lblAbout_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() == Qt::LeftButton && lblAbout_->rect().contains(click->position().toPoint())) {
      ShowAboutQuillmark();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Rename::CheckFilterBoxText(QLineEdit* box, const QString& text) {
  if (CheckFilterBox(text.toStdU16String(), platform_) == FilterBoxVerdict::Empty) box->setText(QString());
}

ApplyMode Rename::ChosenApplyMode() const { return chkCopy_->isChecked() ? ApplyMode::Copy : ApplyMode::Rename; }

void Rename::RunFilter() {
  std::optional<FilterMode> mode;
  if (convopt_->isChecked()) mode = FilterMode::Convert;
  if (delopt_->isChecked()) mode = FilterMode::Delete;
  const FileListSelection files(*filList_);
  const FilterRequest request{.chrA = chrA_->text().toStdU16String(),
                              .chrB = chrB_->text().toStdU16String(),
                              .mode = mode,
                              .apply = ChosenApplyMode(),
                              .fileList = files,
                              .dirPath = dirList_->path().toStdU16String()};
  CarryOut(RunFilterCommand(request, platform_));
}

void Rename::RunBatch() {
  const FileListSelection files(*filList_);
  const BatchRequest request{.commonName = batxt_->text().toStdU16String(),
                             .apply = ChosenApplyMode(),
                             .fileList = files,
                             .dirPath = dirList_->path().toStdU16String()};
  CarryOut(RunBatchCommand(request, platform_));
}

void Rename::CarryOut(CommandOutcome outcome) {
  switch (outcome) {
    case CommandOutcome::Nothing:
      break;
    case CommandOutcome::EmptyFilterBoxes:
      chrA_->setText(QString());
      chrB_->setText(QString());
      break;
    case CommandOutcome::FocusCommonName:
      batxt_->setFocus(Qt::OtherFocusReason);
      // Already focused, or in a window that is not active yet: no focus event comes, yet the
      // box must end up empty all the same.
      batxt_->setText(QString());
      break;
    case CommandOutcome::RereadFileList:
      RereadFileList();
      break;
  }
}

}  // namespace quillmark
