#include "ui/qt/clickable_label.h"

#include <QMouseEvent>

namespace quillmark {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void ClickableLabel::click() { emit clicked(); }

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Released elsewhere, the press is taken back, as with a button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
  QLabel::mouseReleaseEvent(event);
}

}  // namespace quillmark
