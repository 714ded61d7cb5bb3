#include "ui/qt/file_list_model.h"

#include <QString>
#include <utility>

#include "platform/memory.h"
#include "ui/model/shown_name.h"

namespace quillmark {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::setFiles(std::shared_ptr<const Names> names) {
  const std::size_t before = names_->size();
  beginResetModel();
  names_ = names ? std::move(names) : std::make_shared<const Names>();
  endResetModel();
  // Leaving a huge folder for a small one: its memory goes back to the system, not just to the heap.
  // A folder of fewer names leaves a few MiB in the heap for the next reading, which would otherwise
  // have to fault every page of its memory in afresh.
  constexpr std::size_t kHuge = 250'000;
  if (before >= kHuge && names_->size() < before / 4) GiveBackFreeMemory();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_->size());
}

QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const {
  // The base asks rowCount and columnCount through virtual calls first; the view lays out a list by
  // asking for the index of every row, so on a huge folder these checks were most of the layout.
  if (row < 0 || column != 0 || parent.isValid() || static_cast<std::size_t>(row) >= names_->size()) return {};
  return createIndex(row, column);
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || static_cast<std::size_t>(index.row()) >= names_->size())
    return {};
  const auto text = [](std::u16string_view name) {
    return QString(reinterpret_cast<const QChar*>(name.data()), static_cast<qsizetype>(name.size()));
  };
  const std::u16string_view name = (*names_)[static_cast<std::size_t>(index.row())];
  // The list is narrow and cuts long names short; the tooltip shows the whole name. Both show it so
  // that names that differ look different; the edit role holds the name itself.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return text(ShownName(name));
  if (role == Qt::EditRole) return text(name);
  return {};
}

}  // namespace quillmark
