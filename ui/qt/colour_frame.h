#pragma once

#include <QGroupBox>

namespace quillmark {

// A frame with a caption, filled with its palette's window colour: an etched border whose top
// line runs through the middle of the caption, the caption in the window-text colour and in the
// frame's own font, as the style of the platform would not always draw it (some draw captions in
// bold, or tint the inside of the border). It only paints; it places nothing.
class ColourFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit ColourFrame(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmark
