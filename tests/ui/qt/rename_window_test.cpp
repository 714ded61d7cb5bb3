// The main window as the user meets it: its controls and their places, its start state, its
// colours and fonts as painted, what a screen reader hears, the Tab key, and how the window carries
// out the window model's key presses and About.

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTest>
#include <algorithm>

#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/about_quillmark.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/rename.h"

using quillmark::Rename;

namespace {

// Maps a control to the caption the layout table expects, trying each kind in turn:
// QAbstractButton covers push, check and radio buttons, a group box gives its title, and a line
// edit or label gives its text. Anything else, such as the drive combo box and the two lists,
// yields an empty string, which is what their rows expect.
QString Caption(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(control)) return frame->title();
  if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return QString();
}

}  // namespace

// Qt Test runs each slot as a test; a slot with a _data twin runs once per row, and the row's tag
// is the object name handed to Find. The window(), ShownWindow(), folder(), platform(), Key and
// Find helpers come from QtWindowTest.
class RenameWindowTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private slots:
  // Each test's own window on a folder of two files, with the scripted platform.
  void init() {
    QtWindowTest::init();
    // These two names are exactly the rows, in this order, that startStateOnTheStartDirectory
    // expects in the file list.
    quillmark::testing::MakeFiles(folder(), {"one.txt", "two.txt"});
  }

  // The container column is the parent widget's objectName: "Rename" for the window itself, or one
  // of the two frames. The place is therefore relative to that parent. For example, chrA at (48,
  // 32) inside frmFilterOptions at (352, 8) sits at (400, 40) in the window. Captions are kept
  // verbatim, with their leading and trailing spaces and the double space in "Filter and  Rename".
  void controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    const QString window = QStringLiteral("Rename");
    const QString filter = QStringLiteral("frmFilterOptions");
    const QString batch = QStringLiteral("BatchOptions");
    QTest::newRow("drvList") << "QComboBox" << window << QRect(16, 8, 137, 23) << QString();
    // The list rows name QAbstractItemView because inherits() also accepts any subclass of the
    // named class.
    QTest::newRow("filList") << "QAbstractItemView" << window << QRect(168, 8, 169, 230) << QString();
    QTest::newRow("refrsh") << "QPushButton" << window << QRect(176, 240, 153, 24) << "Refresh ";
    QTest::newRow("cmdBatchRename") << "QPushButton" << window << QRect(352, 296, 169, 25) << " Batch Rename";
    QTest::newRow("chkCopy") << "QCheckBox" << window << QRect(352, 344, 165, 25) << "Rename To Copy";
    QTest::newRow("dirList") << "QAbstractItemView" << window << QRect(16, 37, 137, 227) << QString();
    QTest::newRow("BatchOptions") << "QGroupBox" << window << QRect(352, 224, 169, 65) << "Common Name";
    QTest::newRow("batxt") << "QLineEdit" << batch << QRect(8, 32, 153, 25) << "Type new name here";
    QTest::newRow("cmdFilter") << "QPushButton" << window << QRect(352, 176, 169, 25) << "Filter and  Rename";
    QTest::newRow("frmFilterOptions") << "QGroupBox" << window << QRect(352, 8, 169, 161) << "Filter Options";
    QTest::newRow("chrB") << "QLineEdit" << filter << QRect(120, 32, 33, 32) << "";
    QTest::newRow("chrA") << "QLineEdit" << filter << QRect(48, 32, 33, 32) << "";
    QTest::newRow("delopt") << "QRadioButton" << filter << QRect(8, 112, 153, 25) << " Delete A";
    QTest::newRow("convopt") << "QRadioButton" << filter << QRect(8, 80, 153, 25) << " Convert A to B ";
    QTest::newRow("Labelb") << "QLabel" << filter << QRect(88, 32, 25, 32) << "B";
    QTest::newRow("Labela") << "QLabel" << filter << QRect(16, 32, 25, 32) << "A";
    QTest::newRow("lblAbout") << "QLabel" << window << QRect(176, 344, 105, 33) << "About";
  }

  void controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    Rename& window = this->window();
    QWidget* control = Find(window, QTest::currentDataTag());
    // On failure the message prints the control's actual class name.
    QVERIFY2(control->inherits(kind.toLatin1()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), place);
    QCOMPARE(Caption(control), caption);
    // Every control in the table must also be enabled at the start.
    QVERIFY(control->isEnabled());
  }

  void windowHasFixedSizeTitleAndNoMaximiseButton() {
    Rename& window = ShownWindow();
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillmark 2000"));
    // Size, minimum and maximum are all equal, so the user cannot resize the window.
    QCOMPARE(window.size(), QSize(537, 374));
    QCOMPARE(window.minimumSize(), QSize(537, 374));
    QCOMPARE(window.maximumSize(), QSize(537, 374));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window.windowIcon().isNull());
  }

  void startStateOnTheStartDirectory() {
    Rename& window = ShownWindow();

    // The drive box shows the root of the volume that holds the test folder.
    QCOMPARE(Find<QComboBox>(window, "drvList")->currentText(), QStorageInfo(folder()).rootPath());
    // The folder list reports its path with native separators, so on Windows it uses backslashes.
    QCOMPARE(Find<quillmark::DirList>(window, "dirList")->path(), QDir::toNativeSeparators(folder()));
    auto* files = Find<QListView>(window, "filList");
    QCOMPARE(quillmark::testing::Rows(files), QStringList({"one.txt", "two.txt"}));
    // The file list shows the files but starts with none of them selected.
    QVERIFY(quillmark::testing::SelectedRows(files).isEmpty());
    for (const char* box : {"chrA", "chrB"}) {
      QCOMPARE(Find<QLineEdit>(window, box)->text(), QString());
      QVERIFY(Find<QLineEdit>(window, box)->isEnabled());
    }
    QVERIFY(!Find<QRadioButton>(window, "convopt")->isChecked());
    QVERIFY(!Find<QRadioButton>(window, "delopt")->isChecked());
    QCOMPARE(Find<QLineEdit>(window, "batxt")->text(), QStringLiteral("Type new name here"));
    QVERIFY(!Find<QCheckBox>(window, "chkCopy")->isChecked());
    // The focus starts on cmdFilter, which is also where the Tab cycle in
    // tabKeyVisitsTheControlsInTheirOrder begins and ends.
    QCOMPARE(QApplication::focusWidget(), Find(window, "cmdFilter"));
    // Opening the window must not have put up any message through the scripted platform.
    QVERIFY(platform().messages.empty());
  }

  void fontsAreTheRequestedOnes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("italic");
    const QString times = QStringLiteral("Times New Roman");
    const QString arial = QStringLiteral("Arial");
    // Controls without a font of their own take the window's, also inside the frames.
    for (const char* name : {"Rename", "frmFilterOptions", "cmdFilter", "BatchOptions", "chkCopy", "cmdBatchRename",
                             "lblAbout", "Labela", "Labelb", "convopt", "delopt", "chrA", "chrB", "refrsh"}) {
      // The whole window and the controls that inherit from it use Times New Roman at 14.25
      // points, italic.
      QTest::newRow(name) << times << 14.25 << true;
    }
    QTest::newRow("dirList") << arial << 9.0 << false;
    QTest::newRow("batxt") << arial << 9.0 << false;
    // The file list alone uses 8.25 points; the other Arial controls use 9.
    QTest::newRow("filList") << arial << 8.25 << false;
    QTest::newRow("drvList") << arial << 9.0 << false;
  }

  void fontsAreTheRequestedOnes() {
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, italic);
    Rename& window = this->window();
    QWidget* control =
        QTest::currentDataTag() == QByteArray("Rename") ? &window : Find(window, QTest::currentDataTag());
    // The requested font, not the one the machine resolved it to: the tests run without the fonts.
    QCOMPARE(control->font().family(), family);
    // QCOMPARE on qreal compares fuzzily, although 14.25, 9.0 and 8.25 are exact in binary anyway.
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().italic(), italic);
    // Checks that the font is not bold.
    QCOMPARE(control->font().weight(), QFont::Normal);
  }

  // Looks at the drawn window: a colour that is only set, but not painted, fails here.
  void colouredControlsShowTheirColours_data() {
    // Each point is in window coordinates: the control's parent offset, plus its own offset, plus
    // 1 to step inside its edge. For example, Labela gives 352 + 16 + 1 and 8 + 32 + 1, which is
    // (369, 41).
    QTest::addColumn<QPoint>("where");  // in the window
    QTest::addColumn<QColor>("colour");
    // Points clear of text, indicators and borders.
    QTest::newRow("frmFilterOptions") << QPoint(352 + 100, 8 + 148) << QColor(128, 128, 255);
    QTest::newRow("Labela") << QPoint(352 + 16 + 1, 8 + 32 + 1) << QColor(128, 128, 255);
    QTest::newRow("Labelb") << QPoint(352 + 88 + 1, 8 + 32 + 1) << QColor(128, 128, 255);
    QTest::newRow("convopt") << QPoint(352 + 8 + 1, 8 + 80 + 1) << QColor(128, 128, 255);
    QTest::newRow("delopt") << QPoint(352 + 8 + 1, 8 + 112 + 1) << QColor(128, 128, 255);
    // This is (356, 269), inside the Common Name frame but left of batxt, which starts at window x
    // 360.
    QTest::newRow("BatchOptions") << QPoint(352 + 4, 224 + 45) << QColor(192, 255, 192);
    // This is (353, 345), just inside chkCopy's top-left corner, on its own background.
    QTest::newRow("chkCopy") << QPoint(352 + 1, 344 + 1) << QColor(255, 192, 192);
    QTest::newRow("dirList") << QPoint(16 + 60, 37 + 200) << QColor(192, 255, 255);
    QTest::newRow("filList") << QPoint(168 + 60, 8 + 200) << QColor(255, 255, 192);
  }

  void colouredControlsShowTheirColours() {
    QFETCH(QPoint, where);
    QFETCH(QColor, colour);
    Rename& window = ShownWindow();
    // grab() paints the window and all its children into a pixmap, so the check sees what is drawn
    // rather than the palette setting. The colour must match exactly.
    const QImage drawn = window.grab().toImage();
    QCOMPARE(drawn.pixelColor(where), colour);
  }

  // The drive list's box is one flat colour, as its colour is given, not a gradient made from it.
  void driveListIsFilledFlat() {
    // The combo's grabbed image is its layout size, 137 by 23.
    Rename& window = ShownWindow();
    auto* drvList = Find<QComboBox>(window, "drvList");
    const QImage drawn = drvList->grab().toImage();
    // Above and below the drive's name, and the whole middle column, clear of the name's ink, the
    // border and the arrow at the right.
    const int right = drawn.width() - 24;
    QList<QPoint> inside;
    for (int x = 3; x <= right; ++x) inside << QPoint(x, 3) << QPoint(x, drawn.height() - 4);
    for (int y = 3; y <= drawn.height() - 4; ++y) inside << QPoint(right, y);
    for (const QPoint& point : inside) {
      // On failure the message gives the point and the colour actually drawn there.
      QVERIFY2(drawn.pixelColor(point) == QColor(255, 224, 192),
               qPrintable(
                   QStringLiteral("(%1, %2) is %3").arg(point.x()).arg(point.y()).arg(drawn.pixelColor(point).name())));
    }
  }

  // A screen reader can name each control and tell what kind of control it is.
  void controlsCarryAccessibleNamesAndRoles_data() {
    // The name column is the object name, spoken is the accessible name a screen reader reads, and
    // role is a QAccessible::Role stored as an int. Spoken names are trimmed and single-spaced,
    // unlike the captions.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("role");

    QTest::newRow("drvList") << "drvList"
                             << "Drives" << int(QAccessible::ComboBox);
    QTest::newRow("dirList") << "dirList"
                             << "Folders" << int(QAccessible::List);
    QTest::newRow("filList") << "filList"
                             << "Files" << int(QAccessible::List);
    QTest::newRow("chrA") << "chrA"
                          << "Character A" << int(QAccessible::EditableText);
    QTest::newRow("chrB") << "chrB"
                          << "Character B" << int(QAccessible::EditableText);
    QTest::newRow("batxt") << "batxt"
                           << "Common Name" << int(QAccessible::EditableText);
    QTest::newRow("convopt") << "convopt"
                             << "Convert A to B" << int(QAccessible::RadioButton);
    QTest::newRow("delopt") << "delopt"
                            << "Delete A" << int(QAccessible::RadioButton);
    QTest::newRow("chkCopy") << "chkCopy"
                             << "Rename To Copy" << int(QAccessible::CheckBox);
    QTest::newRow("cmdFilter") << "cmdFilter"
                               << "Filter and Rename" << int(QAccessible::Button);
    QTest::newRow("cmdBatchRename") << "cmdBatchRename"
                                    << "Batch Rename" << int(QAccessible::Button);
    QTest::newRow("refrsh") << "refrsh"
                            << "Refresh" << int(QAccessible::Button);
    // The label reports the Button role, which screenReaderCanPressAbout relies on.
    QTest::newRow("lblAbout") << "lblAbout"
                              << "About" << int(QAccessible::Button);
    QTest::newRow("frmFilterOptions") << "frmFilterOptions"
                                      << "Filter Options" << int(QAccessible::Grouping);
    // The frame's accessible name matches its title, and it is the same name that batxt carries.
    QTest::newRow("BatchOptions") << "BatchOptions"
                                  << "Common Name" << int(QAccessible::Grouping);
  }

  void controlsCarryAccessibleNamesAndRoles() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QFETCH(int, role);
    Rename& window = this->window();
    // queryAccessibleInterface gives nullptr when no interface exists, which the next line
    // catches.
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Find(window, qPrintable(name)));
    QVERIFY(control != nullptr);
    QCOMPARE(control->text(QAccessible::Name), spoken);
    QCOMPARE(int(control->role()), role);
  }

  // The "About" label is a button to a screen reader, and pressing it there opens the window.
  void screenReaderCanPressAbout() {
    Rename& window = this->window();
    QAccessibleInterface* about = QAccessible::queryAccessibleInterface(Find(window, "lblAbout"));
    // Pressing the label through a screen reader needs an action interface that offers the
    // standard press action.
    QVERIFY(about != nullptr && about->actionInterface() != nullptr);
    QVERIFY(about->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const auto aboutShown = [] {
      const QWidgetList windows = QApplication::topLevelWidgets();
      return std::any_of(windows.cbegin(), windows.cend(), [](QWidget* top) {
        return qobject_cast<quillmark::AboutQuillmark*>(top) != nullptr && top->isVisible();
      });
    };
    // QTRY_VERIFY keeps processing events and retrying until the check passes or its default
    // timeout runs out, so the About window may appear after the action returns.
    QTRY_VERIFY(aboutShown());
  }

  void backgroundPictureShowsUnscaledBehindTheControls_data() {
    QTest::addColumn<QPoint>("where");
    QTest::newRow("top left corner") << QPoint(0, 0);
    // (536, 373) is the last pixel of the 537 by 374 window.
    QTest::newRow("bottom right corner") << QPoint(536, 373);
    // The point lies inside lblAbout, which draws no background of its own, so the picture must
    // show through it.
    QTest::newRow("through the transparent lblAbout") << QPoint(176 + 2, 344 + 2);
  }

  void backgroundPictureShowsUnscaledBehindTheControls() {
    QFETCH(QPoint, where);
    const QImage picture(QStringLiteral(":/quillmark/background.jpg"));
    // The picture is larger than the window. Drawn unscaled from the top-left, each window pixel
    // equals the picture pixel at the same coordinates. Drawn scaled to fit, the bottom-right
    // corner would differ.
    QCOMPARE(picture.size(), QSize(561, 384));
    Rename& window = ShownWindow();
    const QImage drawn = window.grab().toImage();
    QCOMPARE(drawn.pixelColor(where), picture.pixelColor(where));
  }

  void tabKeyVisitsTheControlsInTheirOrder() {
    ShownWindow();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Twelve presses give thirteen names, ending back on cmdFilter, so the cycle holds twelve
    // controls. lblAbout is not among them because its focus policy is NoFocus.
    for (int step = 0; step < 12; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"cmdFilter", "dirList", "chkCopy", "batxt", "cmdBatchRename", "convopt", "delopt",
                                   "chrA", "chrB", "refrsh", "filList", "drvList", "cmdFilter"}));
  }

  // The window model answers Enter on a push button by pressing it (QtControls::Press): the button
  // is clicked, once, and no other. Which key presses which button is the window model's rule.
  void enterPressesTheFocusedButton() {
    Rename& window = ShownWindow();
    QMap<QString, QSignalSpy*> spies;
    // There is one heap-allocated spy per push button, keyed by object name, so a click on any
    // other button would be counted.
    for (QPushButton* each : window.findChildren<QPushButton*>())
      spies[each->objectName()] = new QSignalSpy(each, &QPushButton::clicked);
    Key("refrsh", Qt::Key_Return);
    // The click may arrive after an event round-trip, so QTRY_COMPARE waits for exactly one click.
    QTRY_COMPARE(spies["refrsh"]->count(), 1);
    for (auto spy = spies.cbegin(); spy != spies.cend(); ++spy) {
      // Checks that no other button was clicked.
      if (spy.key() != "refrsh") QCOMPARE(spy.value()->count(), 0);
    }
    qDeleteAll(spies);
  }

  // The control with the focus wears a frame in the highlight colour that the others lack: inside
  // a button's edge, along a list's border.
  void focusMarkIsPlainOnButtonsAndLists_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("inset");
    // The inset is where the mark is drawn: 4 pixels inside a push button's edge, on the border
    // for the two lists, and 1 pixel down for the drive box.
    QTest::newRow("push button") << "refrsh" << QPoint(4, 4);
    QTest::newRow("file list") << "filList" << QPoint(0, 0);
    QTest::newRow("directory list") << "dirList" << QPoint(0, 0);
    QTest::newRow("drive list") << "drvList" << QPoint(0, 1);
  }

  void focusMarkIsPlainOnButtonsAndLists() {
    QFETCH(QString, control);
    QFETCH(QPoint, inset);
    Rename& window = ShownWindow();
    QWidget* widget = Find(window, control.toLatin1());
    // The mark colour comes from the widget's own palette, as the active highlight colour.
    const QColor mark = widget->palette().color(QPalette::Active, QPalette::Highlight);
    // Down the middle of the left edge, and along the middle of the top edge.
    const auto edge = [&](const QImage& drawn) {
      // The two points are the middle of the left edge at x = inset.x() and the middle of the top
      // edge at y = inset.y(). For refrsh at 153 by 24 they are (4, 12) and (76, 4).
      return QList<QPoint>{QPoint(inset.x(), drawn.height() / 2), QPoint(drawn.width() / 2, inset.y())};
    };
    // The focus starts on cmdFilter, so none of these controls should hold it when the unfocused
    // image is grabbed.
    QTRY_VERIFY(!widget->hasFocus());
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    const QImage focused = widget->grab().toImage();
    for (const QPoint& point : edge(focused)) {
      QCOMPARE(focused.pixelColor(point), mark);
      // Each point must show the mark only while focused, so a border that always has the
      // highlight colour fails.
      QVERIFY(unfocused.pixelColor(point) != mark);
    }
  }

  void aboutLabelOpensOneAboutWindow() {
    Rename& window = ShownWindow();
    auto* about = Find<QLabel>(window, "lblAbout");
    QTest::mouseClick(about, Qt::LeftButton);
    // The second click must not open a second About window.
    QTest::mouseClick(about, Qt::LeftButton);

    QList<quillmark::AboutQuillmark*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* aboutWindow = qobject_cast<quillmark::AboutQuillmark*>(top);
      if (aboutWindow != nullptr && aboutWindow->isVisible()) shown << aboutWindow;
    }
    QCOMPARE(shown.size(), 1);
    // Modeless and without an owner: it lives on its own, beside the main window.
    QCOMPARE(shown.first()->parentWidget(), nullptr);
    QVERIFY(!shown.first()->isModal());
    // The label never takes the focus, so clicking it leaves the focus where it was and Tab skips
    // it.
    QCOMPARE(about->focusPolicy(), Qt::NoFocus);
  }
};

QTEST_MAIN(RenameWindowTest)
#include "rename_window_test.moc"
