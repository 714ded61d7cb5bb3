#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QString>
#include <string>
#include <vector>

namespace quillmark {

class BrowsedFolder;

// The rows of the directory list: the chain of folders from the root down to the browsed one
// (open folders, indented one step per level), then the browsed folder's sub-folders.
class DirListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kPathRole = Qt::UserRole;
  static constexpr int kDepthRole = Qt::UserRole + 1;

  explicit DirListModel(QObject* parent = nullptr);

  // Shows the folder as it was last read.
  void show(const BrowsedFolder& folder);
  // The row of the current directory (the last of the chain), or -1 before any folder was shown.
  int currentRow() const { return static_cast<int>(chainLength_) - 1; }
  // Takes away the sub-folder in `row`; the rows of the chain stay.
  void dropSubFolder(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    QString label;
    QString path;  // in the platform's notation
    int depth = 0;
  };
  std::vector<Row> rows_;
  std::size_t chainLength_ = 0;
  QIcon openIcon_;
  QIcon closedIcon_;
};

// The folder the directory list opens for `path`: absolute, without "." or ".." steps.
std::u16string FolderToOpen(const QString& path);

// The directory list: shows where the user is and lets them move. A single click only highlights
// a row; a double-click or Enter opens it, which makes it the current directory and announces the
// new path. Opening reads the folder once, into the BrowsedFolder it shares with the file list.
// A sub-folder that cannot be opened (another program deleted it, say) is taken off the list and
// the highlight goes back to the folder shown. It never changes the process's current directory.
class DirList : public QListView {
  Q_OBJECT

 public:
  DirList(BrowsedFolder& folder, QWidget* parent = nullptr);

  // Moves to `path`. A folder that cannot be read leaves the list where it was, and returns
  // false without announcing anything.
  bool setPath(const QString& path);

  // The current directory, in the platform's notation, without a final separator except at a root.
  const QString& path() const { return path_; }

 signals:
  // The browsed folder now is `path`, freshly read.
  void pathChanged(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Open(const QModelIndex& index);

  BrowsedFolder& folder_;
  DirListModel* model_;
  QString path_;
};

}  // namespace quillmark
