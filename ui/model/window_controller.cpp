/*
 * Sends window events to handlers kept in a flat list keyed by control name and event kind, and
 * turns key events into the window's key rule. It also counts nested busy scopes so that only the
 * outermost one sets and clears the wait cursor.
 */
#include "ui/model/window_controller.h"

#include <algorithm>
#include <utility>

namespace quillmark {

void WindowController::On(std::string_view control, EventKind kind, Handler handler) {
  const auto same = [&](const Entry& entry) { return entry.control == control && entry.kind == kind; };
  if (auto found = std::find_if(handlers_.begin(), handlers_.end(), same); found != handlers_.end()) {
    found->handler = std::move(handler);
    return;
  }
  // The entry keeps the name as a string_view, so the characters it points at must outlive the
  // controller.
  handlers_.push_back({control, kind, std::move(handler)});
}

bool WindowController::Handle(std::string_view control, const ControlEvent& event) const {
  // A linear scan; On keeps at most one entry per pair, so at most one handler runs.
  for (const Entry& entry : handlers_) {
    if (entry.control == control && entry.kind == event.kind) {
      entry.handler(event);
      return true;
    }
  }
  return false;
}

KeyAnswer KeyRuleFor(const WindowLayout& window, std::string_view control, const ControlEvent& event) {
  const WindowKey key = event.kind == EventKind::Enter    ? WindowKey::Enter
                        : event.kind == EventKind::Escape ? WindowKey::Escape
                        : event.kind == EventKind::Help   ? WindowKey::Help
                                                          : WindowKey::Other;
  // An event reported for the window's own name reaches the rule with an empty control name.
  return WindowKeyRule(window, key, event.press, control == window.name ? std::string_view() : control);
}

BusyScope::BusyScope(WindowControls& controls, int& depth) : controls_(controls), depth_(depth) {
  // Depth 0 to 1 sets Working; a nested scope only counts up.
  if (depth_++ == 0) controls_.SetBusy(Busy::Working);
}

BusyScope::~BusyScope() {
  // Only the step back to 0 restores the usual pointer, so an inner scope ending leaves the wait
  // cursor on.
  if (--depth_ == 0) controls_.SetBusy(Busy::No);
}

}  // namespace quillmark
