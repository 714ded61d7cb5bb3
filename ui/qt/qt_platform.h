#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/platform.h"

namespace quillmark {

// The real desktop services: an application-modal QMessageBox without an icon, and the safe file
// operations. It decides nothing about what is shown; the engine builds every text.
class QtPlatform : public Platform {
 public:
  // The box is centred over `window` when one is given.
  explicit QtPlatform(QWidget* window = nullptr);
  void setWindow(QWidget* window);

  MessageResult ShowMessage(const std::u16string& text, MessageButtons buttons,
                            const std::optional<std::u16string>& title = std::nullopt) override;
  bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath) override;
  bool CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) override;

 private:
  QPointer<QWidget> window_;
};

}  // namespace quillmark
