#pragma once

class QWidget;

namespace quillmark {

// Gives the push buttons and the lists of `window` a focus mark that is plain to see: a frame of
// two pixels in the palette's highlight colour, inside a button's edge and along a list's frame,
// drawn over what the style draws otherwise. Each control keeps its style (Qt's default one, or
// the one it was given) beneath the mark; it changes nothing else of the look.
void MarkFocus(QWidget& window);

}  // namespace quillmark
