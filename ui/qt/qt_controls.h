#pragma once

#include <QObject>
#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "ui/model/window_controls.h"
#include "ui/model/window_layout.h"

namespace quillmark {

// The controls of a Qt window as the window model reads and writes them, found by objectName;
// those of its progress window too, which it builds the first time it is shown.
class QtControls final : public WindowControls {
 public:
  explicit QtControls(QWidget& window);
  ~QtControls() override;
  QtControls(const QtControls&) = delete;
  QtControls& operator=(const QtControls&) = delete;

  // Where the progress window reports its Stop: the window's own report.
  void SetEventReport(EventReport report) { report_ = std::move(report); }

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
  void OpenProgressWindow() override;
  void CloseProgressWindow() override;
  void SetValue(std::string_view control, int value, int maximum) override;
  void SetListNote(std::string_view control, std::u16string_view note) override;

 private:
  struct Wait;

  template <typename Control = QWidget>
  Control* Find(std::string_view control) const;
  void Wake();
  void Tick();

  QWidget& window_;
  bool cursorShown_ = false;  // this object set the application's override cursor
  EventReport report_;
  QPointer<QWidget> progress_;
  // Lives on the window's thread: WakeWait posts to it from any thread.
  std::unique_ptr<QObject> waker_;
  Wait* wait_ = nullptr;
  std::unique_ptr<QTimer> ticker_;
  std::function<void()> tick_;
};

// Connects every control of `layout` built in `window` to `report`, by the control's kind: clicks
// of buttons and clickable labels, changes of text boxes and of the drive list, focus coming into
// a text box, a double-click on the directory list, a change of the file list's selection. The
// window model decides what each of them does. The returned object lives in `window`.
QObject* ReportEvents(QWidget& window, const WindowLayout& layout, EventReport report);

}  // namespace quillmark
