#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

namespace quillmark {

// One place the user can browse from: what the list shows, and the directory it stands for.
struct Drive {
  QString label;  // "C:" on Windows, the mount point elsewhere
  QString root;
};

// The volumes a user browses: on Windows the drives (each text begins with the letter and a
// colon); elsewhere the root, /home and removable media, without the kernel's pseudo file systems.
// The volume of `startDirectory` is always listed, so the list can show where the program started.
QList<Drive> BrowsableDrives(const QString& startDirectory);

// The drive list. It only reports the user's choice; whether the directory list can follow it is
// the window's business.
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // Replaces the entries and shows the one whose root holds `directory`, without announcing it.
  void setDrives(const QList<Drive>& drives, const QString& directory);

 signals:
  // The user chose another entry.
  void driveChosen(const QString& root);
};

}  // namespace quillmark
