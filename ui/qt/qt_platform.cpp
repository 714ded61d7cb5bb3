#include "ui/qt/qt_platform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <utility>

#include "platform/file_ops.h"
#include "ui/qt/busy_cursor.h"

namespace quillmark {

namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtPlatform::QtPlatform(std::u16string applicationTitle, QWidget* window)
    : applicationTitle_(std::move(applicationTitle)), window_(window) {}

void QtPlatform::setWindow(QWidget* window) { window_ = window; }

MessageResult QtPlatform::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                      std::optional<std::u16string_view> title) {
  // Parented to the window so that it opens centred over it and carries its icon; the modality is
  // still the whole application's, so the About window takes no input either.
  QMessageBox box(window_.data());
  box.setWindowModality(Qt::ApplicationModal);
  box.setIcon(QMessageBox::NoIcon);
  box.setWindowTitle(ToQString(title.value_or(applicationTitle_)));
  // File names end up in messages; one that looks like markup must still show as typed.
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));

  QPushButton* ok = box.addButton(QMessageBox::Ok);
  if (buttons == MessageButtons::OkCancel) {
    // Escape and the close button of the title bar both answer through the escape button.
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
  }
  box.setDefaultButton(ok);

  const IdleCursor waitingForTheUser;
  box.exec();
  return box.clickedButton() == ok ? MessageResult::Ok : MessageResult::Cancel;
}

bool QtPlatform::RenameFile(const std::u16string& oldPath, const std::u16string& newPath) {
  ReleaseFolderAfterCommand();
  return SafeRenameFile(oldPath, newPath, folder_);
}

bool QtPlatform::CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  ReleaseFolderAfterCommand();
  return SafeCopyFile(sourcePath, targetPath, folder_);
}

void QtPlatform::ReleaseFolderAfterCommand() {
  if (releaseQueued_) return;
  releaseQueued_ = true;
  // A command runs from start to end without going back to the event loop, so the first turn of
  // the loop comes after it.
  QTimer::singleShot(0, &releaser_, [this] {
    folder_.Release();
    releaseQueued_ = false;
  });
}

}  // namespace quillmark
