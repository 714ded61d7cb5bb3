#include <QApplication>
#include <QIcon>

#include "ui/qt/rename.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmark-2000"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));
  // Lets a Wayland desktop match the windows with the installed desktop entry and its icon.
  QApplication::setDesktopFileName(QStringLiteral("quillmark-2000"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmark/quillmark-2000.png")));

  // Closing the main window ends the program unless the About window is still open: each is a
  // window of its own, and the application quits with the last of them.
  auto* window = new quillmark::Rename;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  // A window manager activates a new window by itself; without one (a bare X server) the focus
  // would otherwise stay nowhere.
  window->activateWindow();
  return QApplication::exec();
}
