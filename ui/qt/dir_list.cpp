#include "ui/qt/dir_list.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/model/browsed_folder.h"
#include "ui/model/folder_chain.h"
#include "ui/qt/busy_cursor.h"
#include "ui/qt/window_builder.h"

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

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(indented.rect.left() + IndentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(IndentOf(index), 0);
  }
};

QString Native(const std::u16string& path) { return QDir::toNativeSeparators(QString::fromStdU16String(path)); }

}  // namespace

DirListModel::DirListModel(QObject* parent)
    : QAbstractListModel(parent),
      // The program's own pictures: the icon theme's would cost a search of its folders at start.
      openIcon_(PictureResource("folder-open.png")),
      closedIcon_(PictureResource("folder-closed.png")) {}

void DirListModel::show(const BrowsedFolder& folder) {
  const std::vector<ChainStep> chain = FolderChain(folder.path());
  beginResetModel();
  rows_.clear();
  rows_.reserve(chain.size() + folder.folders().size());
  for (const ChainStep& step : chain)
    rows_.push_back({Native(step.label), Native(step.path), static_cast<int>(rows_.size())});
  chainLength_ = chain.size();
  const int childDepth = static_cast<int>(chainLength_);
  const NameList& children = folder.folders();
  for (std::size_t child = 0; child < children.size(); ++child) {
    const std::u16string name(children[child]);
    rows_.push_back({QString::fromStdU16String(name), Native(ChildPath(folder.path(), name)), childDepth});
  }
  endResetModel();
}

void DirListModel::dropSubFolder(int row) {
  if (row < static_cast<int>(chainLength_) || row >= static_cast<int>(rows_.size())) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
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

DirList::DirList(BrowsedFolder& folder, QWidget* parent)
    : QListView(parent), folder_(folder), model_(new DirListModel(this)) {
  setModel(model_);
  setItemDelegate(new IndentDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is narrow: a long name is cut short with an ellipsis rather than scrolled sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QAbstractItemView::doubleClicked, this, &DirList::Open);
}

std::u16string FolderToOpen(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()).toStdU16String(); }

bool DirList::setPath(const QString& path) {
  const BusyCursor busy(*this);
  if (!folder_.Open(FolderToOpen(path))) return false;
  model_->show(folder_);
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
  const int row = index.row();
  if (setPath(index.data(DirListModel::kPathRole).toString())) return;
  // Both lists still show the folder they showed; the highlight must say so too. A row that
  // leads nowhere would only fail again, and the next reading of its parent brings back a
  // folder that is still there.
  model_->dropSubFolder(row);
  const QModelIndex shown = model_->index(model_->currentRow());
  setCurrentIndex(shown);
  scrollTo(shown);
}

}  // namespace quillmark
