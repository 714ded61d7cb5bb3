#pragma once

#include <string>

#include "platform/file_ops.h"
#include "platform/platform.h"
#include "ui/model/bounded_listing.h"
#include "ui/model/rename_controller.h"
#include "ui/win32/jpeg_picture.h"
#include "ui/win32/top_level_window.h"
#include "ui/win32/win32_controls.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// The main window on Windows: the three lists for choosing files, the inputs of the filter and
// batch tasks, and the buttons that run them. It is a humble view: built from the window model's
// layout, it reports what the user does to the window model's RenameController, which decides
// everything and reads and writes the controls through Win32Controls.
//
// The object outlives its window: the user may close the window while the About window stays
// open, and window() is then null.
class Rename final : public TopLevelWindow {
 public:
  // Creates and shows the window on `startFolder` (a full path; the process's current directory
  // when empty), with the given desktop services, reading folders through `lister`.
  explicit Rename(Platform& platform, const std::u16string& startFolder = {},
                  FileOperations& files = SafeFileOperations(), FolderLister lister = ListFolder);
  ~Rename() override;

  // What the window's controls do.
  RenameController& controller() { return controller_; }
  // The window's controls as the window model reads and writes them.
  Win32Controls& controls() { return controls_; }

 private:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(WPARAM wParam, LPARAM lParam);
  std::string_view FocusedName() const;
  void Rescaled() override;
  void DrawRow(const DRAWITEMSTRUCT& item) const;

  Win32Controls controls_;
  RenameController controller_;
  JpegPicture openFolder_;
  JpegPicture closedFolder_;
};

}  // namespace quillmark
