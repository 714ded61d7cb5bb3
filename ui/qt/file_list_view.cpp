#include "ui/qt/file_list_view.h"

#include <QKeyEvent>

namespace quillmark {

FileListView::FileListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::MultiSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QItemSelectionModel::SelectionFlags FileListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  // Qt toggles the entry it moves to on any other occasion too: a jump by typed letters (which
  // comes without an event), a drag across entries.
  if (event == nullptr) return QItemSelectionModel::NoUpdate;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<const QKeyEvent*>(event)->key();
      if (key == Qt::Key_Space || key == Qt::Key_Select) return QListView::selectionCommand(index, event);
      return QItemSelectionModel::NoUpdate;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      return QListView::selectionCommand(index, event);
    default:
      return QItemSelectionModel::NoUpdate;
  }
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  // Selecting every entry at once is not one of the two ways.
  if (event->matches(QKeySequence::SelectAll)) {
    event->ignore();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace quillmark
