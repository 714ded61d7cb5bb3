#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/file_ops.h"
#include "platform/folder_listing.h"
#include "platform/platform.h"
#include "ui/model/rename_controller.h"
#include "ui/qt/qt_controls.h"

namespace quillmark {

class QtPlatform;

// The folder the main window opens for `path`: absolute, without "." or ".." steps.
std::u16string FolderToOpen(const QString& path);

// The main window: the three lists for choosing files, the inputs of the filter and batch tasks,
// and the buttons that run them. It is a humble view: built from the window model's layout, it
// reports what the user does to the window model's RenameController, which decides everything and
// reads and writes the controls through QtControls.
class Rename : public QWidget {
  Q_OBJECT

 public:
  // On the process's current directory, with the real message box and file operations.
  Rename();
  // On `startDirectory` (the current directory when empty), with the given desktop services and
  // file operations.
  explicit Rename(Platform& platform, const QString& startDirectory = QString(),
                  FileOperations& files = SafeFileOperations());
  // The same, reading folders through `lister`, giving up a reading that finds nothing for `patience`.
  Rename(Platform& platform, const QString& startDirectory, FolderLister lister, ListingPatience patience,
         FileOperations& files = SafeFileOperations());
  ~Rename() override;

  Rename(const Rename&) = delete;
  Rename& operator=(const Rename&) = delete;

  // What the window's controls do.
  RenameController& controller() { return controller_; }
  // Where the window's controls, its close box and its progress window report what the user did:
  // the window model, until `report` takes its place (a test that watches what is reported).
  void setEventReport(EventReport report) { report_ = std::move(report); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A close request goes to the window model first: while a command works it keeps the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  Rename(std::unique_ptr<QtPlatform> ownPlatform, Platform* platform, const QString& startDirectory,
         FolderLister lister, ListingPatience patience, FileOperations& files);
  void BuildControls();

  std::unique_ptr<QtPlatform> ownPlatform_;
  QtControls controls_;
  RenameController controller_;
  EventReport report_;
  QPixmap background_;
};

}  // namespace quillmark
