#include "ui/qt/file_list_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace quillmark {

namespace {

bool CanList(const QString& directory) {
  const QFileInfo info(directory);
  return info.isDir() && info.isReadable();
}

// The names of the regular files of `directory` (links to regular files included), without
// hidden files, in no particular order.
QStringList ListFiles(const QString& directory) {
#ifdef Q_OS_UNIX
  // readdir tells the type of nearly every entry by itself; only links and file systems that do
  // not say need a stat. A folder of a hundred thousand files lists several times faster so than
  // through QDir, which builds a file information record for each entry.
  QStringList names;
  DIR* dir = opendir(QFile::encodeName(directory).constData());
  if (dir == nullptr) return names;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.') continue;  // hidden files, and "." and ".."
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      regular = fstatat(dirFd, name, &status, 0) == 0 && S_ISREG(status.st_mode);
    }
    if (regular) names.push_back(QFile::decodeName(name));
  }
  closedir(dir);
  return names;
#else
  // Without QDir::Hidden and QDir::System this follows the platform: no hidden-attribute files.
  return QDir(directory).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
#endif
}

// Stands for a run of digits in a sort key. It has the code of "0", so numbers sort among the
// other characters where digits would, and is followed by the number of significant digits, then
// the digits: a shorter number is a smaller one.
constexpr char16_t kNumberMark = u'0';

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// A character as the order sees it: letter case ignored, accents dropped (É sorts with E).
char16_t Folded(char16_t unit) {
  if (unit < 0x80) return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + (u'a' - u'A')) : unit;
  QChar character(unit);
  if (character.decompositionTag() == QChar::Canonical) character = character.decomposition().at(0);
  return character.toCaseFolded().unicode();
}

void AppendKey(const QString& name, std::u16string& keys) {
  const char16_t* units = reinterpret_cast<const char16_t*>(name.utf16());
  const qsizetype length = name.size();
  for (qsizetype at = 0; at < length;) {
    if (!IsDigit(units[at])) {
      keys.push_back(Folded(units[at++]));
      continue;
    }
    while (at + 1 < length && units[at] == u'0' && IsDigit(units[at + 1])) ++at;  // leading zeros
    const qsizetype start = at;
    while (at < length && IsDigit(units[at])) ++at;
    keys.push_back(kNumberMark);
    keys.push_back(static_cast<char16_t>(std::min<qsizetype>(at - start, 0xFFFF)));
    keys.append(units + start, units + at);
  }
}

}  // namespace

void SortNaturally(QStringList& names) {
  // Every key goes into one buffer, built once. Each entry also carries the start of its key,
  // packed four units to a word with the first unit highest, so that comparing the words compares
  // the keys: most comparisons are decided there, without a trip into the buffer (with a hundred
  // thousand names, that trip is a cache miss).
  constexpr std::size_t kHeadWords = 5;
  constexpr std::size_t kHeadUnits = 4 * kHeadWords;
  struct Entry {
    std::array<std::uint64_t, kHeadWords> head;
    std::uint32_t offset;
    std::uint32_t length;
    qsizetype row;
  };
  // The buffers keep their memory from one listing to the next: fresh pages cost a fault each on
  // first touch, which for a hundred thousand names took longer than building the keys.
  static thread_local std::u16string keys;
  static thread_local std::vector<Entry> entries;
  keys.clear();
  entries.clear();
  std::size_t textLength = 0;
  for (const QString& name : names) textLength += static_cast<std::size_t>(name.size());
  keys.reserve(textLength + textLength / 4);  // numbers add two units each
  entries.reserve(static_cast<std::size_t>(names.size()));
  for (qsizetype row = 0; row < names.size(); ++row) {
    const std::size_t offset = keys.size();
    AppendKey(names[row], keys);
    Entry entry{{}, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(keys.size() - offset), row};
    for (std::size_t unit = 0; unit < std::min<std::size_t>(entry.length, kHeadUnits); ++unit) {
      entry.head[unit / 4] |= std::uint64_t{keys[offset + unit]} << (16 * (3 - unit % 4));
    }
    entries.push_back(entry);
  }

  // No key holds a zero unit, so the zeros that pad a short head sort it before a longer one.
  const std::u16string_view all(keys);
  std::sort(entries.begin(), entries.end(), [&](const Entry& left, const Entry& right) {
    for (std::size_t word = 0; word < kHeadWords; ++word) {
      if (left.head[word] != right.head[word]) return left.head[word] < right.head[word];
    }
    if (left.length > kHeadUnits || right.length > kHeadUnits) {
      const std::u16string_view leftRest = all.substr(left.offset, left.length).substr(std::min<std::size_t>(left.length, kHeadUnits));
      const std::u16string_view rightRest = all.substr(right.offset, right.length).substr(std::min<std::size_t>(right.length, kHeadUnits));
      if (const int byRest = leftRest.compare(rightRest); byRest != 0) return byRest < 0;
    }
    // Names that differ only in case, accents or leading zeros: a fixed order all the same.
    return names[left.row] < names[right.row];
  });

  QStringList sorted;
  sorted.reserve(names.size());
  for (const Entry& entry : entries) sorted.push_back(std::move(names[entry.row]));
  names = std::move(sorted);
}

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

bool FileListModel::setDirectory(const QString& directory) {
  if (!CanList(directory)) return false;
  QStringList names = ListFiles(directory);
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
