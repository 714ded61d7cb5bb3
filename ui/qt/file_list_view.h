#pragma once

#include <QListView>

namespace quillmark {

// The file list's view: several entries selectable at once, each switched on or off by itself.
// Only a click on an entry, or the space bar on the current one, changes the selection: typing a
// letter or an arrow key moves the current entry and leaves the selection alone, so no command
// works on a file the user never chose. It shows entries; it does not read them.
class FileListView : public QListView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quillmark
