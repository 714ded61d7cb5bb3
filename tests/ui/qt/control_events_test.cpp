// One table for the Qt front end: for each kind of control it builds, in each of the program's
// windows, the real input (a click, typing, a key, a close request) and exactly what reaches the
// window model for it: which event, reported for which control. What the window model then does
// with an event is its own tests' business (tests/ui/model); here nothing answers, so each control
// also shows what it does by itself, and nothing it does by itself may be reported.

#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string_view>

#include "tests/ui/qt/qt_window_test.h"
#include "ui/model/window_layout.h"
#include "ui/qt/progress_window.h"
#include "ui/qt/window_builder.h"
#include "ui/qt/window_keys.h"

using quillmark::ControlEvent;
using quillmark::EventKind;
using quillmark::testing::Find;

namespace {

// What a control does to the user's input: it is given the control that has the focus.
using Act = std::function<void(QWidget* control)>;

// Gives each EventKind the word the table's rows use; any kind not listed here prints as "other",
// so a row expecting such a kind cannot match by accident.
QString KindOf(EventKind kind) {
  switch (kind) {
    case EventKind::Click:
      return QStringLiteral("Click");
    case EventKind::Change:
      return QStringLiteral("Change");
    case EventKind::Focus:
      return QStringLiteral("Focus");
    case EventKind::DoubleClick:
      return QStringLiteral("DoubleClick");
    case EventKind::Letter:
      return QStringLiteral("Letter");
    case EventKind::SelectAll:
      return QStringLiteral("SelectAll");
    case EventKind::Enter:
      return QStringLiteral("Enter");
    case EventKind::Escape:
      return QStringLiteral("Escape");
    case EventKind::Help:
      return QStringLiteral("Help");
    case EventKind::Close:
      return QStringLiteral("Close");
    default:
      return QStringLiteral("other");
  }
}

// An event as the table writes it: "batxt Focus", "Rename Escape held", "filList Letter b".
QString Told(std::string_view control, const ControlEvent& event) {
  // The control's name comes from a string_view, which need not end in a null, so its length is
  // passed; for example "refrsh" with a Click gives "refrsh Click".
  QString told = QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size())) + ' ' + KindOf(event.kind);
  // Only these two focus causes add words; a Focus with any other cause is written bare, as in
  // "batxt Focus".
  if (event.kind == EventKind::Focus && event.cause == quillmark::FocusCause::WindowActivated)
    told += QStringLiteral(" as the window comes back");
  if (event.kind == EventKind::Focus && event.cause == quillmark::FocusCause::PopupClosed)
    told += QStringLiteral(" as a popup closes");
  // Only Enter and Escape say whether the press repeated; a repeated press of any other key is
  // written like a first press.
  if ((event.kind == EventKind::Enter || event.kind == EventKind::Escape) && event.press == quillmark::KeyPress::Repeat)
    told += QStringLiteral(" held");
  // The letter follows after a space, so a Letter event carrying 'b' for filList becomes "filList
  // Letter b".
  if (event.kind == EventKind::Letter) told += ' ' + QString(QChar(event.letter));
  return told;
}

// QTest clicks at the centre of the control when no position is given.
Act Clicked() {
  return [](QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); };
}

// keyClick sends a press and then a release of the key to the control.
Act Pressed(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return [key, modifiers](QWidget* control) { QTest::keyClick(control, key, modifiers); };
}

// Held down: the system repeats the press.
Act Held(Qt::Key key) {
  // Builds a press marked as auto-repeated and sends only that; no first press and no release go
  // with it.
  return [key](QWidget* control) {
    QKeyEvent repeated(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    // sendEvent delivers at once, before the lambda returns, rather than queueing the event.
    QApplication::sendEvent(control, &repeated);
  };
}

// keyClicks sends a press and release for each character of the text in turn.
Act Typed(const QString& text) {
  return [text](QWidget* control) { QTest::keyClicks(control, text); };
}

// Puts the text on the application clipboard and then presses Ctrl+V, so the row depends on the
// control pasting through the clipboard.
Act Pasted(const QString& text) {
  return [text](QWidget* control) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
  };
}

// The focus moves from `from` into the control by `how`.
Act FocusFrom(const char* from, const Act& how) {
  // `from` is kept as a pointer, so it must outlive the Act; the table passes only string
  // literals.
  return [from, how](QWidget* control) {
    // Looks `from` up in the control's own window and focuses it first, so the Act then moves the
    // focus away from it into the control.
    Find(*control->window(), from)->setFocus();
    how(control);
  };
}

// The control must be an item view whose model has at least one row.
Act DoubleClickedFirstRow() {
  return [](QWidget* control) {
    auto* list = qobject_cast<QAbstractItemView*>(control);
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    // A single click comes before the double-click, as a real pointer gives it, at the centre of
    // row 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  };
}

Act ClosedWindow() {
  // Asks the top-level window to close, which is how the window's close box is stood in for.
  return [](QWidget* control) { control->window()->close(); };
}

}  // namespace

// Runs the table against three windows that stay open across all rows; each row's reports are
// collected in heard_ and compared as text.
class ControlEventsTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private:
  // Each report that reached Listener(), written by Told() and kept in arrival order.
  QStringList heard_;
  // Set once the Rename window has its files, drives and report; later rows reuse it as it stands.
  bool renameOpen_ = false;
  // A QPointer goes null if the progress window is destroyed, and Open() then builds a new one.
  QPointer<quillmark::ProgressWindow> progress_;
  // Owned here and destroyed in cleanupTestCase() before the base class cleans up.
  std::unique_ptr<QWidget> about_;

  quillmark::EventReport Listener() {
    // Records every report and answers false to each, since nothing answers reports in this test.
    return [this](std::string_view control, const ControlEvent& event) {
      heard_ << Told(control, event);
      return false;
    };
  }

  // The window called `name`, shown and active, its controls reporting to Listener(). Each window
  // is built once for the whole table: nothing answers what its controls report, so no row leaves
  // anything behind that the next one could hear.
  QWidget* Open(const QString& name) {
    QWidget* window = nullptr;
    if (name == "Rename") {
      if (!renameOpen_) {
        // Two files and one folder give the lists rows to act on, such as the folder list's first
        // row for the double-click rows.
        quillmark::testing::MakeFiles(folder(), {"apple.txt", "banana.txt"});
        QDir(folder()).mkdir("sub");
        quillmark::Rename& rename = this->window();
        // Drive C: shows the test folder and drive D: its "sub" folder, so the drive list has a
        // second entry that Down can move to.
        rename.controller().ShowDrives({{u"C:", folder().toStdU16String()}, {u"D:", PathIn("sub").toStdU16String()}});
        rename.setEventReport(Listener());
        renameOpen_ = true;
      }
      window = &this->window();
    } else if (name == "Progress") {
      // Built as a child of the shown Rename window, with the same report as the others.
      if (progress_.isNull()) progress_ = new quillmark::ProgressWindow(ShownWindow(), Listener());
      window = progress_;
    } else {
      // The About window has no window model: its keys go to the window's key rule, through the
      // same report as the others' (AboutQuillmark).
      if (!about_) {
        about_ = std::make_unique<QWidget>();
        // The same layout is used both to build the About window and to hook its keys to the
        // report.
        quillmark::BuildWindow(*about_, quillmark::AboutQuillmarkLayout());
        quillmark::ReportWindowKeys(*about_, quillmark::AboutQuillmarkLayout(), Listener());
      }
      window = about_.get();
    }
    // Null when the window could not be shown and made active; the row's QVERIFY then fails
    // instead of sending input to an inactive window.
    return quillmark::testing::ShowActive(*window) ? window : nullptr;
  }

 private slots:
  // The base setup runs once for the whole table, not once per row, so the windows persist between
  // rows.
  void initTestCase() { QtWindowTest::init(); }
  // Left empty so that nothing is rebuilt before each row.
  void init() {}
  // Only the reports are dropped after each row; the windows keep whatever state the row's input
  // gave them.
  void cleanup() { heard_.clear(); }
  void cleanupTestCase() {
    about_.reset();
    QtWindowTest::cleanup();
  }

  void eachControlReportsItsEvents_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");  // it has the focus before the input, when it can take it
    QTest::addColumn<Act>("input");
    QTest::addColumn<QStringList>("heard");
    using List = QStringList;

    // clang-format off
    QTest::newRow("push button: click")            << "Rename" << "refrsh" << Clicked()                               << List{"refrsh Click"};
    QTest::newRow("push button: space bar")        << "Rename" << "refrsh" << Pressed(Qt::Key_Space)                  << List{"refrsh Click"};
    QTest::newRow("push button: Return")           << "Rename" << "refrsh" << Pressed(Qt::Key_Return)                 << List{"refrsh Enter"};
    QTest::newRow("push button: keypad Enter")     << "Rename" << "refrsh" << Pressed(Qt::Key_Enter, Qt::KeypadModifier) << List{"refrsh Enter"};
    QTest::newRow("push button: Return held")      << "Rename" << "cmdFilter" << Held(Qt::Key_Return)                << List{"cmdFilter Enter held"};
    QTest::newRow("push button: F1")               << "Rename" << "cmdFilter" << Pressed(Qt::Key_F1)                 << List{"cmdFilter Help"};
    // Esc is reported for the window as a whole, under the window's name, not for the focused
    // button.
    QTest::newRow("push button: Esc")              << "Rename" << "cmdFilter" << Pressed(Qt::Key_Escape)             << List{"Rename Escape"};
    QTest::newRow("push button: Esc held")         << "Rename" << "cmdFilter" << Held(Qt::Key_Escape)                << List{"Rename Escape held"};
    QTest::newRow("check box: click")              << "Rename" << "chkCopy" << Clicked()                              << List{"chkCopy Click"};
    QTest::newRow("check box: space bar")          << "Rename" << "chkCopy" << Pressed(Qt::Key_Space)                 << List{"chkCopy Click"};
    QTest::newRow("check box: Return")             << "Rename" << "chkCopy" << Pressed(Qt::Key_Return)                << List{"chkCopy Enter"};
    QTest::newRow("option button: click")          << "Rename" << "delopt" << Clicked()                               << List{"delopt Click"};
    QTest::newRow("option button: space bar")      << "Rename" << "convopt" << Pressed(Qt::Key_Space)                 << List{"convopt Click"};
    QTest::newRow("clickable label: click")        << "Rename" << "lblAbout" << Clicked()                             << List{"lblAbout Click"};
    QTest::newRow("text box: a letter typed")      << "Rename" << "chrA" << Typed("x")                                << List{"chrA Change"};
    QTest::newRow("text box: pasted")              << "Rename" << "batxt" << Pasted("Trip")                           << List{"batxt Change"};
    // Text set by the program reports a Change just as typing does.
    QTest::newRow("text box: the program's text")  << "Rename" << "chrB" << Act([](QWidget* box) { qobject_cast<QLineEdit*>(box)->setText("ab"); }) << List{"chrB Change"};
    // An empty expected list: selecting text in a text box reports nothing.
    QTest::newRow("text box: Ctrl+A selects text") << "Rename" << "batxt" << Pressed(Qt::Key_A, Qt::ControlModifier)  << List{};
    QTest::newRow("text box: Return")              << "Rename" << "chrA" << Pressed(Qt::Key_Return)                   << List{"chrA Enter"};
    QTest::newRow("text box: Esc")                 << "Rename" << "batxt" << Pressed(Qt::Key_Escape)                  << List{"Rename Escape"};
    QTest::newRow("text box: F1")                  << "Rename" << "chrB" << Pressed(Qt::Key_F1)                       << List{"chrB Help"};
    QTest::newRow("text box: focus by a click")    << "Rename" << "batxt" << FocusFrom("cmdFilter", Clicked())        << List{"batxt Focus"};
    // The Tab goes to whichever control has the focus, so this row relies on batxt following
    // chkCopy in the tab order.
    QTest::newRow("text box: focus by Tab")        << "Rename" << "batxt" << FocusFrom("chkCopy", [](QWidget* box) { QTest::keyClick(box->window()->focusWidget(), Qt::Key_Tab); }) << List{"batxt Focus"};
    QTest::newRow("text box: focus by Shift+Tab")  << "Rename" << "batxt" << FocusFrom("cmdBatchRename", [](QWidget* box) { QTest::keyClick(box->window()->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); }) << List{"batxt Focus"};
    // Making another window active and then this one again gives the focus back to batxt without
    // any input to it.
    QTest::newRow("text box: focus back with its window") << "Rename" << "batxt" << Act([](QWidget* box) {
      // This window is destroyed when the lambda returns, after the Rename window is active again.
      QWidget other;
      QVERIFY(quillmark::testing::ShowActive(other));
      QVERIFY(quillmark::testing::ShowActive(*box->window()));
    }) << List{"batxt Focus as the window comes back"};
    QTest::newRow("drive list: another drive")     << "Rename" << "drvList" << Pressed(Qt::Key_Down)                  << List{"drvList Change"};
    QTest::newRow("drive list: Return")            << "Rename" << "drvList" << Pressed(Qt::Key_Return)                << List{"drvList Enter"};
    QTest::newRow("folder list: double-click")     << "Rename" << "dirList" << DoubleClickedFirstRow()                << List{"dirList DoubleClick"};
    QTest::newRow("folder list: Return")           << "Rename" << "dirList" << Pressed(Qt::Key_Return)                << List{"dirList Enter"};
    QTest::newRow("folder list: a letter")         << "Rename" << "dirList" << Typed("s")                             << List{"dirList Letter s"};
    QTest::newRow("folder list: Ctrl+A")           << "Rename" << "dirList" << Pressed(Qt::Key_A, Qt::ControlModifier) << List{"dirList SelectAll"};
    QTest::newRow("file list: a letter")           << "Rename" << "filList" << Typed("b")                             << List{"filList Letter b"};
    QTest::newRow("file list: a capital letter")   << "Rename" << "filList" << Typed("B")                             << List{"filList Letter B"};
    QTest::newRow("file list: Ctrl+A")             << "Rename" << "filList" << Pressed(Qt::Key_A, Qt::ControlModifier) << List{"filList SelectAll"};
    QTest::newRow("file list: Return")             << "Rename" << "filList" << Pressed(Qt::Key_Return)                << List{"filList Enter"};
    QTest::newRow("file list: F1")                 << "Rename" << "filList" << Pressed(Qt::Key_F1)                    << List{"filList Help"};
    // Closing is reported under the window's name, as Esc is.
    QTest::newRow("main window: close box")        << "Rename" << "cmdFilter" << ClosedWindow()                       << List{"Rename Close"};
    QTest::newRow("Stop: click")                   << "Progress" << "cmdStop" << Clicked()                            << List{"cmdStop Click"};
    QTest::newRow("Stop: Return")                  << "Progress" << "cmdStop" << Pressed(Qt::Key_Return)              << List{"cmdStop Enter"};
    QTest::newRow("Stop: Return held")             << "Progress" << "cmdStop" << Held(Qt::Key_Return)                 << List{"cmdStop Enter held"};
    QTest::newRow("progress window: Esc")          << "Progress" << "cmdStop" << Pressed(Qt::Key_Escape)              << List{"Progress Escape"};
    QTest::newRow("progress window: close box")    << "Progress" << "cmdStop" << ClosedWindow()                       << List{"Progress Close"};
    // The help text reports no Change for typing.
    QTest::newRow("help text: typing changes nothing") << "AboutQuillmark" << "Text1" << Typed("a")                  << List{};
    QTest::newRow("help text: Return")             << "AboutQuillmark" << "Text1" << Pressed(Qt::Key_Return)          << List{"Text1 Enter"};
    QTest::newRow("help text: F1")                 << "AboutQuillmark" << "Text1" << Pressed(Qt::Key_F1)              << List{"Text1 Help"};
    QTest::newRow("About window: Esc")             << "AboutQuillmark" << "Text1" << Pressed(Qt::Key_Escape)          << List{"AboutQuillmark Escape"};
    QTest::newRow("About window: Esc held")        << "AboutQuillmark" << "Text1" << Held(Qt::Key_Escape)             << List{"AboutQuillmark Escape held"};
    // clang-format on
  }

  void eachControlReportsItsEvents() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(Act, input);
    QFETCH(QStringList, heard);

    QWidget* shown = Open(window);
    QVERIFY(shown != nullptr);
    QWidget* target = Find(*shown, control.toLatin1());
    // A control that cannot take the focus is acted on without it, such as a clickable label.
    if (target->focusPolicy() != Qt::NoFocus) {
      target->setFocus();
      // Focus arrives through the event loop, so this waits for it rather than checking once.
      QTRY_VERIFY(target->hasFocus());
    }
    quillmark::testing::FlushEvents();
    // Reports caused by preparing the row, such as the control's own Focus, are flushed and then
    // dropped, so only the input's reports are compared.
    heard_.clear();

    input(target);
    // Reports that the input causes later, through queued events, arrive here before the
    // comparison.
    quillmark::testing::FlushEvents();

    // Order matters: the expected list must match the reports one for one and in sequence.
    QCOMPARE(heard_, heard);
  }
};

// QTEST_MAIN creates the QApplication that the windows and clipboard need before running the
// slots.
QTEST_MAIN(ControlEventsTest)
#include "control_events_test.moc"
