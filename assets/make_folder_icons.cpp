// Draws the directory list's two folder icons, 16 x 16: folder-open.png for the folders on the way
// down to the current one, folder-closed.png for its sub-folders. The program carries its own, so
// it never has to ask the desktop's icon theme for them, which costs a search through the theme's
// folders at every start.
//
// The build uses the committed files; this program only remakes them after a change here:
//   cmake --build <build dir> --target make_folder_icons
//   <build dir>/assets/make_folder_icons assets

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

constexpr int kSize = 16;
const QColor kOutline(128, 96, 16);
const QColor kBack(222, 180, 64);
const QColor kFront(250, 214, 100);

QImage Folder(bool open) {
  QImage image(kSize, kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(kOutline);
  // The back with its tab.
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(6.5, 3.5);
  back.lineTo(7.5, 4.5);
  back.lineTo(13.5, 4.5);
  back.lineTo(13.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  painter.setBrush(kBack);
  painter.drawPath(back);
  QPainterPath front;
  if (open) {
    // The front leans forward, showing the inside.
    front.moveTo(3.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.lineTo(1.5, 13.5);
  } else {
    front.moveTo(1.5, 6.5);
    front.lineTo(13.5, 6.5);
    front.lineTo(13.5, 13.5);
    front.lineTo(1.5, 13.5);
  }
  front.closeSubpath();
  painter.setBrush(kFront);
  painter.drawPath(front);
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    err << "usage: make_folder_icons ASSETS_DIRECTORY\n";
    return 2;
  }
  const QDir assets(args.at(1));
  for (const bool open : {true, false}) {
    const QString path =
        assets.filePath(open ? QStringLiteral("folder-open.png") : QStringLiteral("folder-closed.png"));
    if (!Folder(open).save(path)) {
      err << "make_folder_icons: cannot write " << path << '\n';
      return 1;
    }
  }
  return 0;
}
