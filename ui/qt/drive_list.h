#pragma once

#include <QComboBox>
#include <vector>

#include "ui/model/window_controls.h"

namespace quillmark {

// The drive list. It only reports the user's choice (driveChosen); whether the directory list can
// follow it is the window model's business.
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // Replaces the entries and shows the one at `current`, without announcing it.
  void setRows(const std::vector<ListRow>& rows, int current);

 signals:
  // The user chose another entry.
  void driveChosen();
};

}  // namespace quillmark
