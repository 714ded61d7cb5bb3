/*
 * Fills the drive combo box from the window model's rows and turns the user's change of entry into
 * driveChosen.
 */
#include "ui/qt/drive_list.h"

#include <QSignalBlocker>

namespace quillmark {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit driveChosen();
  });
}

void DriveList::setRows(const std::vector<ListRow>& rows, int current) {
  // Blocks signals while clearing and refilling, so the index changes these cause announce no
  // choice.
  const QSignalBlocker quiet(this);
  clear();
  for (const ListRow& row : rows) addItem(QString::fromStdU16String(row.label), QString::fromStdU16String(row.tip));
  setCurrentIndex(current);
}

}  // namespace quillmark
