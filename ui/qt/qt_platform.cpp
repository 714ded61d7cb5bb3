#include "ui/qt/qt_platform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "engine/messages.h"
#include "platform/file_ops.h"
#include "ui/qt/busy_cursor.h"

namespace quillmark {

QtPlatform::QtPlatform(QWidget* window) : window_(window) {}

void QtPlatform::setWindow(QWidget* window) { window_ = window; }

MessageResult QtPlatform::ShowMessage(const std::u16string& text, MessageButtons buttons,
                                      const std::optional<std::u16string>& title) {
  // Parented to the window so that it opens centred over it and carries its icon; the modality is
  // still the whole application's, so the About window takes no input either.
  QMessageBox box(window_.data());
  box.setWindowModality(Qt::ApplicationModal);
  box.setIcon(QMessageBox::NoIcon);
  box.setWindowTitle(QString::fromStdU16String(title ? *title : std::u16string(kApplicationTitle)));
  // File names end up in messages; one that looks like markup must still show as typed.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdU16String(text));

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
  return SafeRenameFile(oldPath, newPath);
}

bool QtPlatform::CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) {
  return SafeCopyFile(sourcePath, targetPath);
}

}  // namespace quillmark
