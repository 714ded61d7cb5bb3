#include "ui/qt/dir_list.h"

#include <QStyledItemDelegate>
#include <utility>

#include "ui/qt/window_builder.h"

namespace quillmark {

namespace {

int IndentOf(const QModelIndex& index) { return index.data(DirListModel::kIndentRole).toInt(); }

// Shifts each row right by the indent it was given, so the chain reads as a small tree.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(indented.rect.left() + IndentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(IndentOf(index), 0);
  }
};

}  // namespace

DirListModel::DirListModel(QObject* parent)
    : QAbstractListModel(parent),
      // The program's own pictures: the icon theme's would cost a search of its folders at start.
      openIcon_(PictureResource("folder-open.png")),
      closedIcon_(PictureResource("folder-closed.png")) {}

void DirListModel::setRows(std::vector<ListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int DirListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const ListRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdU16String(row.label);
    case Qt::ToolTipRole:
    case kPathRole:
      return QString::fromStdU16String(row.tip);
    case kIndentRole:
      return row.indent;
    case Qt::DecorationRole:
      switch (row.icon) {
        case RowIcon::OpenFolder:
          return openIcon_;
        case RowIcon::ClosedFolder:
          return closedIcon_;
        case RowIcon::None:
          return {};
      }
      return {};
    default:
      return {};
  }
}

DirList::DirList(QWidget* parent) : KeyedListView(parent), model_(new DirListModel(this)) {
  setModel(model_);
  setItemDelegate(new IndentDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is narrow: a long name is cut short with an ellipsis rather than scrolled sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every row is one line with a picture of one size: measuring the first is enough. Measuring each
  // lays out the text of every row, which for a folder of 200,000 sub-folders took a second.
  setUniformItemSizes(true);
}

void DirList::setRows(std::vector<ListRow> rows, int current) {
  model_->setRows(std::move(rows));
  const QModelIndex shown = model_->index(current);
  setCurrentIndex(shown);
  scrollTo(shown);
  const QString path = shown.data(DirListModel::kPathRole).toString();
  if (path == path_) return;
  path_ = path;
  emit pathChanged(path_);
}

}  // namespace quillmark
