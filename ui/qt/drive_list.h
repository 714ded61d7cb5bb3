#pragma once

#include <QComboBox>
#include <QString>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace quillmark {

// The drive list. It only reports the user's choice; whether the directory list can follow it is
// the window's business. Which drives there are comes from the platform (BrowsableDrives).
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // Replaces the entries and shows the one whose root holds `folder`, without announcing it.
  void setDrives(const std::vector<Drive>& drives, std::u16string_view folder);

 signals:
  // The user chose another entry.
  void driveChosen(const QString& root);
};

}  // namespace quillmark
