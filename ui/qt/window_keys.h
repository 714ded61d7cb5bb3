#pragma once

#include <functional>

class QWidget;

namespace quillmark {

// The keys the main window answers itself, whichever control has the focus (the rule is the window
// model's MainWindowKey): Enter on a push button presses it, F1 runs `openAbout`. Installed on
// `window` and its push buttons; it owns nothing else.
void InstallWindowKeys(QWidget& window, std::function<void()> openAbout);

}  // namespace quillmark
