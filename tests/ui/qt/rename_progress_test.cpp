// A command whose file steps do not return (a share that stopped answering, played by the gate of
// GatedFileOperations) while the window waits: the windows are painted, the user's input is held
// back except on the progress window, which shows how far the command is and stops it after the
// file in hand; closing the main window meanwhile keeps it until the program ends.

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/file_ops_internal.h"
#include "tests/fake/fake_platform.h"
#include "tests/fake/gated_file_operations.h"
#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/rename.h"

using quillmark::MessageResult;
using quillmark::ProgressTimes;
using quillmark::Rename;
using quillmark::testing::ClickRow;
using quillmark::testing::FakePlatform;
using quillmark::testing::Find;
using quillmark::testing::GatedFileOperations;
using quillmark::testing::MakeFiles;
using quillmark::testing::Rows;
using namespace std::chrono_literals;

namespace {

QString TextOf(QWidget& window, const char* label) { return Find<QLabel>(window, label)->text(); }

// Holds a real copy half-way: the second copy of a command stops after its first mebibyte until
// the test lets it go on.
struct HalfWay {
  static inline std::mutex lock;
  static inline std::condition_variable changed;
  static inline int copies = 0;
  static inline bool held = false;
  static inline bool letGo = false;

  static bool AfterChunk(std::uint64_t written) {
    std::unique_lock hold(lock);
    if (written == kChunk) ++copies;
    if (copies == 2 && written == 16 * kChunk) {
      held = true;
      changed.wait(hold, [] { return letGo; });
    }
    return true;
  }
  static void LetGo() {
    {
      const std::lock_guard hold(lock);
      letGo = true;
    }
    changed.notify_all();
  }
  static bool Held() {
    const std::lock_guard hold(lock);
    return held;
  }
  static constexpr std::uint64_t kChunk = 64 * 1024;
};

}  // namespace

class RenameProgressTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private:
  std::optional<GatedFileOperations> files_;
  std::optional<quillmark::testing::PaintCounter> painted_;  // the main window's paints
  int ends_ = 0;
  int stepsReturnedAtEnd_ = 0;

  // A window on the test's folder of three files, with the gated file steps, shown and active.
  // Its progress window shows at once, and the end of the program is only counted.
  Rename& OpenDesk() {
    MakeFiles(folder(), {"a.txt", "b.txt", "c.txt"});
    files_.emplace();
    Rename& window = OpenWindow({.files = &*files_});
    window.controller().progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = 10s, .tick = 10ms});
    window.controller().progress().SetEndProgram([this] {
      ++ends_;
      stepsReturnedAtEnd_ = static_cast<int>(files_->Steps().size());
    });
    ShownWindow();
    painted_.emplace(window);
    return window;
  }

  QWidget* progress() { return window().findChild<QWidget*>("Progress"); }
  bool ProgressShown() { return progress() != nullptr && progress()->isVisible(); }

  // The batch command copies (or renames) all three files while `act` runs every few milliseconds
  // until it returns true. A command still waiting after a long while fails the test and is let
  // through, so a fault is no hang.
  void RunBatch(bool copy, std::function<bool()> act = {}) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) ClickRow("filList", name);
    Find<QCheckBox>("chkCopy")->setChecked(copy);
    Type("batxt", "New");
    MakeFiles(folder(), {"zz late arrival.txt"});
    platform().answers.push_back(MessageResult::Ok);

    QTimer turn;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool done = !act;
    bool late = false;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      if (!done) done = act();
      if (!late && std::chrono::steady_clock::now() > deadline) {
        QTest::qFail("the command is still waiting", __FILE__, __LINE__);
        late = done = true;
        files_->LetAll();
      }
    });
    turn.start(5);
    Click("cmdBatchRename");
  }
  bool ListWasReread() { return Rows("filList").contains("zz late arrival.txt"); }

 private slots:
  void cleanup() {
    if (files_) files_->LetAll();
    painted_.reset();
    // The progress window belongs to the main window and goes with it.
    QtWindowTest::cleanup();
    files_.reset();
    ends_ = stepsReturnedAtEnd_ = 0;
  }

  // While the second copy does not return: the main window still paints, clicks and keys on it are
  // dropped (no About window, nothing typed), the progress window says how far the command is, and
  // its Stop (the button, Esc or its close box) ends the command: the copy in hand gives up, no
  // other file is begun. The window then says which file was done last until the same way closes
  // it, and the list is read again.
  void stopWhileAStepDoesNotReturn_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the Stop button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("the close box") << "close";
  }
  void stopWhileAStepDoesNotReturn() {
    QFETCH(QString, how);
    OpenDesk();
    files_->Let(1);
    int stage = 0;
    int paintsBefore = 0;
    QString task, file, count, stopped, lastDone, stoppedCount, button;
    int value = -1, maximum = -1;
    bool announced = false;
    const auto dismiss = [&how](QWidget* progress) {
      if (how == "button") QTest::mouseClick(Find(*progress, "cmdStop"), Qt::LeftButton);
      if (how == "esc") QTest::keyClick(progress, Qt::Key_Escape);
      if (how == "close") progress->close();
    };
    RunBatch(true, [&] {
      QWidget& window = this->window();
      if (stage == 2) {
        if (TextOf(window, "lblTask") != "Stopped.") return false;
        stopped = TextOf(window, "lblTask");
        lastDone = TextOf(window, "lblFile");
        stoppedCount = TextOf(window, "lblCount");
        button = Find<QPushButton>(window, "cmdStop")->text();
        if (ListWasReread()) return true;  // read again before the user closed the window: wrong
        dismiss(progress());
        return true;
      }
      if (stage == 0) {
        if (files_->Begun() < 2 || !ProgressShown() || TextOf(window, "lblCount") != "2 of 3") return false;
        paintsBefore = painted_->paints();
        window.update();
        stage = 1;
        return false;
      }
      if (painted_->paints() == paintsBefore) return false;
      task = TextOf(window, "lblTask");
      file = TextOf(window, "lblFile");
      count = TextOf(window, "lblCount");
      value = Find<QProgressBar>(window, "barProgress")->value();
      maximum = Find<QProgressBar>(window, "barProgress")->maximum();
      QTest::mouseClick(Find(window, "lblAbout"), Qt::LeftButton);
      QTest::keyClick(Find(window, "batxt"), Qt::Key_Z);
      QWidget* progress = this->progress();
      // A screen reader announces an alert as it shows, by its title.
      QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(progress);
      announced = heard->role() == QAccessible::AlertMessage &&
                  heard->text(QAccessible::Name) == progress->windowTitle() && !progress->windowTitle().isEmpty();
      dismiss(progress);
      stage = 2;
      return false;
    });
    QCOMPARE(task, QString::fromUtf16(u"Copying files\u2026"));
    QCOMPARE(file, QString("b.txt"));
    QCOMPARE(count, QString("2 of 3"));
    QCOMPARE(value, 1);
    QCOMPARE(maximum, 3);
    QVERIFY(announced);
    QCOMPARE(stopped, QString("Stopped."));
    QCOMPARE(lastDone, QString("Last file done: New1.txt"));
    QCOMPARE(stoppedCount, QString("1 of 3"));
    QCOMPARE(button, QString("Close"));
    const auto steps = files_->Steps();
    QCOMPARE(steps.size(), std::size_t{2});
    QVERIFY(steps[0].carriedOut);
    QVERIFY(!steps[1].carriedOut);
    QCOMPARE(files_->Begun(), 2);
    QCOMPARE(Find<QLineEdit>(window(), "batxt")->text(), QString("New"));
    for (QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(widget->objectName() != "AboutQuillmark");
    QVERIFY(!ProgressShown());
    QVERIFY(ListWasReread());
  }

  // Stop while a real copy is half-way: the first copy is whole under its name, the second leaves
  // nothing behind, not even hidden, and the third is never begun.
  void stopHalfWayThroughARealCopy_data() {
    QTest::addColumn<bool>("anonymous");
    QTest::newRow("an anonymous copy") << true;
    QTest::newRow("through a hidden partial file") << false;
  }
  void stopHalfWayThroughARealCopy() {
    QFETCH(bool, anonymous);
    const QByteArray content(4 << 20, 'q');
    for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
      QFile file(PathIn(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    quillmark::internal::FileOpsTestHooks hooks;
    hooks.firstCopyMethod = quillmark::internal::CopyMethod::ReadWrite;
    hooks.copyChunkLimit = HalfWay::kChunk;
    hooks.afterCopyChunk = HalfWay::AfterChunk;
    hooks.noAnonymousFiles = !anonymous;
    quillmark::internal::SetFileOpsHooksForTesting(hooks);
    HalfWay::copies = 0;
    HalfWay::held = HalfWay::letGo = false;

    platform().answers.push_back(MessageResult::Ok);
    Rename& window = this->window();
    window.controller().progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = 10s, .tick = 10ms});
    ShownWindow();
    for (const char* name : {"a.mov", "b.mov", "c.mov"}) ClickRow("filList", name);
    Find<QCheckBox>("chkCopy")->setChecked(true);
    Type("batxt", "Trip");
    QTimer turn;
    bool stopClicked = false;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      auto* progress = window.findChild<QWidget*>("Progress");
      if (!HalfWay::Held() || progress == nullptr || !progress->isVisible()) return;
      if (!stopClicked) {
        stopClicked = true;
        QTest::mouseClick(Find(*progress, "cmdStop"), Qt::LeftButton);
        HalfWay::LetGo();
        return;
      }
      // The window that says where the run stopped: closed as soon as it says so.
      if (TextOf(*progress, "lblTask") != "Stopped.") return;
      turn.stop();
      QTest::mouseClick(Find(*progress, "cmdStop"), Qt::LeftButton);
    });
    turn.start(5);
    QTimer::singleShot(20000, [] { HalfWay::LetGo(); });
    QTest::mouseClick(Find(window, "cmdBatchRename"), Qt::LeftButton);
    quillmark::internal::SetFileOpsHooksForTesting({});

    QCOMPARE(quillmark::testing::FilesOnDisk(folder()), QStringList({"Trip1.mov", "a.mov", "b.mov", "c.mov"}));
    QFile copy(PathIn("Trip1.mov"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == content);
    QCOMPARE(HalfWay::copies, 2);
    QCOMPARE(Rows("filList"), QStringList({"a.mov", "b.mov", "c.mov", "Trip1.mov"}));
  }

  // An Enter that answers the real confirmation box and is still held down when the progress window
  // opens (an on-screen keyboard or an automation tool that holds the key, so that the system
  // repeats it) reaches Stop, the focused button, as repeats and then as its release. Stop answers
  // only a key pressed on it: the command renames every file. The pointer meanwhile: the usual one
  // while the box waits for the user, the busy one while Stop listens, and the usual one after.
  void anEnterHeldFromTheConfirmationStopsNothing() {
    MakeFiles(folder(), {"a.txt", "b.txt", "c.txt"});
    GatedFileOperations files;
    quillmark::QtPlatform boxes(u"Quillmark 2000");
    Rename window(boxes, folder(), files);
    boxes.setWindow(&window);
    window.controller().progress().SetTimes({.showWindow = 0ms, .waitingNote = 10s, .closeGrace = 10s, .tick = 10ms});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<QListView>(window, "filList");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) ClickRow(list, name);
    QTest::mouseClick(Find(window, "batxt"), Qt::LeftButton);
    QTest::keyClicks(Find(window, "batxt"), "New");

    int stage = 0;
    std::optional<Qt::CursorShape> atBox, whileStopListens;
    const auto shape = []() -> std::optional<Qt::CursorShape> {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      return cursor == nullptr ? std::nullopt : std::optional(cursor->shape());
    };
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      if (stage == 0) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        atBox = shape();
        QTest::keyPress(box, Qt::Key_Return);
        stage = 1;
        return;
      }
      QWidget* progress = window.findChild<QWidget*>("Progress");
      if (stage != 1 || files.Begun() < 1 || progress == nullptr || !progress->isVisible()) return;
      whileStopListens = shape();
      QWidget* stop = Find(*progress, "cmdStop");
      for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(stop, &held);
      }
      QTest::keyRelease(stop, Qt::Key_Return);
      stage = 2;
      files.LetAll();
    });
    turn.start(5);
    QTimer::singleShot(20000, [&] { files.LetAll(); });
    QTest::mouseClick(Find(window, "cmdBatchRename"), Qt::LeftButton);

    QCOMPARE(stage, 2);
    QCOMPARE(files.Steps().size(), std::size_t{3});
    for (const auto& step : files.Steps()) QVERIFY(step.carriedOut);
    QCOMPARE(atBox, std::nullopt);
    QCOMPARE(whileStopListens, std::optional(Qt::BusyCursor));
    QCOMPARE(shape(), std::nullopt);
  }

  // Closing the main window while a rename does not return keeps the window and stops the command;
  // the program ends once the step returns, and the list is not read again.
  void closeWhileAStepDoesNotReturn() {
    OpenDesk();
    files_->Let(1);
    bool closed = true;
    RunBatch(false, [&] {
      if (files_->Begun() < 2) return false;
      closed = window().close();
      files_->Let(2);
      return true;
    });
    QVERIFY(!closed);
    QVERIFY(window().isVisible());
    QCOMPARE(ends_, 1);
    QCOMPARE(stepsReturnedAtEnd_, 2);
    QCOMPARE(files_->Begun(), 2);
    QVERIFY(!ListWasReread());
    // No command runs now: a close closes.
    QVERIFY(window().close());
  }
};

QTEST_MAIN(RenameProgressTest)
#include "rename_progress_test.moc"
