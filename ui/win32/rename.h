#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rename_table.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/platform.h"
#include "ui/model/browsed_folder.h"
#include "ui/win32/jpeg_picture.h"
#include "ui/win32/window_builder.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// The main window on Windows: the three lists for choosing files, the inputs of the filter and
// batch tasks, and the buttons that run them. It is a humble view: built from the window model's
// layout, it reads its controls into a request, lets the engine and the window model decide
// everything (names, checks, messages, file operations, what a control does with its focus) and
// then carries out what they return. It computes no name and shows no message of its own.
//
// The object outlives its window: the user may close the window while the About window stays
// open, and window() is then null.
class Rename {
 public:
  // Creates and shows the window on `startFolder` (a full path; the process's current directory
  // when empty), with the given desktop services.
  explicit Rename(Platform& platform, const std::u16string& startFolder = {},
                  FileOperations& files = SafeFileOperations());
  ~Rename();
  Rename(const Rename&) = delete;
  Rename& operator=(const Rename&) = delete;

  HWND window() const { return window_; }

  // Lists the file list's folder again, as the "Refresh " button does. The selection is dropped:
  // after a rename the old rows no longer name the same files.
  void RereadFileList();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(const BuiltControl& control, int code);
  void OnActivate(bool active);
  void OnEnter();
  void OpenChosenFolder();
  void MeasureFolderRows();
  void DrawFolderRow(const DRAWITEMSTRUCT& item) const;
  void PaintBackground(HDC dc) const;

  void SetStartState(const std::u16string& startFolder);
  bool OpenFolder(const std::u16string& path);
  void ShowFiles();

  void CheckFilterBoxText(HWND box);
  void RunFilter();
  void RunBatch();
  void CarryOut(CommandOutcome outcome);
  ApplyMode ChosenApplyMode() const;
  bool IsChecked(HWND button) const;
  std::u16string DirPath() const;

  struct FolderRow {
    std::u16string path;
    int depth;
  };

  Platform& platform_;
  FileOperations& files_;
  HWND window_ = nullptr;
  BuiltWindow built_;
  JpegPicture background_;
  BrowsedFolder folder_;
  std::vector<Drive> drives_;
  std::vector<FolderRow> folderRows_;
  std::shared_ptr<const BrowsedFolder::Names> shownFiles_;

  HWND drvList_ = nullptr;
  HWND dirList_ = nullptr;
  HWND filList_ = nullptr;
  HWND chrA_ = nullptr;
  HWND chrB_ = nullptr;
  HWND convopt_ = nullptr;
  HWND delopt_ = nullptr;
  HWND batxt_ = nullptr;
  HWND chkCopy_ = nullptr;

  // The control that had the focus when the window was last left; it gets it back on return.
  HWND savedFocus_ = nullptr;
  bool restoringFocus_ = false;
};

}  // namespace quillmark
