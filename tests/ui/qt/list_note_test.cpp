// The file list's note: a line in the list's place while it has no rows, which is no row.

#include <QImage>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>

#include "platform/folder_listing.h"
#include "platform/name_list.h"
#include "tests/fake/fake_platform.h"
#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/rename.h"

using quillmark::FileListModel;
using quillmark::FileListView;
using quillmark::NameList;
using quillmark::QtControls;
using quillmark::Rename;

namespace {

// A patience whose window says more within a blink, so no test waits for it in real time.
quillmark::ListingPatience Prompt() {
  quillmark::ListingPatience patience = quillmark::kListingPatience;
  patience.showWindow = std::chrono::milliseconds(20);
  patience.note = std::chrono::milliseconds(50);
  return patience;
}

}  // namespace

class ListNoteTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private slots:
  void theNoteShowsOnlyWhileTheListHasNoRowsAndIsNoRow() {
    QWidget window;
    window.resize(320, 200);
    auto* list = new FileListView(&window);
    list->setObjectName(QStringLiteral("filList"));
    list->setGeometry(0, 0, 320, 200);
    list->setModel(new FileListModel(list));
    QtControls controls(window);
    window.show();
    const auto drawn = [list] { return list->viewport()->grab().toImage(); };

    const QImage empty = drawn();
    controls.SetListNote("filList", u"Reading\u2026 420,000 files");
    const QImage noted = drawn();
    QVERIFY(noted != empty);
    QCOMPARE(list->accessibleDescription(), QStringLiteral("Reading\u2026 420,000 files"));
    // Only the top of the list, where a first row would stand, shows it.
    const int rowHeight = list->fontMetrics().height() + 4;
    QCOMPARE(noted.copy(0, rowHeight, noted.width(), noted.height() - rowHeight),
             empty.copy(0, rowHeight, empty.width(), empty.height() - rowHeight));
    controls.SetListNote("filList", u"");
    QCOMPARE(drawn(), empty);
    QCOMPARE(list->accessibleDescription(), QString());

    // Rows that arrive hide the note.
    controls.SetListNote("filList", u"Reading\u2026");
    controls.SetNames("filList", std::make_shared<const NameList>(NameList{u"a.txt"}));
    const QImage rowsAndNote = drawn();
    controls.SetListNote("filList", u"");
    QCOMPARE(rowsAndNote, drawn());

    // Nothing selects it: not a click where it stands, not Select All, not the keyboard.
    controls.SetNames("filList", std::make_shared<const NameList>());
    controls.SetListNote("filList", u"Reading\u2026 420,000 files");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, rowHeight / 2));
    QTest::keyClick(list, Qt::Key_Down);
    list->selectAll();
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(controls.SelectedRows("filList").Count(), 0U);
    QVERIFY(drawn() != empty);  // still shown
  }

  // Through the whole window: a folder whose reading has found 420,000 entries and goes on is
  // followed while the window takes input, the file list saying how far the reading got; then the
  // rows come and the note goes.
  void aSlowReadingShowsHowFarItGotWhileTheWindowPaints() {
    QVERIFY(QDir(folder()).mkdir("big"));
    quillmark::testing::MakeFiles(folder(), {"top.txt"});
    const std::u16string big = QDir::cleanPath(PathIn("big")).toStdU16String();
    auto answer = std::make_shared<std::latch>(1);
    quillmark::FolderLister lister = [big, answer](std::u16string_view path) {
      if (path != big) return quillmark::ListFolder(path);
      quillmark::ReportListedEntries(420000);
      answer->wait();
      quillmark::FolderListing listing;
      listing.files.Append(u"big.txt");
      return std::optional(std::move(listing));
    };
    Rename& window = OpenWindow({.lister = lister, .patience = Prompt()});
    window.show();
    auto* filList = Find<QListView>("filList");
    const auto note = [filList] {
      const QObject* shown = filList->findChild<QObject*>(QStringLiteral("listNote"));
      return shown == nullptr ? QString() : shown->property("note").toString();
    };
    const quillmark::testing::PaintCounter paints(*filList->viewport(), [&] { return !note().isEmpty(); });

    // At every turn of the window's wait: once the note has been painted, the reading answers.
    bool answered = false;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      if (!answered && paints.paints() > 0) {
        QCOMPARE(note(), QStringLiteral("Reading\u2026 420,000 files"));
        answered = true;
        answer->count_down();
      }
    });
    turn.start(20);
    // The window goes on taking input meanwhile: the reading is shown when it ends.
    QVERIFY(!window.controller().OpenFolder(big));
    WaitForIdle();
    turn.stop();
    if (!answered) answer->count_down();
    QVERIFY(answered);
    QCOMPARE(quillmark::testing::Rows(filList), QStringList{"big.txt"});
    QCOMPARE(note(), QString());
  }

  // A first folder that takes long to read is waited for in a window that is shown, so the note
  // can say how far the reading got; nobody shows the window before its first folder is read.
  void aSlowFirstFolderIsWaitedForInAShownWindow() {
    const std::u16string start = QDir::cleanPath(folder()).toStdU16String();
    auto answer = std::make_shared<std::latch>(1);
    quillmark::FolderLister lister = [start, answer](std::u16string_view path) {
      if (path != start) return quillmark::ListFolder(path);
      quillmark::ReportListedEntries(4096);
      answer->wait();
      quillmark::FolderListing listing;
      listing.files.Append(u"first.txt");
      return std::optional(std::move(listing));
    };
    const auto shownWindow = [] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Rename") && widget->isVisible()) return true;
      }
      return false;
    };
    bool shownWhileReading = false;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
      if (!shownWhileReading && shownWindow()) {
        shownWhileReading = true;
        answer->count_down();
      }
    });
    turn.start(20);
    // Gives up waiting for the window after a while, so that a fault fails instead of hanging.
    QTimer::singleShot(20000, [answer, &shownWhileReading] {
      if (!shownWhileReading) answer->count_down();
    });
    OpenWindow({.lister = lister, .patience = Prompt()});
    turn.stop();
    QVERIFY(shownWhileReading);
    QCOMPARE(Rows("filList"), QStringList{"first.txt"});
  }
};

QTEST_MAIN(ListNoteTest)
#include "list_note_test.moc"
