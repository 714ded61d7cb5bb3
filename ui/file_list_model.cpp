#include "ui/file_list_model.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace quillmark {

namespace {

bool CanList(const QString& directory) {
  const QFileInfo info(directory);
  return info.isDir() && info.isReadable();
}

QLocale CollationLocale() {
  QLocale locale;
  // The C locale compares code points: "Zeta" before "apple", "file10" before "file2". People
  // expect neither, so a program started without a language setting sorts as in English.
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

}  // namespace

void SortNaturally(QStringList& names) {
  QCollator collator(CollationLocale());
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);

  // One key per name: comparing keys is far cheaper than collating the same pair of texts again
  // and again during the sort.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(static_cast<std::size_t>(names.size()));
  for (const QString& name : names) keys.push_back(collator.sortKey(name));

  std::vector<qsizetype> order(keys.size());
  std::iota(order.begin(), order.end(), qsizetype{0});
  std::sort(order.begin(), order.end(), [&](qsizetype left, qsizetype right) {
    const int byKey = keys[static_cast<std::size_t>(left)].compare(keys[static_cast<std::size_t>(right)]);
    if (byKey != 0) return byKey < 0;
    return names[left] < names[right];
  });

  QStringList sorted;
  sorted.reserve(names.size());
  for (const qsizetype row : order) sorted.push_back(std::move(names[row]));
  names = std::move(sorted);
}

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

bool FileListModel::setDirectory(const QString& directory) {
  if (!CanList(directory)) return false;
  // Files only; without QDir::Hidden the listing follows the platform's own idea of hidden files
  // (a leading dot here, the hidden attribute on Windows). Sorting is ours, so QDir must not sort.
  QStringList names = QDir(directory).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  SortNaturally(names);

  beginResetModel();
  directory_ = directory;
  names_ = std::move(names);
  endResetModel();
  return true;
}

bool FileListModel::reread() { return setDirectory(directory_); }

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= names_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return names_[index.row()];
  return {};
}

}  // namespace quillmark
