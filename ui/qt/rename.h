#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>

#include "engine/rename_table.h"
#include "platform/file_ops.h"
#include "platform/platform.h"
#include "ui/model/browsed_folder.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace quillmark {

class DirList;
class DriveList;
class FileListModel;
class FileListView;
class QtPlatform;

// The main window: the three lists for choosing files, the inputs of the filter and batch tasks,
// and the buttons that run them. It is a humble view: built from the window model's layout, it
// reads its controls into a request, lets the engine and the window model decide everything
// (names, checks, messages, file operations, what a control does with its focus) and then carries
// out what they return. It computes no name and shows no message of its own.
class Rename : public QWidget {
  Q_OBJECT

 public:
  // On the process's current directory, with the real message box and file operations.
  Rename();
  // On `startDirectory` (the current directory when empty), with the given desktop services and
  // file operations.
  explicit Rename(Platform& platform, const QString& startDirectory = QString(),
                  FileOperations& files = SafeFileOperations());
  // The same, reading folders through `lister` and waiting for it at most `patience`.
  Rename(Platform& platform, const QString& startDirectory, FolderLister lister, std::chrono::milliseconds patience,
         FileOperations& files = SafeFileOperations());
  ~Rename() override;

  Rename(const Rename&) = delete;
  Rename& operator=(const Rename&) = delete;

  // Lists the file list's directory again, as the "Refresh " button does. The selection is
  // dropped: after a rename the old rows no longer name the same files.
  void RereadFileList();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(const QString& startDirectory);
  void BuildControls();
  void SetStartState(const QString& startDirectory);
  void Wire();

  void CheckFilterBoxText(QLineEdit* box, const QString& text);
  void RunFilter();
  void RunBatch();
  void CarryOut(CommandOutcome outcome);
  ApplyMode ChosenApplyMode() const;

  std::unique_ptr<QtPlatform> ownPlatform_;
  Platform& platform_;
  FileOperations& files_;
  BrowsedFolder folder_;
  QPixmap background_;

  DriveList* drvList_ = nullptr;
  DirList* dirList_ = nullptr;
  FileListView* filList_ = nullptr;
  FileListModel* filModel_ = nullptr;
  QLineEdit* chrA_ = nullptr;
  QLineEdit* chrB_ = nullptr;
  QRadioButton* convopt_ = nullptr;
  QRadioButton* delopt_ = nullptr;
  QLineEdit* batxt_ = nullptr;
  QCheckBox* chkCopy_ = nullptr;
};

}  // namespace quillmark
