#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/platform.h"

namespace quillmark {

// The real desktop service: an application-modal QMessageBox without an icon. It decides nothing
// about what is shown; the engine builds every text.
class QtPlatform : public Platform {
 public:
  // A box without a title of its own shows `applicationTitle`. The box is centred over `window`
  // when one is given.
  explicit QtPlatform(std::u16string applicationTitle, QWidget* window = nullptr);
  void setWindow(QWidget* window);

  using Platform::ShowMessage;
  MessageResult ShowMessage(std::u16string_view text, MessageButtons buttons,
                            std::optional<std::u16string_view> title) override;

 private:
  std::u16string applicationTitle_;
  QPointer<QWidget> window_;
};

}  // namespace quillmark
