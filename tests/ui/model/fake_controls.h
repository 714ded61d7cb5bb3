#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/model/window_controls.h"
#include "ui/model/window_layout.h"

namespace quillmark::testing {

// The controls of a window without a toolkit: each one's state as the window model last set it,
// and as a test sets it to play the user. Nothing echoes back: a text set here reports no change.
// It holds the controls of the main window and of the progress window as their layouts name them,
// and fails the test on any other name, as a front end would silently ignore it.
class FakeControls final : public WindowControls {
 public:
  FakeControls() {
    for (const WindowLayout* window : {&RenameLayout(), &ProgressLayout()}) {
      for (const ControlLayout& control : window->controls) controls[std::string(control.name)];
    }
  }

  struct Control {
    std::u16string text;
    bool checked = false;
    bool enabled = true;
    std::vector<ListRow> rows;
    int current = -1;
    std::shared_ptr<const NameList> names;
    RowSet selected;
    int value = 0;
    int maximum = 0;
    std::u16string note;  // a list's note in place of its rows
  };

  std::map<std::string, Control, std::less<>> controls;
  std::string focus;
  std::string pressed;  // the last push button pressed by a key
  Busy busyState = Busy::No;
  bool busy = false;      // the pointer shows the program at work (Working or Stoppable)
  bool busyEver = false;  // the wait cursor was shown at some time
  bool aboutOpen = false;
  bool progressOpen = false;
  bool progressEverOpen = false;
  int waits = 0;        // how many times the window model waited for work off its thread
  int windowShown = 0;  // how many times the window model asked for the window to be shown
  // Told of each note a list is given, as it is given (a test that acts while the window waits).
  std::function<void(std::string_view control, std::u16string_view note)> noted;
  // Runs on the waiting thread at every turn of a wait, as the user's clicks and the painting
  // would while the window waits.
  std::function<void()> whileWaiting;
  // The window model's ticker (SetTicker), run by Settle.
  std::function<void()> ticker;
  std::chrono::milliseconds tickerInterval{0};

  Control& operator[](std::string_view name) {
    const auto found = controls.find(name);
    if (found != controls.end()) return found->second;
    ADD_FAILURE() << "no control named " << name;
    return controls[std::string(name)];
  }
  // The labels of a list's rows.
  std::vector<std::u16string> Labels(std::string_view name) {
    std::vector<std::u16string> labels;
    for (const ListRow& row : (*this)[name].rows) labels.push_back(row.label);
    return labels;
  }
  std::vector<std::u16string> Names(std::string_view name) {
    const auto& names = (*this)[name].names;
    return names ? names->ToVector() : std::vector<std::u16string>{};
  }
  // Selects exactly `rows` of the file list, as the user's clicks would.
  void Select(std::string_view name, std::initializer_list<std::size_t> rows) {
    Control& list = (*this)[name];
    list.selected = RowSet(list.names ? list.names->size() : 0);
    for (const std::size_t row : rows) list.selected.Mark(row, row, true);
  }
  // Makes the entry labelled `label` the current one of a list; false when there is none.
  bool Highlight(std::string_view name, std::u16string_view label) {
    Control& list = (*this)[name];
    for (std::size_t row = 0; row < list.rows.size(); ++row) {
      if (list.rows[row].label == label) {
        list.current = static_cast<int>(row);
        return true;
      }
    }
    return false;
  }

  std::u16string Text(std::string_view control) const override { return Find(control).text; }
  void SetText(std::string_view control, std::u16string_view text) override { (*this)[control].text = text; }
  bool Checked(std::string_view control) const override { return Find(control).checked; }
  void SetChecked(std::string_view control, bool checked) override { (*this)[control].checked = checked; }
  void SetEnabled(std::string_view control, bool enabled) override { (*this)[control].enabled = enabled; }
  void SetFocus(std::string_view control) override {
    (*this)[control];
    focus = control;
  }
  void Press(std::string_view control) override {
    (*this)[control];
    pressed = control;
  }
  void SetRows(std::string_view control, std::vector<ListRow> rows, int current) override {
    (*this)[control].rows = std::move(rows);
    (*this)[control].current = current;
  }
  int CurrentRow(std::string_view control) const override { return Find(control).current; }
  void SetCurrentRow(std::string_view control, int row) override { (*this)[control].current = row; }
  void SetNames(std::string_view control, std::shared_ptr<const NameList> names) override {
    Control& list = (*this)[control];
    list.selected = RowSet(names->size());
    list.names = std::move(names);
  }
  RowSet SelectedRows(std::string_view control) const override { return Find(control).selected; }
  void SetSelectedRows(std::string_view control, const RowSet& rows) override { (*this)[control].selected = rows; }
  void SetBusy(Busy shown) override {
    busyState = shown;
    busy = shown != Busy::No;
    busyEver = busyEver || busy;
  }
  void OpenAboutWindow() override { aboutOpen = true; }
  void ShowMainWindow() override { ++windowShown; }

  // Waits as a window would, without drawing: ticks on the calling thread every `interval`, and
  // looks at `finished` again as soon as it is woken.
  void WaitModal(const std::function<bool()>& finished, const std::function<void()>& tick,
                 std::chrono::milliseconds interval) override {
    ++waits;
    for (tick(); !finished(); tick()) {
      if (whileWaiting) whileWaiting();
      std::unique_lock lock(wakeLock_);
      wake_.wait_for(lock, interval, [this] { return woken_; });
      woken_ = false;
    }
  }
  void WakeWait() override {
    {
      const std::lock_guard lock(wakeLock_);
      woken_ = true;
    }
    wake_.notify_all();
  }
  void SetTicker(std::function<void()> tick, std::chrono::milliseconds interval) override {
    ticker = std::move(tick);
    tickerInterval = interval;
  }
  // Runs the ticker as the window's thread would, until it stops itself or `longest` has passed;
  // `atTick` runs before each tick, as the user acting meanwhile.
  void Settle(std::chrono::milliseconds longest = std::chrono::seconds(20), const std::function<void()>& atTick = {}) {
    const auto deadline = std::chrono::steady_clock::now() + longest;
    while (ticker && std::chrono::steady_clock::now() < deadline) {
      {
        std::unique_lock lock(wakeLock_);
        wake_.wait_for(lock, tickerInterval, [this] { return woken_; });
        woken_ = false;
      }
      if (atTick) atTick();
      if (const std::function<void()> tick = ticker) tick();
    }
  }
  void OpenProgressWindow() override { progressOpen = progressEverOpen = true; }
  void CloseProgressWindow() override { progressOpen = false; }
  void SetValue(std::string_view control, int value, int maximum) override {
    (*this)[control].value = value;
    (*this)[control].maximum = maximum;
  }
  void SetListNote(std::string_view control, std::u16string_view note) override {
    (*this)[control].note = note;
    if (noted) noted(control, note);
  }

 private:
  std::mutex wakeLock_;
  std::condition_variable wake_;
  bool woken_ = false;

  const Control& Find(std::string_view control) const {
    static const Control none;
    const auto found = controls.find(control);
    if (found != controls.end()) return found->second;
    ADD_FAILURE() << "no control named " << control;
    return none;
  }
};

}  // namespace quillmark::testing
