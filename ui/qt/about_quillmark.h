#pragma once

#include <QWidget>

namespace quillmark {

// The About window: title, version, a picture, a few lines about the maker and a read-only help
// text. It has no behaviour of its own and no owner; it lives on after the main window closes.
// It does not keep itself unique: ShowAboutQuillmark does that.
class AboutQuillmark : public QWidget {
  Q_OBJECT

 public:
  explicit AboutQuillmark(QWidget* parent = nullptr);
};

// Shows the one About window: creates it when none exists, else brings the open one to the front.
// Returns the window shown. The window deletes itself when closed, so the next call builds a fresh
// one in its initial state.
AboutQuillmark* ShowAboutQuillmark();

}  // namespace quillmark
