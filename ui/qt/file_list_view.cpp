#include "ui/qt/file_list_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace quillmark {

namespace {

// Paints a row as selected exactly when the view's own selection holds it.
class SelectionDelegate : public QStyledItemDelegate {
 public:
  SelectionDelegate(const RowSet& selected, QObject* parent) : QStyledItemDelegate(parent), selected_(selected) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shown(option);
    shown.state.setFlag(QStyle::State_Selected, selected_.Contains(static_cast<std::size_t>(index.row())));
    QStyledItemDelegate::paint(painter, shown, index);
  }

 private:
  const RowSet& selected_;
};

bool Selectable(const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  return index.isValid() && flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled);
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QListView(parent) {
  // Tells Qt (and through it a screen reader) that several entries can be chosen.
  setSelectionMode(QAbstractItemView::MultiSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new SelectionDelegate(selected_, this));
}

void FileListView::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& connection : modelWatch_) disconnect(connection);
  modelWatch_.clear();
  QListView::setModel(model);
  SelectNone();
  if (model == nullptr) return;
  // Bits that stood for the old rows would stand for other files now.
  const auto forget = [this] { SelectNone(); };
  modelWatch_ = {connect(model, &QAbstractItemModel::modelReset, this, forget),
                 connect(model, &QAbstractItemModel::rowsInserted, this, forget),
                 connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
                 connect(model, &QAbstractItemModel::rowsMoved, this, forget),
                 connect(model, &QAbstractItemModel::layoutChanged, this, forget)};
}

void FileListView::setSelectedRows(RowSet rows) {
  const std::size_t count = model() == nullptr ? 0 : static_cast<std::size_t>(model()->rowCount());
  selected_ = rows.size() == count ? std::move(rows) : RowSet(count);
  if (QAccessible::isActive() && selectionModel() != nullptr) {
    QItemSelection mirrored;
    for (std::size_t row = selected_.Next(0); row < selected_.size(); row = selected_.Next(row + 1))
      mirrored.select(model()->index(static_cast<int>(row), 0), model()->index(static_cast<int>(row), 0));
    selectionModel()->select(mirrored, QItemSelectionModel::ClearAndSelect);
  }
  viewport()->update();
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
  if (!Selectable(index)) return;
  const auto row = static_cast<std::size_t>(index.row());
  const bool select = !selected_.Contains(row);
  selected_.Mark(row, row, select);
  if (QAccessible::isActive() && selectionModel() != nullptr)
    selectionModel()->select(index, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
  update(index);
}

void FileListView::SelectNone() {
  selected_ = RowSet(model() == nullptr ? 0 : static_cast<std::size_t>(model()->rowCount()));
  if (selectionModel() != nullptr && selectionModel()->hasSelection()) selectionModel()->clearSelection();
  viewport()->update();
}

}  // namespace quillmark
