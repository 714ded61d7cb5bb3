#pragma once

#include <QLabel>

namespace quillmark {

// A label that announces a click: a press and release of the left button inside it, or the press
// action a screen reader offers (accessible_controls). It decides nothing about what the click does.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);

  // Announces a click, as the mouse does.
  void click();

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quillmark
