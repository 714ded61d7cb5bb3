#pragma once

#include <QLabel>

namespace quillmark {

// A label that announces a click: a press and release of the left button inside it. It decides
// nothing about what the click does.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quillmark
