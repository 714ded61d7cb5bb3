#pragma once

#include <QWidget>

#include "ui/model/window_controls.h"
#include "ui/model/window_layout.h"

namespace quillmark {

// Reports the keys of a window built from `layout` to `report`, and decides none of them: Enter
// for the control that has the focus (a push button takes it before any shortcut of the window
// could), Esc for the window, F1 for the control that has the focus, and in a list a typed letter
// and Ctrl+A. Each press says whether it is the key's first or one the system repeats while it is
// held. A key the window model leaves goes on to the control. Installed on `window` and its controls.
void ReportWindowKeys(QWidget& window, const WindowLayout& layout, EventReport report);

}  // namespace quillmark
