#pragma once

#include <QListView>

namespace quillmark {

// A list of one column whose keys (the arrows, Page Up and Down, Home and End) move the current row
// where the window model's RowForKey says. It moves the current row only; what a move does to the
// selection is the list's own business.
class KeyedListView : public QListView {
  Q_OBJECT

 public:
  using QListView::QListView;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace quillmark
