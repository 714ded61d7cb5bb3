// Draws the main window's background (background.jpg, 561 x 384) and the application icon
// (quillmark-2000.png, 32 x 32 in 16 colours; quillmark-2000-128.png, the same pixels four times as
// large, for menus and software centres that want a bigger icon). quillmark-2000.ico holds the
// same drawing smoothed, in full colour with alpha, at 16, 24, 32, 48 and 256 pixels, and the 16
// colour image of 32 x 32 for displays of 16 colours.
//
// The build uses the committed files; this program only remakes them after a change here:
//   cmake --build <build dir> --target make_main_pictures
//   <build dir>/assets/make_main_pictures assets
//
// It draws shapes only, no text, so the pictures do not depend on the fonts of the machine.

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kBackgroundWidth = 561;
constexpr int kBackgroundHeight = 384;
constexpr int kIconSize = 32;
constexpr int kLargeIconSize = 128;

// ---------------------------------------------------------------------------------------------
// The background: night-blue writing paper. Most of it hides behind the lists and frames; what
// shows is the band along the bottom left, where the "About" label stands in pale olive, so that
// band stays dark and quiet and the quill keeps clear of the label.

void DrawPaper(QPainter& painter) {
  QLinearGradient night(0, 0, kBackgroundWidth * 0.35, kBackgroundHeight);
  night.setColorAt(0.0, QColor(22, 36, 71));
  night.setColorAt(0.6, QColor(25, 52, 88));
  night.setColorAt(1.0, QColor(16, 60, 78));
  painter.fillRect(0, 0, kBackgroundWidth, kBackgroundHeight, night);

  // A soft glow where the quill lies.
  QRadialGradient glow(QPointF(70, 330), 150);
  glow.setColorAt(0.0, QColor(80, 150, 170, 70));
  glow.setColorAt(1.0, QColor(80, 150, 170, 0));
  painter.fillRect(0, 0, kBackgroundWidth, kBackgroundHeight, glow);

  // Faint ruling and a margin line, as on a sheet of writing paper.
  painter.setPen(QPen(QColor(150, 190, 230, 26), 1));
  for (int y = 22; y < kBackgroundHeight; y += 22) painter.drawLine(0, y, kBackgroundWidth, y);
  painter.setPen(QPen(QColor(230, 120, 130, 40), 1));
  painter.drawLine(10, 0, 10, kBackgroundHeight);
}

void DrawQuill(QPainter& painter) {
  painter.save();
  painter.translate(18, 366);
  painter.rotate(-33);

  // The vane: a long leaf, wider on the upper side, its tip far up and to the right.
  QPainterPath vane(QPointF(18, 0));
  vane.cubicTo(QPointF(55, -30), QPointF(120, -34), QPointF(178, -6));
  vane.cubicTo(QPointF(130, 4), QPointF(70, 16), QPointF(18, 0));
  QLinearGradient feather(0, -34, 0, 14);
  feather.setColorAt(0.0, QColor(205, 232, 238, 150));
  feather.setColorAt(1.0, QColor(110, 170, 190, 110));
  painter.setPen(QPen(QColor(210, 235, 245, 120), 1));
  painter.setBrush(feather);
  painter.drawPath(vane);

  // Barbs: thin strokes slanting back from the shaft.
  painter.setPen(QPen(QColor(230, 245, 250, 60), 1));
  for (int x = 34; x < 168; x += 7) {
    const double reach = x < 100 ? (x - 20) * 0.34 : (178 - x) * 0.36;
    painter.drawLine(QPointF(x, -1), QPointF(x - 9, -1 - reach));
    painter.drawLine(QPointF(x, 1), QPointF(x - 6, 1 + reach * 0.35));
  }

  // The shaft and the nib.
  painter.setPen(QPen(QColor(240, 248, 250, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(4, 0), QPointF(176, -5));
  QPainterPath nib(QPointF(4, -2));
  nib.lineTo(QPointF(-12, 0));
  nib.lineTo(QPointF(4, 2.5));
  nib.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(20, 22, 30));
  painter.drawPath(nib);
  painter.restore();

  // The line of ink it leaves, fading before it reaches the label.
  QPainterPath ink(QPointF(10, 372));
  ink.cubicTo(QPointF(40, 350), QPointF(70, 384), QPointF(105, 362));
  ink.cubicTo(QPointF(125, 350), QPointF(140, 372), QPointF(158, 364));
  QLinearGradient fade(10, 0, 160, 0);
  fade.setColorAt(0.0, QColor(120, 200, 220, 170));
  fade.setColorAt(1.0, QColor(120, 200, 220, 0));
  painter.setPen(QPen(QBrush(fade), 1.5, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(ink);
}

QImage Background() {
  QImage picture(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawPaper(painter);
  DrawQuill(painter);
  return picture;
}

// ---------------------------------------------------------------------------------------------
// The icon: a sheet of paper and a quill, drawn without smoothing in the sixteen colours of the
// standard palette, so that every pixel is exactly one of them.

const std::array<QRgb, 16> kPalette = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                                       qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                                       qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                       qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
// The icon never uses magenta; in the PNG its slot stands for "transparent".
constexpr int kTransparentSlot = 13;

enum Colour {
  Black = 0,
  Maroon = 1,
  Olive = 3,
  Navy = 4,
  Teal = 6,
  Silver = 7,
  Grey = 8,
  Blue = 12,
  Aqua = 14,
  White = 15
};

QColor C(Colour colour) { return QColor(kPalette[colour]); }

enum class Smoothing { None, Smooth };

// The icon drawn on a grid of 32 x 32, scaled to `size`: without smoothing at 32, every pixel is
// one palette colour; smoothed, the edges blend into the colours and the transparency around them.
QImage IconDrawing(int size = kIconSize, Smoothing smoothing = Smoothing::None) {
  QImage drawing(size, size, QImage::Format_ARGB32);
  drawing.fill(Qt::transparent);
  QPainter painter(&drawing);
  painter.setRenderHint(QPainter::Antialiasing, smoothing == Smoothing::Smooth);
  if (smoothing == Smoothing::Smooth) {
    painter.scale(size / double(kIconSize), size / double(kIconSize));
    // Pixel centres of the grid, where the unsmoothed pen draws.
    painter.translate(0.5, 0.5);
  }

  // The sheet with a folded corner.
  const QPolygon sheet({{4, 3}, {19, 3}, {25, 9}, {25, 29}, {4, 29}});
  painter.setPen(C(Black));
  painter.setBrush(C(White));
  painter.drawPolygon(sheet);
  painter.setBrush(C(Silver));
  painter.drawPolygon(QPolygon({{19, 3}, {19, 9}, {25, 9}}));
  painter.setPen(C(Grey));
  painter.drawLine(5, 29 + 1, 26, 29 + 1);
  painter.drawLine(26, 10, 26, 30);

  // Lines of writing; the last one is being written.
  painter.setPen(C(Navy));
  for (const int y : {8, 11, 14, 17, 20}) painter.drawLine(7, y, y < 10 ? 16 : 22, y);
  painter.setPen(C(Blue));
  painter.drawLine(7, 23, 12, 23);

  // The quill: vane from the top right down to the nib at the end of the last line.
  const QPolygon vane(
      {{30, 1}, {27, 2}, {23, 5}, {19, 10}, {16, 15}, {14, 19}, {16, 18}, {19, 15}, {23, 11}, {27, 7}, {30, 3}});
  painter.setPen(C(Teal));
  painter.setBrush(C(Aqua));
  painter.drawPolygon(vane);
  painter.setPen(C(White));
  painter.drawLine(29, 2, 15, 18);
  painter.setPen(C(Olive));
  painter.drawLine(15, 19, 14, 21);
  painter.setPen(C(Black));
  painter.drawLine(13, 22, 13, 23);
  painter.setPen(C(Maroon));
  painter.drawPoint(13, 24);
  return drawing;
}

int NearestSlot(QRgb pixel) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int slot = 0; slot < static_cast<int>(kPalette.size()); ++slot) {
    const int dr = qRed(pixel) - qRed(kPalette[slot]);
    const int dg = qGreen(pixel) - qGreen(kPalette[slot]);
    const int db = qBlue(pixel) - qBlue(kPalette[slot]);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = slot;
      bestDistance = distance;
    }
  }
  return best;
}

// The icon as palette slots, transparent pixels in kTransparentSlot.
QImage IconIndexed() {
  const QImage drawing = IconDrawing();
  QImage indexed(kIconSize, kIconSize, QImage::Format_Indexed8);
  QList<QRgb> table(kPalette.begin(), kPalette.end());
  table[kTransparentSlot] = qRgba(0, 0, 0, 0);
  indexed.setColorTable(table);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const QRgb pixel = drawing.pixel(x, y);
      indexed.setPixel(x, y, qAlpha(pixel) < 128 ? kTransparentSlot : NearestSlot(pixel));
    }
  }
  return indexed;
}

// The 32 x 32 image of 4 bits per pixel, as an icon file stores it: the bitmap header, the
// palette, the colour bitmap, then the mask that marks transparent pixels. Rows are stored bottom up.
QByteArray SixteenColourImage(const QImage& indexed) {
  constexpr int kColourRowBytes = kIconSize / 2;  // two pixels per byte
  constexpr int kMaskRowBytes = 4;                // 32 bits, already a multiple of 4
  constexpr int kHeaderBytes = 40;

  QByteArray image;
  QDataStream out(&image, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // The bitmap header: its height counts the colour bitmap and the mask together.
  out << quint32(kHeaderBytes) << qint32(kIconSize) << qint32(kIconSize * 2) << quint16(1) << quint16(4) << quint32(0)
      << quint32(kColourRowBytes * kIconSize + kMaskRowBytes * kIconSize) << qint32(0) << qint32(0) << quint32(16)
      << quint32(0);
  for (const QRgb colour : kPalette) {
    out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
  }
  for (int y = kIconSize - 1; y >= 0; --y) {
    for (int x = 0; x < kIconSize; x += 2) {
      auto slot = [&](int column) {
        const int index = indexed.pixelIndex(column, y);
        return index == kTransparentSlot ? 0 : index;  // black under the mask
      };
      out << quint8((slot(x) << 4) | slot(x + 1));
    }
  }
  for (int y = kIconSize - 1; y >= 0; --y) {
    std::uint32_t bits = 0;
    for (int x = 0; x < kIconSize; ++x) {
      if (indexed.pixelIndex(x, y) == kTransparentSlot) bits |= 0x80000000u >> x;
    }
    out << quint8(bits >> 24) << quint8(bits >> 16) << quint8(bits >> 8) << quint8(bits);
  }
  return image;
}

// A full-colour image with alpha, as an icon file stores it: 32 bits a pixel (blue, green, red,
// alpha) bottom up, then a mask of the fully transparent pixels for systems that read only that.
QByteArray FullColourImage(const QImage& picture) {
  const int size = picture.width();
  const int maskRowBytes = ((size + 31) / 32) * 4;
  QByteArray image;
  QDataStream out(&image, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(32) << quint32(0)
      << quint32(size * size * 4 + maskRowBytes * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const QRgb pixel = argb.pixel(x, y);
      out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << quint8(qAlpha(pixel));
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(maskRowBytes, '\0');
    for (int x = 0; x < size; ++x) {
      if (qAlpha(argb.pixel(x, y)) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    }
    out.writeRawData(row.constData(), row.size());
  }
  return image;
}

// The 256 pixel image is stored as a PNG, as icon files have done since Windows Vista; a bitmap of
// that size would make the executable half as large again.
QByteArray PngImage(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

struct IconImage {
  int size;
  int colours;  // 16, or 0 for full colour
  int bitsPerPixel;
  QByteArray data;
};

// A Windows icon file: the directory of its images, then the images one after another.
QByteArray IcoFile(const std::vector<IconImage>& images) {
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // The directory: reserved, type 1 (icon), the number of images.
  out << quint16(0) << quint16(1) << quint16(images.size());
  quint32 offset = 6 + 16 * quint32(images.size());
  for (const IconImage& image : images) {
    // A size of 256 is written as 0.
    out << quint8(image.size % 256) << quint8(image.size % 256) << quint8(image.colours) << quint8(0) << quint16(1)
        << quint16(image.bitsPerPixel) << quint32(image.data.size()) << offset;
    offset += quint32(image.data.size());
  }
  for (const IconImage& image : images) out.writeRawData(image.data.constData(), int(image.data.size()));
  return file;
}

bool Save(const QImage& picture, const QString& path, QTextStream& err) {
  QImageWriter writer(path);  // the format follows the suffix
  writer.setQuality(92);
  if (writer.write(picture)) return true;
  err << "make_main_pictures: " << path << ": " << writer.errorString() << '\n';
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);  // lets the image writer find its plugins
  QTextStream err(stderr);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    err << "usage: make_main_pictures ASSETS_DIRECTORY\n";
    return 2;
  }
  const QDir assets(args.at(1));

  const QImage icon = IconIndexed();
  if (!Save(Background(), assets.filePath(QStringLiteral("background.jpg")), err)) return 1;
  if (!Save(icon, assets.filePath(QStringLiteral("quillmark-2000.png")), err)) return 1;
  // Each pixel becomes a square block, so the large icon keeps the small one's crisp pixel look
  // instead of a blurred enlargement.
  const QImage largeIcon = icon.scaled(kLargeIconSize, kLargeIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!Save(largeIcon, assets.filePath(QStringLiteral("quillmark-2000-128.png")), err)) return 1;

  // Smallest first, the 16 colour one after the full-colour 32: Windows takes the best match by
  // size and colours, whatever the order.
  std::vector<IconImage> images;
  for (const int size : {16, 24, 32, 48, 256}) {
    const QImage smooth = IconDrawing(size, Smoothing::Smooth);
    images.push_back({size, 0, 32, size == 256 ? PngImage(smooth) : FullColourImage(smooth)});
    if (size == kIconSize) images.push_back({kIconSize, 16, 4, SixteenColourImage(icon)});
  }
  QFile ico(assets.filePath(QStringLiteral("quillmark-2000.ico")));
  if (!ico.open(QIODevice::WriteOnly) || ico.write(IcoFile(images)) < 0) {
    err << "make_main_pictures: " << ico.fileName() << ": " << ico.errorString() << '\n';
    return 1;
  }
  return 0;
}
