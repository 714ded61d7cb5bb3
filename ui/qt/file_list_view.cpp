#include "ui/qt/file_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quillmark {

namespace {

bool Selectable(const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  return index.isValid() && flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled);
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QListView(parent) {
  // Tells Qt (and through it a screen reader) that several entries can be chosen.
  setSelectionMode(QAbstractItemView::MultiSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

RowSet FileListView::selectedRows() const {
  const int rows = model() == nullptr ? 0 : model()->rowCount();
  RowSet selected(static_cast<std::size_t>(rows));
  if (selectionModel() == nullptr) return selected;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (range.isValid() && range.parent() == rootIndex())
      selected.Mark(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()), true);
  }
  return selected;
}

void FileListView::setSelectedRows(const RowSet& rows) {
  if (model() == nullptr || selectionModel() == nullptr) return;
  const auto count = static_cast<std::size_t>(model()->rowCount());
  QItemSelection chosen;
  if (rows.size() == count) {
    // One range for each run of selected rows.
    for (std::size_t first = rows.Next(0); first < count;) {
      std::size_t last = first;
      while (last + 1 < count && rows.Contains(last + 1)) ++last;
      chosen.select(model()->index(static_cast<int>(first), 0), model()->index(static_cast<int>(last), 0));
      first = rows.Next(last + 1);
    }
  }
  selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

QItemSelectionModel::SelectionFlags FileListView::selectionCommand(const QModelIndex&, const QEvent*) const {
  // Qt never changes the selection itself: not on a jump by typed letters, an arrow key, a drag
  // across entries or a Shift-click; the view toggles single entries below.
  return QItemSelectionModel::NoUpdate;
}

void FileListView::mousePressEvent(QMouseEvent* event) {
  // Persistent: whoever hears the press may change the list before it is toggled.
  const QPersistentModelIndex pressed = indexAt(event->position().toPoint());
  QListView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Toggle(pressed);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  // Selecting every entry at once is not one of the two ways.
  if (event->matches(QKeySequence::SelectAll)) {
    event->ignore();
    return;
  }
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) Toggle(currentIndex());
  QListView::keyPressEvent(event);
}

void FileListView::Toggle(const QModelIndex& index) {
  if (!Selectable(index) || selectionModel() == nullptr) return;
  selectionModel()->select(index, QItemSelectionModel::Toggle);
  emit selectionToggled();
}

}  // namespace quillmark
