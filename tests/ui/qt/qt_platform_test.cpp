/*
 * Tests the real message box behind QtPlatform::ShowMessage: what the user sees and which answer
 * comes back. ShowMessage blocks in the box's modal event loop, so ShowAndAnswer starts a timer
 * first. The timer fires inside that loop, copies the open box's properties into a SeenBox, and
 * lets an Answer close the box, which makes ShowMessage return. Each test compares SeenBox only
 * after that return. initTestCase gives the application an icon before any box opens, so the box's
 * window icon can be matched against it.
 */
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/qt_platform.h"

using quillmark::MessageButtons;
using quillmark::MessageResult;
using quillmark::QtPlatform;

// Lets the two enums be stored in QTest data columns and read back with QFETCH; addColumn and
// QFETCH need a registered metatype.
Q_DECLARE_METATYPE(quillmark::MessageButtons)
Q_DECLARE_METATYPE(quillmark::MessageResult)

using Answer = std::function<void(QMessageBox*)>;

namespace {

// What the box looked like while it was open; compared only after it has closed, so that a failed
// comparison can never leave a modal box waiting for an answer.
struct SeenBox {
  bool shown = false;
  QString title;
  QString text;
  Qt::TextFormat textFormat = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;
  // Icons are compared by cache key rather than by pixels, so this holds the key of the box's
  // icon.
  qint64 windowIconKey = 0;
  // Centre of the frame, decorations included, so it can be set against the parent window's frame
  // centre.
  QPoint centre;
};

// Calls ShowMessage and, from a timer inside the box's own event loop, records the box and lets
// `answer` close it the way a user would.
MessageResult ShowAndAnswer(QtPlatform& platform, const std::u16string& text, MessageButtons buttons,
                            const std::optional<std::u16string>& title, SeenBox& seen, const Answer& answer) {
  // The timer lives on this stack frame and the lambda captures by reference; that holds only
  // because ShowMessage does not return until the box has closed.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the box is up, there is either no modal widget or one that is not a message box, and
    // the cast gives null; the timer keeps polling every 10 ms.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    // Stopped before answering, so it cannot fire again while the box closes or after it has
    // closed.
    poll.stop();
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.textFormat = box->textFormat();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    // defaultButton() gives a push button; standardButton() maps it back to its enum, and NoButton
    // stands for a box with no default.
    seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
    seen.modality = box->windowModality();
    seen.parent = box->parentWidget();
    seen.windowIconKey = box->windowIcon().cacheKey();
    seen.centre = box->frameGeometry().center();
    // Closing the box ends its modal loop, so the ShowMessage call below returns.
    answer(box);
  });
  // Started before ShowMessage because that call blocks; its timeouts are then run by the box's
  // own event loop.
  poll.start();
  return platform.ShowMessage(text, buttons, title);
}

}  // namespace

class QtPlatformTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private slots:
  // A solid 16x16 picture set as the application icon; each box is expected to carry this same
  // icon, checked by cache key.
  void initTestCase() {
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    QApplication::setWindowIcon(QIcon(picture));
  }

  void showsTextTitleAndButtonsWithoutAnIcon_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("title");  // a null string passes no title
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QMessageBox::StandardButtons>("shownButtons");

    QTest::newRow("confirmation with its own title")
        << "You are about to rename 3 file(s)." << MessageButtons::OkCancel << "Confirm Copy files"
        << "Confirm Copy files" << QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // With no title given, the box is expected to take the name the platform was constructed with.
    QTest::newRow("notice under the application title")
        << "No files were copied" << MessageButtons::Ok << QString() << "Quillmark 2000"
        << QMessageBox::StandardButtons(QMessageBox::Ok);
    // The text is compared exactly, so a trimmed trailing blank would fail this row.
    QTest::newRow("trailing blank kept") << "Please enter a name for batch rename! " << MessageButtons::Ok << QString()
                                         << "Quillmark 2000" << QMessageBox::StandardButtons(QMessageBox::Ok);
    // Together with the PlainText check, this row shows the tags are displayed as typed, not
    // rendered as bold.
    QTest::newRow("name that looks like markup")
        << "<b>report</b> unknown file extension " << MessageButtons::Ok << QString() << "Quillmark 2000"
        << QMessageBox::StandardButtons(QMessageBox::Ok);
  }

  void showsTextTitleAndButtonsWithoutAnIcon() {
    QFETCH(QString, text);
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QMessageBox::StandardButtons, shownButtons);

    QtPlatform platform(u"Quillmark 2000");
    SeenBox seen;
    // A null QString stands for no title; an empty but non-null one would still pass an empty
    // title.
    const std::optional<std::u16string> givenTitle =
        title.isNull() ? std::nullopt : std::optional(title.toStdU16String());
    // Every row offers an Ok button, so clicking it always closes the box.
    ShowAndAnswer(platform, text.toStdU16String(), buttons, givenTitle, seen,
                  [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, shownTitle);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.textFormat, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, shownButtons);
    // Ok is expected as the default even when Cancel is also offered.
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.windowIconKey, QApplication::windowIcon().cacheKey());
  }

  void answersOkOnlyForOk_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<MessageResult>("result");

    // Every row's box offers Ok and Cancel; only clicking Ok or pressing Enter should give Ok.
    QTest::newRow("OK clicked") << Answer([](QMessageBox* box) {
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }) << MessageResult::Ok;
    // Return activates the default button, which the first test shows is Ok.
    QTest::newRow("Enter on the default button")
        << Answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }) << MessageResult::Ok;
    QTest::newRow("Cancel clicked") << Answer([](QMessageBox* box) {
      QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    }) << MessageResult::Cancel;
    QTest::newRow("Escape") << Answer([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); })
                            << MessageResult::Cancel;
    // close() stands in for the title bar's close button; the test expects it to count as Cancel.
    QTest::newRow("close button of the title bar")
        << Answer([](QMessageBox* box) { box->close(); }) << MessageResult::Cancel;
  }

  void answersOkOnlyForOk() {
    QFETCH(Answer, answer);
    QFETCH(MessageResult, result);

    QtPlatform platform(u"Quillmark 2000");
    SeenBox seen;
    const MessageResult answered = ShowAndAnswer(platform, u"You are about to copy 2 file(s).",
                                                 MessageButtons::OkCancel, u"Confirm Copy files", seen, answer);
    QVERIFY(seen.shown);
    QCOMPARE(answered, result);
  }

  // Shown and exposed first, so the window has a real frame geometry to centre the box over.
  void opensOverTheWindowAndStillBlocksTheWholeApplication() {
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QtPlatform platform(u"Quillmark 2000", &window);
    SeenBox seen;
    ShowAndAnswer(platform, u"No files were copied", MessageButtons::Ok, std::nullopt, seen,
                  [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    // Closed before any comparison, so a failed check does not leave the window open for cleanup()
    // to find.
    window.close();

    QVERIFY(seen.shown);
    QCOMPARE(seen.parent, &window);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    // Up to 2 pixels of rounding are allowed: an offset of 1 in x and 1 in y sums to 2 and passes,
    // while 2 and 1 sum to 3 and fail.
    QVERIFY2((seen.centre - window.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("box centred at %1,%2").arg(seen.centre.x()).arg(seen.centre.y())));
  }
};

QTEST_MAIN(QtPlatformTest)
#include "qt_platform_test.moc"
