#include "ui/qt/file_list_view.h"

#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <utility>

namespace quillmark {

namespace {

bool Selectable(const QModelIndex& index) {
  const Qt::ItemFlags flags = index.flags();
  return index.isValid() && flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled);
}

}  // namespace

FileListView::FileListView(QWidget* parent) : KeyedListView(parent) {
  // Tells Qt (and through it a screen reader) that several entries can be chosen.
  setSelectionMode(QAbstractItemView::MultiSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are as wide as the list; a name too long for it is cut short and shown whole by its tooltip.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll bar counts pixels (updateGeometries), as the rows' places do.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

RowSet FileListView::selectedRows() const { return SelectedRowsKept(); }

const RowSet& FileListView::SelectedRowsKept() const {
  const auto rows = static_cast<std::size_t>(RowCount());
  if (selectedKnown_ && selected_.size() == rows) return selected_;
  selected_ = RowSet(rows);
  if (selectionModel() == nullptr) return selected_;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    if (range.isValid() && range.parent() == rootIndex())
      selected_.Mark(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()), true);
  }
  selectedKnown_ = true;
  return selected_;
}

void FileListView::ForgetSelection() {
  selectedKnown_ = false;
  selected_ = RowSet();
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
  KeyedListView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Toggle(pressed);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  // Selecting every entry at once is not one of the two ways.
  if (event->matches(QKeySequence::SelectAll)) {
    event->ignore();
    return;
  }
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) Toggle(currentIndex());
  KeyedListView::keyPressEvent(event);
}

void FileListView::Toggle(const QModelIndex& index) {
  if (!Selectable(index) || selectionModel() == nullptr) return;
  selectionModel()->select(index, QItemSelectionModel::Toggle);
}

int FileListView::RowCount() const { return model() == nullptr ? 0 : model()->rowCount(rootIndex()); }

int FileListView::RowHeight() const {
  if (rowHeight_ == 0 && RowCount() > 0) {
    const QModelIndex first = model()->index(0, modelColumn(), rootIndex());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    rowHeight_ = std::max(1, itemDelegateForIndex(first)->sizeHint(option, first).height());
  }
  return rowHeight_;
}

std::pair<int, int> FileListView::RowsBetween(int top, int bottom) const {
  const int height = RowHeight();
  if (height == 0 || bottom < top) return {0, -1};
  const qint64 offset = verticalOffset();
  const qint64 first = std::max<qint64>(0, (offset + top) / height);
  const qint64 last = std::min<qint64>(RowCount() - 1, (offset + bottom) / height);
  return {static_cast<int>(first), static_cast<int>(last)};
}

QRect FileListView::visualRect(const QModelIndex& index) const {
  const int height = RowHeight();
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
      index.column() != modelColumn() || height == 0 || index.row() >= RowCount())
    return {};
  const qint64 top = qint64{index.row()} * height - verticalOffset();
  if (top < INT_MIN / 2 || top > INT_MAX / 2) return {};
  return {0, static_cast<int>(top), viewport()->width(), height};
}

QModelIndex FileListView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0) return {};
  const auto [first, last] = RowsBetween(point.y(), point.y());
  if (first != last) return {};
  return model()->index(first, modelColumn(), rootIndex());
}

void FileListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  executeDelayedItemsLayout();
  const int height = RowHeight();
  if (!index.isValid() || index.parent() != rootIndex() || height == 0) return;
  const qint64 top = qint64{index.row()} * height;
  const qint64 shown = viewport()->height();
  qint64 value = verticalScrollBar()->value();
  switch (hint) {
    case EnsureVisible:
      if (top < value) {
        value = top;
      } else if (top + height > value + shown) {
        value = top + height - shown;
      }
      break;
    case PositionAtTop:
      value = top;
      break;
    case PositionAtBottom:
      value = top + height - shown;
      break;
    case PositionAtCenter:
      value = top + height / 2 - shown / 2;
      break;
  }
  verticalScrollBar()->setValue(static_cast<int>(std::clamp<qint64>(value, 0, INT_MAX)));
}

void FileListView::doItemsLayout() {
  rowHeight_ = 0;
  // Past QListView's own layout, which would place every row one by one.
  QAbstractItemView::doItemsLayout();
}

void FileListView::reset() {
  rowHeight_ = 0;
  KeyedListView::reset();
  // A new reading has nothing selected; knowing so spares reading Qt's ranges back at the first
  // command, which a window given a big selection before it ever painted would pay in full.
  selected_ = RowSet(static_cast<std::size_t>(RowCount()));
  selectedKnown_ = true;
  // A new reading starts at its first row, as a list box emptied and filled again does: the old
  // place, counted in pixels, would land inside some other row.
  verticalScrollBar()->setValue(0);
}

void FileListView::setModel(QAbstractItemModel* model) {
  ForgetSelection();
  KeyedListView::setModel(model);
  // A layout change may move selected rows; Qt's view offers no hook for it.
  if (model != nullptr) connect(model, &QAbstractItemModel::layoutChanged, this, &FileListView::ForgetSelection);
}

void FileListView::setSelectionModel(QItemSelectionModel* selectionModel) {
  ForgetSelection();
  KeyedListView::setSelectionModel(selectionModel);
}

void FileListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  ForgetSelection();
  KeyedListView::rowsInserted(parent, start, end);
}

void FileListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  ForgetSelection();
  KeyedListView::rowsAboutToBeRemoved(parent, start, end);
}

void FileListView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) rowHeight_ = 0;
  KeyedListView::changeEvent(event);
}

void FileListView::paintEvent(QPaintEvent* event) {
  if (model() == nullptr) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State state = option.state;
  const bool enabled = state.testFlag(QStyle::State_Enabled);
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  const QModelIndex hover =
      viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
  QPainter painter(viewport());
  // Asking Qt row by row searches all its ranges each time: thousands when thousands of single
  // files are selected.
  const RowSet& selected = SelectedRowsKept();
  const auto [first, last] = RowsBetween(event->rect().top(), event->rect().bottom());
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    option.rect = visualRect(index);
    option.state = state;
    if (selected.Contains(static_cast<std::size_t>(row))) option.state |= QStyle::State_Selected;
    if (enabled) {
      const bool itemEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
      option.state.setFlag(QStyle::State_Enabled, itemEnabled);
      option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    option.state.setFlag(QStyle::State_MouseOver, index == hover);
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

int FileListView::horizontalOffset() const { return 0; }

int FileListView::verticalOffset() const { return verticalScrollBar()->value(); }

bool FileListView::isIndexHidden(const QModelIndex& /*index*/) const { return false; }

void FileListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr || model() == nullptr) return;
  const QRect area = rect.normalized();
  QItemSelection chosen;
  if (area.right() >= 0 && area.left() < viewport()->width()) {
    const auto [first, last] = RowsBetween(area.top(), area.bottom());
    if (first <= last)
      chosen.select(model()->index(first, modelColumn(), rootIndex()),
                    model()->index(last, modelColumn(), rootIndex()));
  }
  selectionModel()->select(chosen, command);
}

QRegion FileListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int height = RowHeight();
  const auto [shownFirst, shownLast] = RowsBetween(0, viewport()->height());
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex()) continue;
    const int first = std::max(range.top(), shownFirst);
    const int last = std::min(range.bottom(), shownLast);
    if (first > last) continue;
    const qint64 top = qint64{first} * height - verticalOffset();
    region += QRect(0, static_cast<int>(top), viewport()->width(), (last - first + 1) * height);
  }
  return region;
}

void FileListView::updateGeometries() {
  const int height = RowHeight();
  const qint64 total = qint64{RowCount()} * height;
  const int shown = viewport()->height();
  verticalScrollBar()->setSingleStep(std::max(1, height));
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<qint64>(total - shown, 0, INT_MAX)));
  horizontalScrollBar()->setRange(0, 0);
  // Past QListView's own, which sizes the scroll bars from its layout of every row.
  QAbstractItemView::updateGeometries();
}

// QListView moves its viewport by the places of its own layout, which this view does not make, and
// with no layout it moves nothing: the rows in sight stayed painted where they were while a click
// found the row scrolled under it. Here the rows move by the pixels the scroll bar moved, and the
// band that comes into sight is painted afresh.
void FileListView::scrollContentsBy(int dx, int dy) {
  scrollDirtyRegion(dx, dy);
  viewport()->scroll(dx, dy);
}

QSize FileListView::viewportSizeHint() const { return QAbstractItemView::viewportSizeHint(); }

// QListView tells a screen reader where a row lies in its own layout, which this view does not
// make; here a row's place is the row.
void FileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
#if QT_CONFIG(accessibility)
  if (QAccessible::isActive() && current.isValid() && hasFocus()) {
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
  }
#endif
  QAbstractItemView::currentChanged(current, previous);
}

void FileListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (selectedKnown_) {
    const auto mark = [this](const QItemSelection& rows, bool member) {
      for (const QItemSelectionRange& range : rows) {
        if (range.isValid() && range.parent() == rootIndex())
          selected_.Mark(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()), member);
      }
    };
    mark(deselected, false);
    mark(selected, true);
  }
#if QT_CONFIG(accessibility)
  if (QAccessible::isActive()) {
    const auto tell = [this](const QItemSelection& rows, QAccessible::Event kind) {
      const QModelIndex first = rows.isEmpty() ? QModelIndex() : QModelIndex(rows.first().topLeft());
      if (!first.isValid()) return;
      QAccessibleEvent event(this, kind);
      event.setChild(first.row());
      QAccessible::updateAccessibility(&event);
    };
    tell(selected, QAccessible::SelectionAdd);
    tell(deselected, QAccessible::SelectionRemove);
  }
#endif
  QAbstractItemView::selectionChanged(selected, deselected);
}

}  // namespace quillmark
