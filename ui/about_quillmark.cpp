/*
 * Gives AboutQuillmark a constructor that only passes its parent to QWidget, while
 * ShowAboutQuillmark creates no window and returns null.
 */
#include "ui/about_quillmark.h"

namespace quillmark {

AboutQuillmark::AboutQuillmark(QWidget* parent) : QWidget(parent) {}

AboutQuillmark* ShowAboutQuillmark() { return nullptr; }

}  // namespace quillmark
