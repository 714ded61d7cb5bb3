#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/file_ops.h"
#include "platform/platform.h"

namespace quillmark {

// The real desktop services: an application-modal QMessageBox without an icon, and the safe file
// operations, which keep their folder open from a command's first file to its end. It decides
// nothing about what is shown; the engine builds every text.
class QtPlatform : public Platform {
 public:
  // A box without a title of its own shows `applicationTitle`. The box is centred over `window`
  // when one is given.
  explicit QtPlatform(std::u16string applicationTitle, QWidget* window = nullptr);
  void setWindow(QWidget* window);

  using Platform::ShowMessage;
  MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                            std::optional<std::u16string_view> title) override;
  bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath) override;
  bool CopyFile(const std::u16string& sourcePath, const std::u16string& targetPath) override;

 private:
  // Lets go of the folder once the running command is done.
  void ReleaseFolderAfterCommand();

  std::u16string applicationTitle_;
  QPointer<QWidget> window_;
  FolderHold folder_;
  bool releaseQueued_ = false;
  QObject releaser_;  // the release waits on it, so a platform gone first cancels it
};

}  // namespace quillmark
