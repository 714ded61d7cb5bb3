/*
 * Paints a group box by hand on a background filled with the palette's window colour. It draws an
 * etched border whose top edge sits half a text line down, then paints the caption over that edge
 * on a patch of the same fill.
 */
#include "ui/qt/colour_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace quillmark {

ColourFrame::ColourFrame(QWidget* parent) : QGroupBox(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
}

void ColourFrame::paintEvent(QPaintEvent* /*event*/) {
  constexpr int kCaptionIndent = 6;
  constexpr int kCaptionPadding = 3;

  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QColor fill = palette().color(QPalette::Window);

  // The etched border: a shadow line with a light line inside it.
  const int top = metrics.height() / 2;
  // The border stops two pixels short of the right and bottom, so the light copy drawn one pixel
  // lower and to the right stays inside the widget.
  const QRect border = rect().adjusted(0, top, -2, -2);
  painter.setPen(fill.darker(160));
  painter.drawRect(border);
  painter.setPen(fill.lighter(135));
  painter.drawRect(border.translated(1, 1));

  const QString caption = title();
  // With no caption, the top line of the border stays unbroken.
  if (caption.isEmpty()) return;
  QRect captionBox(kCaptionIndent, 0, metrics.horizontalAdvance(caption) + 2 * kCaptionPadding, metrics.height());
  // The caption's patch ends kCaptionIndent pixels before the right edge, so a long caption never
  // covers the border's corner.
  captionBox.setRight(std::min(captionBox.right(), width() - 1 - kCaptionIndent));
  painter.fillRect(captionBox, fill);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(captionBox.adjusted(kCaptionPadding, 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, caption);
}

}  // namespace quillmark
