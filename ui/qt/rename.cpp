#include "ui/qt/rename.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <utility>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "platform/current_folder.h"
#include "platform/drives.h"
#include "ui/model/control_rules.h"
#include "ui/model/window_layout.h"
#include "ui/qt/about_quillmark.h"
#include "ui/qt/busy_cursor.h"
#include "ui/qt/clickable_label.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_selection.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

namespace quillmark {

namespace {

// A click on a chosen option button leaves it chosen, as in an exclusive group.
void Choose(QRadioButton* chosen, QRadioButton* other) {
  chosen->setChecked(true);
  other->setChecked(false);
}

FocusCause CauseOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
      return FocusCause::WindowActivated;
    case Qt::PopupFocusReason:
      return FocusCause::PopupClosed;
    default:
      return FocusCause::Moved;
  }
}

}  // namespace

Rename::Rename()
    : ownPlatform_(std::make_unique<QtPlatform>(std::u16string(RenameLayout().title))),
      platform_(*ownPlatform_),
      files_(SafeFileOperations()) {
  ownPlatform_->setWindow(this);
  Build(QString::fromStdU16String(CurrentFolder()));
}

Rename::Rename(Platform& platform, const QString& startDirectory, FileOperations& files)
    : Rename(platform, startDirectory, ListFolder, kListingPatience, files) {}

Rename::Rename(Platform& platform, const QString& startDirectory, FolderLister lister,
               std::chrono::milliseconds patience, FileOperations& files)
    : platform_(platform), files_(files), folder_(std::move(lister), patience) {
  // Not QDir::currentPath(): its decoding turns bytes that are not UTF-8 into U+FFFD, which may name
  // a sibling folder.
  Build(startDirectory.isEmpty() ? QString::fromStdU16String(CurrentFolder()) : startDirectory);
}

Rename::~Rename() = default;

void Rename::Build(const QString& startDirectory) {
  // The first folder is read while the controls are built, which takes longer than reading it.
  folder_.ReadAhead(FolderToOpen(startDirectory));
  BuildControls();
  Wire();
  SetStartState(startDirectory);
}

void Rename::BuildControls() {
  const WindowLayout& layout = RenameLayout();
  BuildWindow(*this, layout, [this](const ControlLayout& control, QWidget* container) -> QWidget* {
    if (control.kind == ControlKind::DirectoryList) return new DirList(folder_, container);
    return nullptr;
  });
  setWindowIcon(QIcon(PictureResource("quillmark-2000.png")));
  background_.load(PictureResource(layout.backgroundPicture));

  drvList_ = ControlOf<DriveList>(*this, "drvList");
  dirList_ = ControlOf<DirList>(*this, "dirList");
  filList_ = ControlOf<FileListView>(*this, "filList");
  chrA_ = ControlOf<QLineEdit>(*this, "chrA");
  chrB_ = ControlOf<QLineEdit>(*this, "chrB");
  convopt_ = ControlOf<QRadioButton>(*this, "convopt");
  delopt_ = ControlOf<QRadioButton>(*this, "delopt");
  batxt_ = ControlOf<QLineEdit>(*this, "batxt");
  chkCopy_ = ControlOf<QCheckBox>(*this, "chkCopy");

  filModel_ = new FileListModel(this);
  filList_->setModel(filModel_);
  // Rows of one height let the view lay out a hundred thousand names without measuring each.
  filList_->setUniformItemSizes(true);

  // Ties each one-character box to the label beside it, for a screen reader.
  ControlOf<QLabel>(*this, "Labela")->setBuddy(chrA_);
  ControlOf<QLabel>(*this, "Labelb")->setBuddy(chrB_);
}

void Rename::Wire() {
  connect(drvList_, &DriveList::driveChosen, dirList_, [this](const QString& root) {
    // A drive that cannot be read leaves both lists where they were.
    dirList_->setPath(root);
  });
  // The directory list read the folder; the file list shows the files of that same reading.
  connect(dirList_, &DirList::pathChanged, filModel_, [this] { filModel_->setFiles(folder_.files()); });
  connect(ControlOf<QPushButton>(*this, "refrsh"), &QPushButton::clicked, this, &Rename::RereadFileList);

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

  connect(ControlOf<QPushButton>(*this, "cmdFilter"), &QPushButton::clicked, this, &Rename::RunFilter);
  connect(ControlOf<QPushButton>(*this, "cmdBatchRename"), &QPushButton::clicked, this, &Rename::RunBatch);
  connect(ControlOf<ClickableLabel>(*this, "lblAbout"), &ClickableLabel::clicked, this, [] { ShowAboutQuillmark(); });
  InstallWindowKeys(*this, [] { ShowAboutQuillmark(); });

  batxt_->installEventFilter(this);
}

void Rename::SetStartState(const QString& startDirectory) {
  const std::u16string start = QDir::cleanPath(QDir(startDirectory).absolutePath()).toStdU16String();
  drvList_->setDrives(BrowsableDrives(start), start);
  dirList_->setPath(startDirectory);
  ControlOf(*this, "cmdFilter")->setFocus(Qt::OtherFocusReason);
}

void Rename::RereadFileList() {
  const BusyCursor busy(*this);
  if (folder_.RereadFiles()) filModel_->setFiles(folder_.files());
}

void Rename::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_);
}

bool Rename::eventFilter(QObject* watched, QEvent* event) {
  if (watched == batxt_ && event->type() == QEvent::FocusIn &&
      CommonNameOnFocus(CauseOf(static_cast<QFocusEvent*>(event)->reason())) == FocusVerdict::Empty) {
    batxt_->setText(QString());
  }
  return QWidget::eventFilter(watched, event);
}

void Rename::CheckFilterBoxText(QLineEdit* box, const QString& text) {
  if (CheckFilterBox(text.toStdU16String(), platform_) == FilterBoxVerdict::Empty) box->setText(QString());
}

ApplyMode Rename::ChosenApplyMode() const { return chkCopy_->isChecked() ? ApplyMode::Copy : ApplyMode::Rename; }

void Rename::RunFilter() {
  const BusyCursor busy(*this);
  std::optional<FilterMode> mode;
  if (convopt_->isChecked()) mode = FilterMode::Convert;
  if (delopt_->isChecked()) mode = FilterMode::Delete;
  const FileListSnapshot files = SnapshotOf(*filList_);
  const FilterRequest request{.chrA = chrA_->text().toStdU16String(),
                              .chrB = chrB_->text().toStdU16String(),
                              .mode = mode,
                              .apply = ChosenApplyMode(),
                              .fileList = files,
                              .dirPath = dirList_->path().toStdU16String()};
  CarryOut(RunFilterCommand(request, platform_, files_));
}

void Rename::RunBatch() {
  const BusyCursor busy(*this);
  const FileListSnapshot files = SnapshotOf(*filList_);
  const BatchRequest request{.commonName = batxt_->text().toStdU16String(),
                             .apply = ChosenApplyMode(),
                             .fileList = files,
                             .dirPath = dirList_->path().toStdU16String()};
  CarryOut(RunBatchCommand(request, platform_, files_));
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
