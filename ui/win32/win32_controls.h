#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/model/window_controls.h"
#include "ui/win32/jpeg_picture.h"
#include "ui/win32/virtual_list_view.h"
#include "ui/win32/window_builder.h"
#include "ui/win32/windows_api.h"

namespace quillmark {

// The controls of a built Win32 window as the window model reads and writes them, by name.
class ProgressWindow;

class Win32Controls final : public WindowControls {
 public:
  explicit Win32Controls(const BuiltWindow& built);
  ~Win32Controls() override;
  Win32Controls(const Win32Controls&) = delete;
  Win32Controls& operator=(const Win32Controls&) = delete;

  // Where the window's controls, and the windows this object opens itself (the progress window),
  // report what the user does: the window model, or a test that listens in its place.
  void ReportEventsTo(EventReport report) { report_ = std::move(report); }
  // Reports what the user did to `control`; true when it was answered.
  bool Report(std::string_view control, const ControlEvent& event) const { return report_ && report_(control, event); }
  std::u16string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::u16string_view text) override;
  bool Checked(std::string_view control) const override;
  void SetChecked(std::string_view control, bool checked) override;
  void SetEnabled(std::string_view control, bool enabled) override;
  void SetFocus(std::string_view control) override;
  void Press(std::string_view control) override;
  void SetRows(std::string_view control, std::vector<ListRow> rows, int current) override;
  int CurrentRow(std::string_view control) const override;
  void SetCurrentRow(std::string_view control, int row) override;
  void SetNames(std::string_view control, std::shared_ptr<const NameList> names) override;
  RowSet SelectedRows(std::string_view control) const override;
  void SetSelectedRows(std::string_view control, const RowSet& rows) override;
  void SetBusy(Busy busy) override;
  void OpenAboutWindow() override;
  void ShowMainWindow() override;
  void WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                 std::chrono::milliseconds interval) override;
  void WakeWait() override;
  void SetTicker(std::function<void()> tick, std::chrono::milliseconds interval) override;
  // The window's WM_TIMER: runs the ticker when `timer` is its own; false for another timer.
  bool Tick(WPARAM timer);
  void OpenProgressWindow() override;
  void CloseProgressWindow() override;
  void SetValue(std::string_view control, int value, int maximum) override;
  void SetListNote(std::string_view control, std::u16string_view note) override;

  // Whether the focus is being handed back to where it was before a wait, which is no move of the
  // focus by the user.
  bool restoringFocus() const { return restoringFocus_; }

  // Takes over the built file and directory lists, which hold no text of their own: their rows are
  // drawn from the names and rows the window model last gave, and what is typed in them is reported.
  void AttachLists();
  // Sets the lists' row heights from their fonts, at the window's dots per inch.
  void MeasureListRows();
  // The row height a list asks for (WM_MEASUREITEM); none for another control.
  std::optional<UINT> RowHeight(const MEASUREITEMSTRUCT& item) const;
  // The answer to a WM_NOTIFY from either list; none for another control's.
  std::optional<LRESULT> ListNotify(const NMHDR& header) const;
  // Draws a row of either list (WM_DRAWITEM), a folder row after its picture.
  void DrawRow(const DRAWITEMSTRUCT& item, const JpegPicture& openFolder, const JpegPicture& closedFolder) const;

 private:
  const BuiltControl* Find(std::string_view control) const;

  void RestoreFocusAfterWait(HWND active, HWND focus);
  void ReportTyped(std::string_view list, char16_t character) const;
  bool ReportProgressKey(const MSG& message) const;

  const BuiltWindow& built_;
  EventReport report_;
  Busy busy_ = Busy::No;
  // Set by WakeWait from any thread; the wait sleeps on it and on the window's messages.
  HANDLE wake_ = nullptr;
  bool restoringFocus_ = false;
  std::unique_ptr<ProgressWindow> progress_;
  std::function<void()> tick_;
  std::vector<ListRow> folders_;
  std::shared_ptr<const NameList> names_ = std::make_shared<const NameList>();
  VirtualListView folderRows_;
  VirtualListView fileRows_;
};

// The event a control's notification (WM_COMMAND's high word) stands for; none for a notification
// no control decision hears.
std::optional<EventKind> EventOf(ControlKind kind, int notification);

}  // namespace quillmark
