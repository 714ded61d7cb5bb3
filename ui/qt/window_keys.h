#pragma once

#include <QWidget>

#include "ui/qt/qt_controls.h"

namespace quillmark {

// Reports the keys the main window answers wherever the focus is, for the control that has the
// focus: Enter on a push button (which takes the key before any shortcut of the window could) and
// F1. What they do is the window model's key rule. Installed on `window` and its push buttons.
void ReportWindowKeys(QWidget& window, EventReport report);

}  // namespace quillmark
