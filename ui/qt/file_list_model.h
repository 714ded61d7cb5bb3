#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace quillmark {

// The entries of the file list: the bare names of the files of one directory (no directories, no
// hidden files), in natural, case-insensitive order (file2 before file10). The order is computed
// once per reading, so the view and the commands see the same rows. It holds names only; it never
// stats a file more than the listing itself needs, and it does not know about selection.
class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit FileListModel(QObject* parent = nullptr);

  // Lists `directory`. Returns false, keeping the entries it had, when the directory cannot be read.
  bool setDirectory(const QString& directory);
  // Lists the same directory again, so the names are as they now stand on disk.
  bool reread();

  const QString& directory() const { return directory_; }
  const QStringList& names() const { return names_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QString directory_;
  QStringList names_;
};

// Sorts names as people expect in a file manager: digits by value, letter case and accents ignored (ties
// broken by the exact text so the order never depends on the listing order).
void SortNaturally(QStringList& names);

}  // namespace quillmark
