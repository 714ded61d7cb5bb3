// The lists as a person sees them on a real X server: after every way of scrolling, the pixels
// of the file list on screen are the rows the view holds, the scroll bar shows where the list is,
// and a click selects the file painted under the pointer; a list that takes the focus shows it. The offscreen platform
// repaints a whole window where a real server moves what it already shows, so these run under Xvfb with the xcb
// platform.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/fake/fake_platform.h"
#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/rename.h"

using quillmark::FileListView;
using quillmark::Rename;
using quillmark::testing::Find;

namespace {

// What the X server shows of `widget`, read back from the window's pixels.
QImage OnScreen(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// What `widget` paints now, from its present state.
QImage PaintedAfresh(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The edge of a rounded focus frame blends by a unit more or less where it is painted at another
// height; a row that was not painted again differs in whole glyphs.
bool Alike(QRgb a, QRgb b) {
  constexpr int kBlend = 8;
  return std::abs(qRed(a) - qRed(b)) <= kBlend && std::abs(qGreen(a) - qGreen(b)) <= kBlend &&
         std::abs(qBlue(a) - qBlue(b)) <= kBlend;
}

// Empty when the screen shows what the widget paints now; else where they first differ.
QString ScreenDiffers(QWidget* widget) {
  const QImage shown = OnScreen(widget);
  const QImage fresh = PaintedAfresh(widget);
  if (shown.size() != fresh.size()) return QStringLiteral("%1 is not the size painted").arg(widget->objectName());
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (!Alike(shown.pixel(x, y), fresh.pixel(x, y)))
        return QStringLiteral("%1 on screen differs from a fresh paint at %2,%3")
            .arg(widget->objectName())
            .arg(x)
            .arg(y);
    }
  }
  return {};
}

QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

}  // namespace

class ListsOnScreenTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private slots:
  // Each test's window on a folder of 400 pictures.
  void init() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real X server (the xcb platform)");
    QtWindowTest::init();
    QStringList names;
    for (int n = 1; n <= 400; ++n) names << QStringLiteral("DSC %1.jpg").arg(n);
    quillmark::testing::MakeFiles(folder(), names);
  }

  void everyWayOfScrollingPaintsTheRowsHeld_data() {
    using Step = std::function<void(FileListView*, Rename&)>;
    QTest::addColumn<Step>("before");
    QTest::addColumn<Step>("scroll");
    const Step none = [](FileListView*, Rename&) {};
    const auto key = [](Qt::Key pressed, int times = 1) {
      return Step([pressed, times](FileListView* list, Rename&) {
        for (int n = 0; n < times; ++n) {
          // Held down: the keyboard repeats the press, and the window paints between repeats.
          QKeyEvent press(QEvent::KeyPress, pressed, Qt::NoModifier, QString(), n > 0);
          QApplication::sendEvent(list, &press);
          QCoreApplication::processEvents();
        }
        QKeyEvent release(QEvent::KeyRelease, pressed, Qt::NoModifier);
        QApplication::sendEvent(list, &release);
      });
    };
    const Step toMiddle = [](FileListView* list, Rename&) {
      list->setCurrentIndex(list->model()->index(200, 0));
      list->scrollTo(list->model()->index(200, 0), QAbstractItemView::PositionAtTop);
    };
    const auto arrow = [](QStyle::SubControl part) {
      return Step([part](FileListView* list, Rename&) {
        QScrollBar* bar = list->verticalScrollBar();
        for (int click = 0; click < 3; ++click)
          QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, part).center());
      });
    };
    // clang-format off
    QTest::newRow("wheel, two notches") << none << Step([](FileListView* list, Rename&) {
      // Through the X server, as a mouse's wheel comes.
      const QPoint at = list->viewport()->mapToGlobal(list->viewport()->rect().center());
      QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "5", "click", "5"}), 0);
    });
    QTest::newRow("scroll bar's lower arrow") << none << arrow(QStyle::SC_ScrollBarAddLine);
    QTest::newRow("scroll bar's upper arrow") << toMiddle << arrow(QStyle::SC_ScrollBarSubLine);
    QTest::newRow("scroll bar's thumb dragged") << none << Step([](FileListView* list, Rename&) {
      QScrollBar* bar = list->verticalScrollBar();
      const QPoint from = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
      SendMouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
      for (int step = 1; step <= 5; ++step) SendMouse(bar, QEvent::MouseMove, from + QPoint(0, 12 * step), Qt::LeftButton);
      SendMouse(bar, QEvent::MouseButtonRelease, from + QPoint(0, 60), Qt::NoButton);
    });
    QTest::newRow("Down held") << none << key(Qt::Key_Down, 40);
    QTest::newRow("Up held") << toMiddle << key(Qt::Key_Up, 40);
    QTest::newRow("Page Down") << none << key(Qt::Key_PageDown, 2);
    QTest::newRow("Page Up") << toMiddle << key(Qt::Key_PageUp, 2);
    QTest::newRow("End") << none << key(Qt::Key_End);
    QTest::newRow("Home") << toMiddle << key(Qt::Key_Home);
    QTest::newRow("click on the row cut off at the bottom") << none << Step([](FileListView* list, Rename&) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 2));
    });
    QTest::newRow("resize at the end") << Step([key](FileListView* list, Rename& window) {
      list->resize(list->width(), list->height() - 60);
      key(Qt::Key_End)(list, window);
    }) << Step([](FileListView* list, Rename&) { list->resize(list->width(), list->height() + 60); });
    QTest::newRow("re-read") << toMiddle << Step([](FileListView*, Rename& window) { QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton); });
    // clang-format on
  }

  // Each way of scrolling: the list and its scroll bar on screen are what they paint now, and a
  // click in the middle of the list selects the row painted there, which then shows selected.
  void everyWayOfScrollingPaintsTheRowsHeld() {
    QFETCH(std::function<void(FileListView*, Rename&)>, before);
    QFETCH(std::function<void(FileListView*, Rename&)>, scroll);
    Rename& window = ShownWindow();
    auto* list = Find<FileListView>(window, "filList");
    QCOMPARE(list->model()->rowCount(), 400);
    // Taking the focus repaints the whole list, which would hide a scroll that paints nothing.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    before(list, window);
    QTRY_COMPARE(ScreenDiffers(list->viewport()), QString());
    const int scrolledTo = list->verticalScrollBar()->value();

    scroll(list, window);

    // A click scrolls once the time for a double-click has passed.
    QTRY_VERIFY2(list->verticalScrollBar()->value() != scrolledTo, "the way of scrolling did not scroll");
    QTRY_COMPARE(ScreenDiffers(list->viewport()), QString());
    QTRY_COMPARE(ScreenDiffers(list->verticalScrollBar()), QString());

    // The row painted across the middle of the list, by where the view paints its rows.
    const QPoint middle = list->viewport()->rect().center();
    int painted = -1;
    for (int row = 0; row < list->model()->rowCount() && painted < 0; ++row) {
      if (list->visualRect(list->model()->index(row, 0)).contains(middle)) painted = row;
    }
    QVERIFY(painted >= 0);
    const QString name = QStringLiteral("DSC %1.jpg").arg(painted + 1);
    QCOMPARE(list->model()->index(painted, 0).data().toString(), name);
    const QStringList selectedBefore = quillmark::testing::SelectedRows(list);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, middle);

    QStringList expected = selectedBefore;
    expected.removeAll(name);
    if (!selectedBefore.contains(name)) expected << name;
    expected.sort();
    QStringList selected = quillmark::testing::SelectedRows(list);
    selected.sort();
    QCOMPARE(selected, expected);
    const quillmark::RowSet held = list->selectedRows();
    QCOMPARE(held.Contains(static_cast<std::size_t>(painted)), expected.contains(name));
    QTRY_COMPARE(ScreenDiffers(list->viewport()), QString());
  }

  // The focus mark along a list's frame is on screen while the list has the focus, and only then.
  // The frame lies outside the list's viewport, which is all a list repaints of itself.
  void focusMarkShowsOnScreen_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("directory list") << "dirList";
    QTest::newRow("file list") << "filList";
  }

  void focusMarkShowsOnScreen() {
    QFETCH(QString, list);
    Rename& window = ShownWindow();
    QWidget* widget = Find(window, list.toLatin1());
    const QColor mark = widget->palette().color(QPalette::Active, QPalette::Highlight);
    // Down the middle of the left edge, and along the middle of the top edge.
    const auto marked = [widget, mark] {
      const QImage shown = OnScreen(widget);
      return shown.pixelColor(0, shown.height() / 2) == mark && shown.pixelColor(shown.width() / 2, 0) == mark;
    };
    QTRY_VERIFY(!widget->hasFocus());
    QTRY_VERIFY(!marked());

    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(marked());

    Find(window, "cmdFilter")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!marked());
  }
};

QTEST_MAIN(ListsOnScreenTest)
#include "lists_on_screen_test.moc"
