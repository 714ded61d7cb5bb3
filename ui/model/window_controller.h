#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ui/model/control_rules.h"
#include "ui/model/window_controls.h"
#include "ui/model/window_layout.h"

namespace quillmark {

// What the controls of one window do: one handler for each control and kind of event, written
// once for every front end. A front end reports each event by the control's name and does nothing
// else with it.
class WindowController {
 public:
  using Handler = std::function<void(const ControlEvent&)>;

  // The handler of `kind` on `control`; a second one for the same pair replaces the first.
  void On(std::string_view control, EventKind kind, Handler handler);
  // Runs the handler of the event; false when the control has none for it.
  bool Handle(std::string_view control, const ControlEvent& event) const;
  bool Handle(std::string_view control, EventKind kind) const { return Handle(control, ControlEvent{kind}); }

 private:
  struct Entry {
    std::string_view control;
    EventKind kind;
    Handler handler;
  };
  std::vector<Entry> handlers_;
};

// The key rule of `window` (WindowKeyRule) for a key event (Enter, Escape or Help) reported for
// `control`: the focused control, or the window itself.
KeyAnswer KeyRuleFor(const WindowLayout& window, std::string_view control, const ControlEvent& event);

// Shows the wait cursor from its making to its end; nested ones show it once.
class BusyScope {
 public:
  BusyScope(WindowControls& controls, int& depth);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  WindowControls& controls_;
  int& depth_;
};

}  // namespace quillmark
