#include "ui/qt/drive_list.h"

#include <QSignalBlocker>
#include <optional>

namespace quillmark {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit driveChosen(itemData(index).toString());
  });
}

void DriveList::setDrives(const std::vector<Drive>& drives, std::u16string_view folder) {
  const QSignalBlocker quiet(this);
  clear();
  for (const Drive& drive : drives) {
    addItem(QString::fromStdU16String(drive.label), QString::fromStdU16String(drive.root));
  }
  const std::optional<std::size_t> holder = DriveHolding(drives, folder);
  setCurrentIndex(holder ? static_cast<int>(*holder) : -1);
}

}  // namespace quillmark
