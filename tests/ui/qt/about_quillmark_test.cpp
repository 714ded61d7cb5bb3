// The About window: its help text, its layout, and how it is shown, kept single and rebuilt.

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <QKeyEvent>
#include <QTest>

#include "tests/ui/qt/qt_window_test.h"
#include "ui/model/help_text.h"
#include "ui/qt/about_quillmark.h"

using quillmark::AboutQuillmark;
using quillmark::ShowAboutQuillmark;

namespace {

// The help text separates lines with CR LF: splitting on it yields the given lines, and replacing
// it with a bare LF gives the text Text1 is expected to report.
const QString kLineEnd = QStringLiteral("\r\n");

// Copies the model's UTF-16 help text into a std::u16string, because QString::fromStdU16String
// takes one.
QString HelpText() { return QString::fromStdU16String(std::u16string(quillmark::kHelpText)); }

// Finds the help box by its object name, so callers must check for null before using it.
QPlainTextEdit* Text1(QWidget* window) { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }

// Gathers About windows from all top-level widgets. A closed window that was only hidden would
// still be found, so an empty list shows each closed window was destroyed.
QList<AboutQuillmark*> OpenAboutWindows() {
  QList<AboutQuillmark*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* about = qobject_cast<AboutQuillmark*>(widget); about != nullptr) found.append(about);
  }
  return found;
}

// Shows the About window and waits until it holds the keyboard, as after a click on "About".
AboutQuillmark* ShowActive() {
  AboutQuillmark* about = ShowAboutQuillmark();
  // Returns null both when no window came back and when it never became active, so a single
  // QVERIFY in each caller covers both failures.
  if (about != nullptr && !QTest::qWaitForWindowActive(about)) return nullptr;
  return about;
}

// Moves the caret and the view away from their start, as a reader would.
void ReadToTheEnd(QPlainTextEdit* text1) {
  text1->moveCursor(QTextCursor::End);
  text1->verticalScrollBar()->setValue(text1->verticalScrollBar()->maximum());
}

}  // namespace

class AboutQuillmarkTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private slots:
  void cleanup() {
    // After the base cleanup, this check fails any test that left an About window alive, so no
    // test sees a window left by an earlier one.
    QtWindowTest::cleanup();
    // Closed, each About window is gone: the next one starts afresh.
    QVERIFY(OpenAboutWindows().isEmpty());
  }

  // Each given line stands on a line of its own in Text1, breaking where it was written: it fits
  // the box's width. Blanks at the end of a line hang past the edge, as in any word wrap.
  // (The window model's tests pin the lines' texts; these are the 19 lines of the opening help.)
  void everyGivenLineFitsOneLineOfText1_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QStringList lines = HelpText().split(kLineEnd);
    // Rows are named by their 1-based line number, and line N takes element N - 1 of the split, so
    // row "1" holds lines.at(0).
    for (int line = 1; line <= 19; ++line) QTest::addRow("%d", line) << line << lines.at(line - 1);
  }

  void everyGivenLineFitsOneLineOfText1() {
    QFETCH(int, line);
    QFETCH(QString, text);
    AboutQuillmark* about = ShowActive();
    QVERIFY(about != nullptr);
    QPlainTextEdit* text1 = Text1(about);

    qsizetype inked = text.size();
    while (inked > 0 && text.at(inked - 1) == u' ') --inked;
    // The room for text is the viewport width less the document margin on both sides, with the
    // margin rounded up; a 200-pixel viewport with a 4-pixel margin leaves 192.
    const int usable = text1->viewport()->width() - 2 * qCeil(text1->document()->documentMargin());
    const int width = QFontMetrics(text1->font()).horizontalAdvance(text.left(inked));
    QVERIFY2(width <= usable, qPrintable(QStringLiteral("%1 pixels wide in %2").arg(width).arg(usable)));

    const QTextBlock block = text1->document()->findBlockByNumber(line - 1);
    QCOMPARE(block.text(), text);
    // Asking for the block's rectangle makes the document lay the block out, so lineCount below
    // counts the lines wrapped at the box's real width.
    text1->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    QCOMPARE(block.layout()->lineCount(), 1);
  }

  // A screen reader finds the help text by its heading, as a text that can be read but not changed.
  void text1IsNamedForAScreenReader() {
    // The window is built on the stack and never shown; the accessible interface is read from the
    // widget alone.
    AboutQuillmark about;
    QAccessibleInterface* text1 = QAccessible::queryAccessibleInterface(Text1(&about));
    QVERIFY(text1 != nullptr);
    QCOMPARE(text1->text(QAccessible::Name), QStringLiteral("Help / User Agreement / Tips"));
    // A read-only plain text edit keeps the editable-text role, so being read-only is checked
    // through the state instead.
    QCOMPARE(text1->role(), QAccessible::EditableText);
    QVERIFY(text1->state().readOnly);
  }

  void windowIsFixedTealAndOwnerless() {
    AboutQuillmark* about = ShowAboutQuillmark();
    QVERIFY(about != nullptr);
    QCOMPARE(about->parentWidget(), nullptr);
    QVERIFY(about->isWindow());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Quillmark 2000"));
    // 240 by 283 pixels is the layout's 3600 by 4245 twips at 15 twips a pixel. Equal minimum and
    // maximum sizes keep the window from being resized.
    QCOMPARE(about->size(), QSize(240, 283));
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    // Filling the background makes the widget paint its palette's background role, which must be
    // the layout's given colour, red 0, green 128, blue 128.
    QVERIFY(about->autoFillBackground());
    QCOMPARE(about->palette().color(about->backgroundRole()), QColor(0, 128, 128));
  }

  void controlsSitInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");  // null: our own words, not checked

    // Places are in pixels relative to the window. A null text skips the label check, so only the
    // rows giving a text pin a label's wording.
    QTest::newRow("Text1") << "Text1" << QRect(16, 168, 209, 113) << QString();
    QTest::newRow("Label2 title") << "Label2" << QRect(8, 8, 225, 25) << "Quillmark 2000";
    QTest::newRow("Label3 version") << "Label3" << QRect(160, 40, 73, 17) << "version 1.0";
    QTest::newRow("Image1") << "Image1" << QRect(8, 64, 61, 84) << QString();
    QTest::newRow("Label6 address") << "Label6" << QRect(72, 96, 161, 57) << QString();
    QTest::newRow("Label5 postcard") << "Label5" << QRect(72, 64, 169, 33) << QString();
    QTest::newRow("Label4 author") << "Label4" << QRect(8, 40, 145, 17) << QString();
    QTest::newRow("Label1 heading") << "Label1" << QRect(16, 152, 209, 17) << "Help /  User Agreement / Tips";
  }

  void controlsSitInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    AboutQuillmark about;
    auto* control = about.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Each control must be a direct child of the window, so that its geometry is measured in
    // window coordinates.
    QCOMPARE(control->parentWidget(), &about);
    QCOMPARE(control->geometry(), place);
    if (!text.isNull()) {
      auto* label = qobject_cast<QLabel*>(control);
      QVERIFY(label != nullptr);
      QCOMPARE(label->text(), text);
    }
  }

  void pictureIsStretchedToItsBox() {
    AboutQuillmark about;
    auto* image1 = about.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image1 != nullptr);
    // Scaled contents stretch the 131 by 188 pixmap into Image1's 61 by 84 box.
    QVERIFY(image1->hasScaledContents());
    const QPixmap picture = image1->pixmap();
    QCOMPARE(picture.size(), QSize(131, 188));
  }

  void opensAtTheFirstLineWithTheFocusInText1() {
    AboutQuillmark* about = ShowActive();
    QVERIFY(about != nullptr);
    QPlainTextEdit* text1 = Text1(about);
    QVERIFY(text1 != nullptr);

    QCOMPARE(QApplication::focusWidget(), text1);
    QCOMPARE(text1->toPlainText(), HelpText().replace(kLineEnd, QStringLiteral("\n")));
    QCOMPARE(text1->textCursor().position(), 0);
    QVERIFY2(text1->verticalScrollBar()->maximum() > 0, "the help text is longer than its box");
    QCOMPARE(text1->verticalScrollBar()->value(), 0);
    // The point just inside the viewport's top-left corner must fall in block 0, so the view
    // starts at the first line as well as the scroll value.
    QCOMPARE(text1->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    QVERIFY(text1->verticalScrollBar()->isVisible());
    QVERIFY(!text1->horizontalScrollBar()->isVisible());

    // Nothing else in the window can take the focus from Text1, not even its scroll bars.
    for (QWidget* widget : about->findChildren<QWidget*>()) {
      if (widget == text1) continue;
      // Every other child, scroll bars included, must refuse focus, so Tab below has nowhere else
      // to move it.
      QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    QTest::keyClick(text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), text1);
  }

  void text1CannotBeChanged_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QKeySequence>("shortcut");

    // Each row either types its keys or sends its shortcut; the test skips an empty string or an
    // empty sequence.
    QTest::newRow("typing") << "abc" << QKeySequence();
    QTest::newRow("Enter") << QString() << QKeySequence(Qt::Key_Return);
    QTest::newRow("Backspace") << QString() << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Delete") << QString() << QKeySequence(Qt::Key_Delete);
    QTest::newRow("paste") << QString() << QKeySequence(QKeySequence::Paste);
    QTest::newRow("cut") << QString() << QKeySequence(QKeySequence::Cut);
    QTest::newRow("Tab") << QString() << QKeySequence(Qt::Key_Tab);
  }

  void text1CannotBeChanged() {
    QFETCH(QString, keys);
    QFETCH(QKeySequence, shortcut);

    AboutQuillmark* about = ShowActive();
    QVERIFY(about != nullptr);
    QPlainTextEdit* text1 = Text1(about);
    const QString before = text1->toPlainText();
    // The clipboard holds text so that the paste row has something it could insert.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    // With everything selected, any edit that got through would replace the whole text.
    QTest::keySequence(text1, QKeySequence::SelectAll);
    // The whole text is selected, so an edit that got through would replace all of it and change
    // the comparison below.
    QVERIFY(text1->textCursor().hasSelection());
    if (!keys.isEmpty()) QTest::keyClicks(text1, keys);
    if (!shortcut.isEmpty()) QTest::keySequence(text1, shortcut);

    QCOMPARE(text1->toPlainText(), before);
    // The modified flag also catches an edit that left the same text behind.
    QVERIFY(!text1->document()->isModified());
    QCOMPARE(QApplication::focusWidget(), text1);
  }

  void selectionCopiesAndStaysVisibleWithoutFocus() {
    AboutQuillmark* about = ShowActive();
    QVERIFY(about != nullptr);
    QPlainTextEdit* text1 = Text1(about);

    // Select the first word with the keyboard, then copy it.
    QTest::keySequence(text1, QKeySequence::SelectNextWord);
    QTest::keySequence(text1, QKeySequence::Copy);
    // The copied word is trimmed because selecting the next word can take in the blank after it.
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("The"));

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!text1->hasFocus());
    QVERIFY(text1->textCursor().hasSelection());
    const QPalette palette = text1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
      // Inactive highlight colours must equal the active ones, so the selection looks the same
      // after another window takes the focus.
      QCOMPARE(palette.color(QPalette::Inactive, role), palette.color(QPalette::Active, role));
    }
  }

  void secondShowBringsTheSameWindowForward_data() {
    QTest::addColumn<bool>("minimise");
    QTest::newRow("behind another window") << false;
    QTest::newRow("minimised") << true;
  }

  void secondShowBringsTheSameWindowForward() {
    QFETCH(bool, minimise);

    // A QPointer turns null if its window is destroyed, so comparing it with the second result
    // detects a replaced window.
    QPointer<AboutQuillmark> first = ShowActive();
    QVERIFY(first != nullptr);
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    if (minimise) first->showMinimized();

    AboutQuillmark* second = ShowAboutQuillmark();
    // The second show must return the same window, whether it lay behind another window or was
    // minimised, and must restore and activate it.
    QCOMPARE(second, first.data());
    QCOMPARE(OpenAboutWindows().size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(!second->isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(second));
    QCOMPARE(QApplication::focusWidget(), Text1(second));
  }

  void closingDestroysAndTheNextShowStartsAfresh() {
    QPointer<AboutQuillmark> first = ShowActive();
    QVERIFY(first != nullptr);
    ReadToTheEnd(Text1(first));
    QVERIFY(Text1(first)->verticalScrollBar()->value() > 0);

    // Closing must succeed. Flushing events lets any deferred deletion run, and the null pointer
    // then proves the window was destroyed, not hidden.
    QVERIFY(first->close());
    quillmark::testing::FlushEvents();
    QVERIFY(first.isNull());

    AboutQuillmark* again = ShowActive();
    QVERIFY(again != nullptr);
    QCOMPARE(OpenAboutWindows().size(), 1);
    QPlainTextEdit* text1 = Text1(again);
    // A fresh window starts back at the top with the caret at position 0, though the first one was
    // scrolled to the end.
    QCOMPARE(text1->verticalScrollBar()->value(), 0);
    QCOMPARE(text1->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), text1);
  }

  // Esc closes the window, as on Windows; a key held down from before does not.
  void escClosesTheWindow() {
    QPointer<AboutQuillmark> window = ShowActive();
    QVERIFY(window != nullptr);
    // The last constructor argument marks the event as auto-repeat, as from a key held down before
    // the window opened.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Text1(window), &held);
    // The repeated Esc must leave the window open; only the fresh press below may close it.
    QVERIFY(window->isVisible());
    QTest::keyClick(Text1(window), Qt::Key_Escape);
    quillmark::testing::FlushEvents();
    QVERIFY(window.isNull());
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AboutQuillmarkTest)
#include "about_quillmark_test.moc"
