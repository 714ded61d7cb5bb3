#include "ui/qt/file_list_model.h"

#include <QString>
#include <utility>

namespace quillmark {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::setFiles(std::shared_ptr<const Names> names) {
  beginResetModel();
  names_ = names ? std::move(names) : std::make_shared<const Names>();
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_->size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || static_cast<std::size_t>(index.row()) >= names_->size()) return {};
  // The list is narrow and cuts long names short; the tooltip shows the whole name.
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
    return QString::fromStdU16String((*names_)[static_cast<std::size_t>(index.row())]);
  }
  return {};
}

}  // namespace quillmark
