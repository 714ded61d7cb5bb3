// Draws the About window's picture, assets/about.jpg: a quill writing on a ruled sheet.
//
// The build uses the committed JPEG; this program only remakes it after a change here:
//   cmake --build <build dir> --target make_about_picture
//   <build dir>/assets/make_about_picture assets/about.jpg
//
// It draws shapes only, no text, so the picture does not depend on the fonts of the machine.

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

constexpr int kWidth = 131;
constexpr int kHeight = 188;

void DrawBackground(QPainter& painter) {
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0.0, QColor(18, 60, 92));
  sky.setColorAt(1.0, QColor(70, 150, 150));
  painter.fillRect(0, 0, kWidth, kHeight, sky);
}

void DrawSheet(QPainter& painter) {
  painter.save();
  painter.translate(62, 112);
  painter.rotate(-8);
  const QRectF sheet(-44, -56, 88, 112);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRect(sheet.translated(3, 3));
  painter.setBrush(QColor(255, 250, 228));
  painter.drawRect(sheet);

  painter.setPen(QPen(QColor(150, 180, 210), 1));
  for (qreal y = sheet.top() + 14; y < sheet.bottom() - 6; y += 10) {
    painter.drawLine(QPointF(sheet.left() + 6, y), QPointF(sheet.right() - 6, y));
  }
  painter.setPen(QPen(QColor(220, 120, 120), 1));
  painter.drawLine(QPointF(sheet.left() + 14, sheet.top()), QPointF(sheet.left() + 14, sheet.bottom()));

  // Scribbled "names" on the ruled lines: the first ones crossed out and written anew.
  painter.setPen(QPen(QColor(30, 40, 110), 1.6, Qt::SolidLine, Qt::RoundCap));
  for (int row = 0; row < 6; ++row) {
    const qreal y = sheet.top() + 13 + row * 10;
    const qreal length = 30 + (row * 17) % 34;
    QPainterPath scribble(QPointF(sheet.left() + 18, y));
    for (qreal x = 0; x < length; x += 6) {
      scribble.quadTo(QPointF(sheet.left() + 21 + x, y - 4), QPointF(sheet.left() + 24 + x, y));
    }
    painter.drawPath(scribble);
    if (row < 2) {
      painter.save();
      painter.setPen(QPen(QColor(190, 40, 40), 1.2));
      painter.drawLine(QPointF(sheet.left() + 16, y - 1), QPointF(sheet.left() + 20 + length, y - 1));
      painter.restore();
    }
  }
  painter.restore();
}

void DrawQuill(QPainter& painter) {
  painter.save();
  // The nib rests on the sheet; the feather leans up to the right.
  painter.translate(46, 150);
  painter.rotate(-58);

  QPainterPath vane;
  vane.moveTo(22, 0);
  vane.cubicTo(45, -16, 105, -20, 150, -2);
  vane.cubicTo(110, 4, 60, 12, 22, 0);
  QLinearGradient feather(22, -16, 22, 10);
  feather.setColorAt(0.0, QColor(255, 255, 255));
  feather.setColorAt(1.0, QColor(190, 200, 215));
  painter.setPen(QPen(QColor(110, 120, 140), 1));
  painter.setBrush(feather);
  painter.drawPath(vane);

  // Barbs: thin strokes from the shaft towards the feather's edge.
  painter.setPen(QPen(QColor(150, 160, 180), 0.8));
  for (qreal x = 34; x < 140; x += 7) {
    painter.drawLine(QPointF(x, -0.5), QPointF(x + 10, -12 + (x - 34) * 0.06));
    painter.drawLine(QPointF(x, 0.5), QPointF(x + 8, 6 - (x - 34) * 0.04));
  }

  painter.setPen(QPen(QColor(90, 70, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(4, 0), QPointF(150, -2));

  QPainterPath nib;
  nib.moveTo(0, 0);
  nib.lineTo(12, -2.5);
  nib.lineTo(12, 2.5);
  nib.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 30, 20));
  painter.drawPath(nib);
  painter.restore();

  // A fresh ink stroke leaving the nib.
  painter.setPen(QPen(QColor(30, 40, 110), 2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath ink(QPointF(46, 150));
  ink.cubicTo(QPointF(52, 158), QPointF(62, 146), QPointF(72, 154));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(ink);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);  // lets the image writer find its JPEG plugin
  QTextStream err(stderr);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    err << "usage: make_about_picture OUTPUT.jpg\n";
    return 2;
  }

  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBackground(painter);
    DrawSheet(painter);
    DrawQuill(painter);
  }

  QImageWriter writer(args.at(1));  // the format follows the suffix
  writer.setQuality(92);
  if (!writer.write(picture)) {
    err << "make_about_picture: " << writer.errorString() << '\n';
    return 1;
  }
  return 0;
}
