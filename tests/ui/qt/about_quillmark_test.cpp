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
#include <QTest>

#include "ui/qt/about_quillmark.h"
#include "ui/model/help_text.h"

using quillmark::AboutQuillmark;
using quillmark::ShowAboutQuillmark;

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString HelpText() { return QString::fromStdU16String(std::u16string(quillmark::kHelpText)); }

QPlainTextEdit* Text1(QWidget* window) { return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1")); }

QList<AboutQuillmark*> OpenAboutWindows() {
  QList<AboutQuillmark*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* about = qobject_cast<AboutQuillmark*>(widget); about != nullptr) found.append(about);
  }
  return found;
}

// Closing posts the window's deletion; run it now rather than waiting for an event loop.
void FlushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Shows the About window and waits until it holds the keyboard, as after a click on "About".
AboutQuillmark* ShowActive() {
  AboutQuillmark* about = ShowAboutQuillmark();
  if (about != nullptr && !QTest::qWaitForWindowActive(about)) return nullptr;
  return about;
}

// Moves the caret and the view away from their start, as a reader would.
void ReadToTheEnd(QPlainTextEdit* text1) {
  text1->moveCursor(QTextCursor::End);
  text1->verticalScrollBar()->setValue(text1->verticalScrollBar()->maximum());
}

}  // namespace

class AboutQuillmarkTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    for (AboutQuillmark* about : OpenAboutWindows()) about->close();
    FlushDeletions();
    QVERIFY(OpenAboutWindows().isEmpty());
  }

  void helpTextOpensWithTheGivenLines_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    QTest::newRow("1") << 1 << "The Quillmark 2000 is a simple" << 30;
    QTest::newRow("2") << 2 << "file naming utility. It is can perform two " << 43;
    QTest::newRow("3") << 3 << "types of renaming tasks: Filter Renaming " << 41;
    QTest::newRow("4") << 4 << "and Batch Renaming " << 19;
    QTest::newRow("5 blanks") << 5 << QString(15, u' ') << 15;
    QTest::newRow("6") << 6 << "1) Filter Rename:" << 17;
    QTest::newRow("7") << 7 << "The filter option allows you to convert a " << 42;
    QTest::newRow("8 two blanks after (A)") << 8 << "single character (A)  in the name of file " << 42;
    QTest::newRow("9 two blanks twice") << 9 << "to  another character (B)  or delete that " << 42;
    QTest::newRow("10") << 10 << "character (A) from the files name. You " << 39;
    QTest::newRow("11") << 11 << "can only enter a single character at a " << 39;
    QTest::newRow("12") << 12 << "time except for blank spaces which can " << 39;
    QTest::newRow("13 four blanks at end") << 13 << "be represented as 'spc'    " << 27;
    QTest::newRow("14 blanks") << 14 << QString(21, u' ') << 21;
    QTest::newRow("15 heading and blanks") << 15 << QStringLiteral("2) Batch Rename:") + QString(34, u' ') << 50;
    QTest::newRow("16") << 16 << "This feature allows you select several " << 39;
    QTest::newRow("17") << 17 << "files and give them a common name " << 34;
    QTest::newRow("18 three blanks at end") << 18 << "plus a incremented number.   " << 29;
    QTest::newRow("19 hyphens") << 19 << QString(49, u'-') << 49;
  }

  void helpTextOpensWithTheGivenLines() {
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(int, length);

    const QStringList lines = HelpText().split(kLineEnd);
    QVERIFY(lines.size() > 19);
    QCOMPARE(lines.at(line - 1), text);
    QCOMPARE(lines.at(line - 1).size(), length);
  }

  // Each given line stands on a line of its own in Text1, breaking where it was written: it fits
  // the box's width. Blanks at the end of a line hang past the edge, as in any word wrap.
  void everyGivenLineFitsOneLineOfText1_data() { helpTextOpensWithTheGivenLines_data(); }

  void everyGivenLineFitsOneLineOfText1() {
    QFETCH(int, line);
    QFETCH(QString, text);
    AboutQuillmark* about = ShowActive();
    QVERIFY(about != nullptr);
    QPlainTextEdit* text1 = Text1(about);

    qsizetype inked = text.size();
    while (inked > 0 && text.at(inked - 1) == u' ') --inked;
    const int usable = text1->viewport()->width() - 2 * qCeil(text1->document()->documentMargin());
    const int width = QFontMetrics(text1->font()).horizontalAdvance(text.left(inked));
    QVERIFY2(width <= usable, qPrintable(QStringLiteral("%1 pixels wide in %2").arg(width).arg(usable)));

    const QTextBlock block = text1->document()->findBlockByNumber(line - 1);
    QCOMPARE(block.text(), text);
    text1->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    QCOMPARE(block.layout()->lineCount(), 1);
  }

  // A screen reader finds the help text by its heading, as a text that can be read but not changed.
  void text1IsNamedForAScreenReader() {
    AboutQuillmark about;
    QAccessibleInterface* text1 = QAccessible::queryAccessibleInterface(Text1(&about));
    QVERIFY(text1 != nullptr);
    QCOMPARE(text1->text(QAccessible::Name), QStringLiteral("Help / User Agreement / Tips"));
    QCOMPARE(text1->role(), QAccessible::EditableText);
    QVERIFY(text1->state().readOnly);
  }

  void helpTextGoesOnWithTheUserAgreement() {
    const QString text = HelpText();
    // Every line break is a carriage return and a line feed; none stands alone.
    QCOMPARE(text.count(u'\r'), text.count(kLineEnd));
    QCOMPARE(text.count(u'\n'), text.count(kLineEnd));

    const QStringList lines = text.split(kLineEnd);
    const qsizetype heading = lines.indexOf(QString(12, u' ') + QStringLiteral("User Agreement"));
    QVERIFY2(heading > 18, "the heading, indented by 12 blanks, follows line 19");
    QVERIFY(lines.size() > heading + 1);
  }

  void windowIsFixedTealAndOwnerless() {
    AboutQuillmark* about = ShowAboutQuillmark();
    QVERIFY(about != nullptr);
    QCOMPARE(about->parentWidget(), nullptr);
    QVERIFY(about->isWindow());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Quillmark 2000"));
    QCOMPARE(about->size(), QSize(240, 283));
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(about->autoFillBackground());
    QCOMPARE(about->palette().color(about->backgroundRole()), QColor(0, 128, 128));
  }

  void controlsSitInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");  // null: our own words, not checked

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
    QCOMPARE(text1->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    QVERIFY(text1->verticalScrollBar()->isVisible());
    QVERIFY(!text1->horizontalScrollBar()->isVisible());

    // Nothing else in the window can take the focus from Text1, not even its scroll bars.
    for (QWidget* widget : about->findChildren<QWidget*>()) {
      if (widget == text1) continue;
      QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    QTest::keyClick(text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), text1);
  }

  void text1CannotBeChanged_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QKeySequence>("shortcut");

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
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    // With everything selected, any edit that got through would replace the whole text.
    QTest::keySequence(text1, QKeySequence::SelectAll);
    QVERIFY(text1->textCursor().hasSelection());
    if (!keys.isEmpty()) QTest::keyClicks(text1, keys);
    if (!shortcut.isEmpty()) QTest::keySequence(text1, shortcut);

    QCOMPARE(text1->toPlainText(), before);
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
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("The"));

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QVERIFY(!text1->hasFocus());
    QVERIFY(text1->textCursor().hasSelection());
    const QPalette palette = text1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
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

    QPointer<AboutQuillmark> first = ShowActive();
    QVERIFY(first != nullptr);
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    if (minimise) first->showMinimized();

    AboutQuillmark* second = ShowAboutQuillmark();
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

    QVERIFY(first->close());
    FlushDeletions();
    QVERIFY(first.isNull());

    AboutQuillmark* again = ShowActive();
    QVERIFY(again != nullptr);
    QCOMPARE(OpenAboutWindows().size(), 1);
    QPlainTextEdit* text1 = Text1(again);
    QCOMPARE(text1->verticalScrollBar()->value(), 0);
    QCOMPARE(text1->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), text1);
  }
};

QTEST_MAIN(AboutQuillmarkTest)
#include "about_quillmark_test.moc"
