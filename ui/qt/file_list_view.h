#pragma once

#include <QItemSelectionModel>
#include <utility>

#include "ui/model/row_set.h"
#include "ui/qt/keyed_list_view.h"

namespace quillmark {

// The file list's view: several entries selectable at once, each switched on or off by itself.
// Only a click on an entry, or the space bar on the current one, changes the selection: typing a
// letter or an arrow key moves the current entry and leaves the selection alone, so no command
// works on a file the user never chose. It shows entries; it does not read them.
//
// The selection is Qt's own selection model, so painting, a screen reader and anything that asks
// the view the standard way see the same rows; a new reading of the folder (a model reset) drops it.
//
// Every row has the same height and the width of the list (a long name is cut short, its tooltip
// shows it whole), so where a row lies is a multiplication: the view lays out nothing, and a scroll
// moves the painted rows by the pixels the scroll bar moved. A list view
// of Qt's own walks every row of the model after each reading to place it, which for a folder of a
// million files cost as much as sorting its names.
class FileListView : public KeyedListView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // The selected rows. Kept beside the selection model as it changes, because reading a selection
  // of thousands of single rows back from Qt's ranges cost as much as the rest of a command's way
  // to its confirmation.
  RowSet selectedRows() const;
  // Selects exactly `rows`; a set made for another number of rows than the list has selects none.
  void setSelectedRows(const RowSet& rows);

  QRect visualRect(const QModelIndex& index) const override;
  QModelIndex indexAt(const QPoint& point) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void doItemsLayout() override;
  void reset() override;
  void setModel(QAbstractItemModel* model) override;
  void setSelectionModel(QItemSelectionModel* selectionModel) override;

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  QSize viewportSizeHint() const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  void Toggle(const QModelIndex& index);
  int RowCount() const;
  // The height of every row, measured on the first (0 while the list is empty).
  int RowHeight() const;
  // The rows whose band of the viewport meets [top, bottom] (viewport coordinates), clamped.
  std::pair<int, int> RowsBetween(int top, int bottom) const;

  // Marks the kept selection as unknown: Qt changes its selection without a word when the
  // model's rows change, so the rows are read back from Qt once more when next asked for.
  void ForgetSelection();
  const RowSet& SelectedRowsKept() const;

  mutable int rowHeight_ = 0;  // 0: to be measured again
  mutable RowSet selected_;
  mutable bool selectedKnown_ = false;
};

}  // namespace quillmark
