/*
 * Builds the main window, wires its controls to a RenameController and starts the controller.
 * Every public constructor delegates to the private one, which either owns a QtPlatform it made
 * itself or uses the caller's platform. The controller is built before the widgets exist; then
 * BuildControls creates the widgets, the reports are connected, and only then is the controller
 * started. Control events, keys, the close box and the progress window all report through report_.
 */
#include "ui/qt/rename.h"

#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <utility>

#include "platform/current_folder.h"
#include "ui/model/window_layout.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

namespace quillmark {

namespace {

// Handed to the controller as its way to show a cleaned path with the platform's separators.
std::u16string NativeOf(std::u16string_view cleanPath) {
  return QDir::toNativeSeparators(QString::fromUtf16(cleanPath.data(), static_cast<qsizetype>(cleanPath.size())))
      .toStdU16String();
}

// Boxes without a title of their own show the main window's title.
std::unique_ptr<QtPlatform> RealPlatform() {
  return std::make_unique<QtPlatform>(std::u16string(RenameLayout().title));
}

}  // namespace

std::u16string FolderToOpen(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()).toStdU16String(); }

Rename::Rename() : Rename(RealPlatform(), nullptr, QString(), ListFolder, kListingPatience, SafeFileOperations()) {}

Rename::Rename(Platform& platform, const QString& startDirectory, FileOperations& files)
    : Rename(platform, startDirectory, ListFolder, kListingPatience, files) {}

Rename::Rename(Platform& platform, const QString& startDirectory, FolderLister lister, ListingPatience patience,
               FileOperations& files)
    : Rename(nullptr, &platform, startDirectory, std::move(lister), patience, files) {}

// ownPlatform_ is declared before controller_, so it is already set when the controller is given
// it.
Rename::Rename(std::unique_ptr<QtPlatform> ownPlatform, Platform* platform, const QString& startDirectory,
               FolderLister lister, ListingPatience patience, FileOperations& files)
    : ownPlatform_(std::move(ownPlatform)),
      controls_(*this),
      // The first folder is read while the controls are built, which takes longer than reading it.
      // Not QDir::currentPath(): its decoding turns bytes that are not UTF-8 into U+FFFD, which may
      // name a sibling folder.
      controller_(controls_, ownPlatform_ ? *ownPlatform_ : *platform, files, NativeOf,
                  FolderToOpen(startDirectory.isEmpty() ? QString::fromStdU16String(CurrentFolder()) : startDirectory),
                  std::move(lister), patience) {
  // Set only once the window exists, so that the platform's boxes centre over it.
  if (ownPlatform_) ownPlatform_->setWindow(this);
  BuildControls();
  report_ = [this](std::string_view control, const ControlEvent& event) { return controller_.Handle(control, event); };
  // This forwarding report reads report_ on each call, so a later setEventReport reaches the
  // controls, the keys, the close box and the progress window alike.
  const EventReport report = [this](std::string_view control, const ControlEvent& event) {
    return report_(control, event);
  };
  controls_.SetEventReport(report);
  ReportEvents(*this, RenameLayout(), report);
  ReportWindowKeys(*this, RenameLayout(), report);
  // Started last, after every report is connected.
  controller_.Start();
}

Rename::~Rename() = default;

void Rename::BuildControls() {
  const WindowLayout& layout = RenameLayout();
  BuildWindow(*this, layout);
  setWindowIcon(QIcon(PictureResource("quillmark-2000.png")));
  background_.load(PictureResource(layout.backgroundPicture));
}

void Rename::closeEvent(QCloseEvent* event) {
  const WindowLayout& layout = RenameLayout();
  // A true answer from the report keeps the window open.
  if (report_(layout.name, ControlEvent{EventKind::Close})) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void Rename::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, background_);
}

}  // namespace quillmark
