/*
 * Maps Qt's cursor actions onto the window model's list keys, so that RowForKey picks the new
 * current row from the current row, the row count and the rows in sight.
 */
#include "ui/qt/keyed_list_view.h"

#include <optional>

#include "ui/model/control_rules.h"

namespace quillmark {

QModelIndex KeyedListView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
  std::optional<ListKey> key;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      key = ListKey::Up;
      break;
    case MoveDown:
    case MoveNext:
      key = ListKey::Down;
      break;
    case MovePageUp:
      key = ListKey::PageUp;
      break;
    case MovePageDown:
      key = ListKey::PageDown;
      break;
    case MoveHome:
      key = ListKey::Home;
      break;
    case MoveEnd:
      key = ListKey::End;
      break;
    case MoveLeft:
    case MoveRight:
      // A list of one column has nothing beside its rows.
      break;
  }
  if (model() == nullptr) return {};
  const QModelIndex current = currentIndex();
  const int row = current.isValid() ? current.row() : -1;
  const int rows = model()->rowCount(rootIndex());
  // Every row has the height of the first.
  const int height = rows > 0 ? sizeHintForRow(0) : 0;
  // Rows wholly in sight, rounded down: a viewport 300 pixels high with rows of 20 pixels gives
  // 15; 1 when rows have no height.
  const int shown = height > 0 ? viewport()->height() / height : 1;
  // Left and Right give no key, so the current row stays, except that a list with rows and no
  // current row (-1) moves to its first row.
  const int to = key ? RowForKey(*key, row, rows, shown) : (row < 0 && rows > 0 ? 0 : row);
  return model()->index(to, modelColumn(), rootIndex());
}

}  // namespace quillmark
