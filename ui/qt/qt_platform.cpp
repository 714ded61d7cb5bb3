#include "ui/qt/qt_platform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <utility>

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

  box.exec();
  return box.clickedButton() == ok ? MessageResult::Ok : MessageResult::Cancel;
}

}  // namespace quillmark
