#include "ui/qt/dir_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/qt/file_list_model.h"

namespace quillmark {

namespace {

constexpr int kIndentStep = 8;
// Deep paths would push the names out of a narrow list; past this depth rows stop moving right.
constexpr int kDeepestIndent = 6;

int IndentOf(const QModelIndex& index) {
  return std::min(index.data(DirListModel::kDepthRole).toInt(), kDeepestIndent) * kIndentStep;
}

// Shifts each row right by its depth, so the chain reads as a small tree.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(indented.rect.left() + IndentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(IndentOf(index), 0);
  }
};

QString LabelOf(const QDir& directory) {
  if (directory.isRoot()) return QDir::toNativeSeparators(directory.absolutePath());
  return QFileInfo(directory.absolutePath()).fileName();
}

}  // namespace

DirListModel::DirListModel(QObject* parent)
    : QAbstractListModel(parent),
      openIcon_(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closedIcon_(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)) {}

bool DirListModel::setPath(const QString& path) {
  const QFileInfo info(path);
  if (!info.isDir() || !info.isReadable()) return false;

  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  std::vector<Row> chain;
  for (QDir step(clean);;) {
    chain.push_back({LabelOf(step), QDir::toNativeSeparators(step.absolutePath()), 0});
    if (step.isRoot() || !step.cdUp()) break;
  }
  std::reverse(chain.begin(), chain.end());
  for (std::size_t depth = 0; depth < chain.size(); ++depth) chain[depth].depth = static_cast<int>(depth);

  const QDir current(clean);
  QStringList children = current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  SortNaturally(children);

  beginResetModel();
  chainLength_ = chain.size();
  rows_ = std::move(chain);
  rows_.reserve(rows_.size() + static_cast<std::size_t>(children.size()));
  const int childDepth = static_cast<int>(chainLength_);
  for (const QString& child : children) {
    rows_.push_back({child, QDir::toNativeSeparators(current.filePath(child)), childDepth});
  }
  endResetModel();
  return true;
}

int DirListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DirListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.label;
    case Qt::ToolTipRole:
    case kPathRole:
      return row.path;
    case kDepthRole:
      return row.depth;
    case Qt::DecorationRole:
      return static_cast<std::size_t>(index.row()) < chainLength_ ? openIcon_ : closedIcon_;
    default:
      return {};
  }
}

DirList::DirList(QWidget* parent) : QListView(parent), model_(new DirListModel(this)) {
  setModel(model_);
  setItemDelegate(new IndentDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is narrow: a long name is cut short with an ellipsis rather than scrolled sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QAbstractItemView::doubleClicked, this, &DirList::Open);
}

bool DirList::setPath(const QString& path) {
  if (!model_->setPath(path)) return false;
  const QModelIndex current = model_->index(model_->currentRow());
  path_ = current.data(DirListModel::kPathRole).toString();
  setCurrentIndex(current);
  scrollTo(current);
  emit pathChanged(path_);
  return true;
}

void DirList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Open(currentIndex());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void DirList::Open(const QModelIndex& index) {
  if (!index.isValid()) return;
  setPath(index.data(DirListModel::kPathRole).toString());
}

}  // namespace quillmark
