/*
 * Pushes and pops override cursors in pairs: BusyCursor pushes one wait cursor only if its window
 * was visible, and IdleCursor pops every override and pushes the same number of wait cursors back
 * when it ends.
 */
#include "ui/qt/busy_cursor.h"

#include <QGuiApplication>
#include <QWidget>

namespace quillmark {

BusyCursor::BusyCursor(const QWidget& window) : shown_(window.isVisible()) {
  if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

IdleCursor::IdleCursor() {
  for (; QGuiApplication::overrideCursor() != nullptr; ++hidden_) QGuiApplication::restoreOverrideCursor();
}

IdleCursor::~IdleCursor() {
  for (; hidden_ > 0; --hidden_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace quillmark
