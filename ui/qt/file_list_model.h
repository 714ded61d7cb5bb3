#pragma once

#include <QAbstractListModel>
#include <memory>
#include <string>
#include <vector>

#include "platform/name_list.h"

namespace quillmark {

// The entries of the file list: the bare names of the files of one folder, in the order the
// window model read and sorted them (BrowsedFolder). It shows names only; it reads nothing from
// disk, and it does not know about selection.
class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using Names = NameList;

  explicit FileListModel(QObject* parent = nullptr);

  // Shows `names` in place of the entries it had; any selection of the old rows is gone.
  void setFiles(std::shared_ptr<const Names> names);

  std::shared_ptr<const Names> sharedNames() const { return names_; }

  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::shared_ptr<const Names> names_ = std::make_shared<const Names>();
};

}  // namespace quillmark
