// The lists as Qt draws and drives them: the file list selects by clicks and the space bar only,
// hands a command the rows Qt holds selected, paints and tells a screen reader what is selected,
// scrolls a long folder to every row, and both lists keep the rules of Qt's item models; a folder
// slow to read never holds the user. Where browsing goes (drives, folders, re-reading, the order
// of the files) is the window model's, tested in tests/ui/model.

#include <QComboBox>
#include <QAccessible>
#include <QAbstractItemModelTester>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <optional>

#include "platform/folder_listing.h"
#include "tests/fake/fake_platform.h"
#include "tests/ui/qt/qt_window_test.h"
#include "ui/qt/dir_list.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list_selection.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/rename.h"

using quillmark::DirList;
using quillmark::DirListModel;
using quillmark::DriveList;
using quillmark::Rename;
using quillmark::testing::ClickRow;
using quillmark::testing::FakePlatform;
using quillmark::testing::Find;
using quillmark::testing::MakeFiles;
using quillmark::testing::Rows;
using quillmark::testing::SelectedRows;

namespace {

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

class RenameListsTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private:
  // A new window on `start`, reading folders through `lister` when one is given.
  Rename& Reopen(const QString& start, quillmark::FolderLister lister = {},
                 quillmark::ListingPatience patience = quillmark::kListingPatience) {
    return OpenWindow({.start = start, .lister = std::move(lister), .patience = patience});
  }

  // A new window on a folder of its own that holds exactly `files`.
  Rename& ReopenOnFolderWith(const QStringList& files) {
    if (!QDir(folder()).mkdir("files")) qFatal("cannot make the folder");
    MakeFiles(filesFolder(), files);
    return Reopen(filesFolder());
  }
  // The same, with "file 1.txt" to "file <count>.txt": a list longer than the view.
  Rename& ReopenOnNumberedFiles(int count) {
    QStringList names;
    for (int n = 1; n <= count; ++n) names << QStringLiteral("file %1.txt").arg(n);
    return ReopenOnFolderWith(names);
  }
  QString filesFolder() const { return PathIn("files"); }

 private slots:
  // Each test's folder holds two folders that stand for drives, each with a file of its own.
  void init() {
    QtWindowTest::init();
    if (!QDir(folder()).mkpath("c/Tools") || !QDir(folder()).mkpath("d/Data")) qFatal("cannot build the drives");
    MakeFiles(PathIn("c/Tools"), {"tool.exe"});
    MakeFiles(PathIn("c"), {"in-c.txt"});
    MakeFiles(PathIn("d"), {"on-d.txt"});
  }

  // A folder slow to read never holds the user never holds the user: typing goes into the box, and another folder
  // opened meanwhile is the one shown; the slow reading's late answer is never shown.
  void aSlowFolderNeverHoldsTheUser() {
    QVERIFY(QDir(PathIn("c")).mkdir("slow"));
    const std::u16string slow = QDir::cleanPath(PathIn("c/slow")).toStdU16String();
    auto answer = std::make_shared<std::latch>(1);
    auto answered = std::make_shared<std::latch>(1);
    quillmark::FolderLister lister = [slow, answer, answered](std::u16string_view path) {
      if (path != slow) return quillmark::ListFolder(path);
      answer->wait();
      quillmark::FolderListing late;
      late.files.Append(u"late.txt");
      answered->count_down();
      return std::optional(std::move(late));
    };
    Rename& window = Reopen(PathIn("c"), lister, std::chrono::seconds(15));
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* dirList = Find<DirList>(window, "dirList");
    auto* filList = Find<QListView>(window, "filList");
    const auto open = [dirList](const char* name) {
      const QModelIndex row = dirList->model()->match(dirList->model()->index(0, 0), Qt::DisplayRole, name).value(0);
      QVERIFY(row.isValid());
      dirList->setCurrentIndex(row);
      QTest::keyClick(dirList, Qt::Key_Return);
    };

    open("slow");
    QVERIFY(window.controller().opening());
    Type("batxt", "Trip");
    QCOMPARE(Find<QLineEdit>("batxt")->text(), QStringLiteral("Trip"));
    open("Tools");
    WaitForIdle();
    QCOMPARE(dirList->path(), Native(PathIn("c/Tools")));
    QCOMPARE(Rows(filList), QStringList{"tool.exe"});
    answer->count_down();
    answered->wait();
    QCoreApplication::processEvents();
    QCOMPARE(Rows(filList), QStringList{"tool.exe"});
  }

  // A click or the space bar toggles one entry and leaves the others; Shift makes no range.
  void selectionTogglesSingleEntries() {
    Rename& window = ReopenOnFolderWith({"a", "b", "c", "d"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<quillmark::FileListView>(window, "filList");

    for (const char* name : {"a", "b", "c"}) ClickRow(list, name);
    QCOMPARE(SelectedRows(list), QStringList({"a", "b", "c"}));
    ClickRow(list, "b");
    QCOMPARE(SelectedRows(list), QStringList({"a", "c"}));
    ClickRow(list, "d", Qt::ShiftModifier);
    QCOMPARE(SelectedRows(list), QStringList({"a", "c", "d"}));
    QTest::keyClick(list, Qt::Key_Home);  // moves the focus to "a" without selecting anything
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(SelectedRows(list), QStringList({"c", "d"}));

    // What the engine is handed: the same entries, in list order.
    const quillmark::FileListSnapshot seen = quillmark::SnapshotOf(*list);
    QCOMPARE(seen.count(), 4);
    QStringList selected;
    for (int index = 0; index < seen.count(); ++index) {
      if (seen.isSelected(index)) selected << QString::fromStdU16String(seen.text(index));
    }
    QCOMPARE(selected, QStringList({"c", "d"}));
    QCOMPARE(seen.selectedCount(), 2);
    QCOMPARE(seen.nextSelected(0), 2);
    QCOMPARE(seen.nextSelected(4), 4);
  }

  // The rows a command is handed are the rows Qt holds selected, however the selection last
  // changed: by the user, by a screen reader, by the window itself, or by a re-read of a folder
  // whose files changed but whose count did not.
  void commandSeesTheSelectionHoweverItChanged() {
    Rename& window = ReopenOnFolderWith({"a", "b", "c", "d", "e"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<quillmark::FileListView>(window, "filList");
    QAccessibleInterface* files = QAccessible::queryAccessibleInterface(list);
    QVERIFY(files != nullptr && files->tableInterface() != nullptr);
    const auto handed = [list] {
      const quillmark::FileListSnapshot seen = quillmark::SnapshotOf(*list);
      QStringList rows;
      for (int index = seen.nextSelected(0); index < seen.count(); index = seen.nextSelected(index + 1))
        rows << QString::fromStdU16String(seen.text(index));
      if (rows.size() != seen.selectedCount()) qFatal("the count differs from the rows");
      return rows;
    };

    struct Step {
      const char* what;
      std::function<void()> act;
      QStringList selected;
    };
    const std::vector<Step> steps{
        {"click", [&] { ClickRow(list, "b"); }, {"b"}},
        {"space",
         [&] {
           QTest::keyClick(list, Qt::Key_End);
           QTest::keyClick(list, Qt::Key_Space);
         },
         {"b", "e"}},
        {"screen reader selects", [&] { files->tableInterface()->selectRow(2); }, {"b", "c", "e"}},
        {"screen reader unselects", [&] { files->tableInterface()->unselectRow(1); }, {"c", "e"}},
        {"click again", [&] { ClickRow(list, "c"); }, {"e"}},
        {"rows set at once",
         [&] {
           quillmark::RowSet rows(5);
           rows.Mark(0, 1, true);
           list->setSelectedRows(rows);
         },
         {"a", "b"}},
        {"re-read, same count",
         [&] {
           QVERIFY(QFile::remove(QDir(filesFolder()).filePath("a")));
           MakeFiles(filesFolder(), {"f"});
           QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton);
         },
         {}},
        {"click after the re-read", [&] { ClickRow(list, "f"); }, {"f"}},
        {"cleared", [&] { list->clearSelection(); }, {}},
    };
    for (const Step& step : steps) {
      step.act();
      QCOMPARE(SelectedRows(list), step.selected);
      QVERIFY2(handed() == step.selected, step.what);
    }
  }

  // Letters jump and arrows move the current entry; neither touches the selection, which only a
  // click, the space bar or Ctrl+A changes. Ctrl+A selects every file, and a second one none.
  void typingInTheFileListSelectsNothing() {
    Rename& window = ReopenOnFolderWith({"apple.txt", "banana.txt", "cherry.txt", "date.txt"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<QListView>(window, "filList");
    ClickRow(list, "apple.txt");
    QCOMPARE(SelectedRows(list), QStringList{"apple.txt"});

    list->setFocus();
    QTest::keyClicks(list, "c");
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("cherry.txt"));
    QTest::keyClicks(list, "he");
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("cherry.txt"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("date.txt"));
    QTest::keyClick(list, Qt::Key_PageUp);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(SelectedRows(list), QStringList{"apple.txt"});

    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(SelectedRows(list), QStringList({"apple.txt", "date.txt"}));
    ClickRow(list, "banana.txt");
    QCOMPARE(SelectedRows(list), QStringList({"apple.txt", "banana.txt", "date.txt"}));
    ClickRow(list, "apple.txt");
    QCOMPARE(SelectedRows(list), QStringList({"banana.txt", "date.txt"}));

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectedRows(list), QStringList({"apple.txt", "banana.txt", "cherry.txt", "date.txt"}));
    QCOMPARE(static_cast<quillmark::FileListView*>(list)->selectedRows().Count(), std::size_t{4});
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(SelectedRows(list).isEmpty());
    QCOMPARE(static_cast<quillmark::FileListView*>(list)->selectedRows().Count(), std::size_t{0});
  }

  // Dragging across entries is not a click on each of them.
  void draggingAcrossTheFileListSelectsNothing() {
    Rename& window = ReopenOnFolderWith({"a", "b", "c", "d"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<QListView>(window, "filList");
    const QPoint from = list->visualRect(list->model()->index(0, 0)).center();
    const QPoint to = list->visualRect(list->model()->index(3, 0)).center();

    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    for (int row = 1; row <= 3; ++row) {
      QMouseEvent move(QEvent::MouseMove, list->visualRect(list->model()->index(row, 0)).center(),
                       list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).center()),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(SelectedRows(list), QStringList{"a"});
  }

  // The list paints a row as selected exactly while it is selected, in the window's colours,
  // whether the list has the focus or not.
  void fileListPaintsTheSelectedRows() {
    Rename& window = ReopenOnFolderWith({"a", "b"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<QListView>(window, "filList");
    QWidget* elsewhere = Find(window, "chrA");
    // A point of the row's background, clear of its text; the list's current row is tinted while
    // the list has the focus, so the focus is elsewhere unless asked for.
    const auto background = [&](int row, bool focused = false) {
      if (!focused) elsewhere->setFocus();
      const QRect rect = list->visualRect(list->model()->index(row, 0));
      return list->viewport()->grab().toImage().pixelColor(rect.right() - 2, rect.center().y());
    };
    const QColor unselected = background(0);
    QCOMPARE(background(1), unselected);

    ClickRow(list, "a");
    QVERIFY(background(0, true) != unselected);
    QVERIFY(background(0) != unselected);
    QCOMPARE(background(1), unselected);
    ClickRow(list, "a");
    QCOMPARE(background(0), unselected);
  }

  // A screen reader learns from Qt's selection model which entries are selected; the list keeps
  // it in step while one listens. Runs only where an assistive technology bus is up (a test of its
  // own starts one); elsewhere Qt reports no listener and the list has nothing to tell.
  void fileListTellsAScreenReaderWhatIsSelected() {
    Rename& window = ReopenOnFolderWith({"a", "b", "c"});
    QVERIFY(quillmark::testing::ShowActive(window));
    // The bus answers Qt's first call a moment after the window shows.
    if (qEnvironmentVariableIsSet("QUILLMARK_SCREEN_READER")) QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    if (!QAccessible::isActive()) QSKIP("no assistive technology listens");
    auto* list = Find<QListView>(window, "filList");
    QAccessibleInterface* files = QAccessible::queryAccessibleInterface(list);
    QVERIFY(files != nullptr && files->tableInterface() != nullptr);
    const auto heard = [files] {
      QStringList selected;
      for (QAccessibleInterface* cell : files->tableInterface()->selectedCells())
        selected << cell->text(QAccessible::Name);
      selected.sort();  // Qt tells them in the order they were chosen
      return selected;
    };

    ClickRow(list, "b");
    ClickRow(list, "c");
    QCOMPARE(heard(), QStringList({"b", "c"}));
    QVERIFY(files->tableInterface()->cellAt(1, 0)->state().selected);
    ClickRow(list, "b");
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(heard(), QStringList({"a", "c"}));
    QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton);
    QCOMPARE(heard(), QStringList());
  }

  // A list far longer than the view: each row lies one row height below the one before, the scroll
  // bar reaches the last, the keys and a click after scrolling find the row they should, and the
  // rows in sight are painted from where the list is scrolled to.
  void longFileListScrollsToEveryRow() {
    Rename& window = ReopenOnNumberedFiles(2000);
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<quillmark::FileListView>(window, "filList");
    QCOMPARE(list->model()->rowCount(), 2000);
    const auto row = [list](int r) { return list->model()->index(r, 0); };
    const int height = list->visualRect(row(0)).height();
    QVERIFY(height > 0);
    QCOMPARE(list->visualRect(row(1)).top(), list->visualRect(row(0)).top() + height);
    QCOMPARE(list->visualRect(row(0)).width(), list->viewport()->width());
    QCOMPARE(list->indexAt(list->visualRect(row(3)).center()), row(3));
    QVERIFY(!list->indexAt(QPoint(list->viewport()->width() + 1, 0)).isValid());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("file 2000.txt"));
    QVERIFY(list->viewport()->rect().contains(list->visualRect(row(1999))));
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    QCOMPARE(list->indexAt(QPoint(1, list->viewport()->height() - 1)), row(1999));
    QTest::keyClick(list, Qt::Key_PageUp);
    const int pageUp = list->currentIndex().row();
    QVERIFY2(pageUp < 1999 && pageUp >= 1999 - list->viewport()->height() / height,
             qPrintable(QString::number(pageUp)));
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex(), row(0));
    QCOMPARE(list->verticalScrollBar()->value(), 0);

    // Scrolled to the middle: a click toggles the row under the pointer, and only it.
    list->scrollTo(row(1000), QAbstractItemView::PositionAtTop);
    QCOMPARE(list->indexAt(QPoint(1, 0)), row(1000));
    ClickRow(list, "file 1001.txt");
    QCOMPARE(SelectedRows(list), QStringList{"file 1001.txt"});
    const QRect selected = list->visualRect(row(1000));
    const QImage shown = list->viewport()->grab().toImage();
    QVERIFY(shown.pixelColor(selected.right() - 2, selected.center().y()) !=
            shown.pixelColor(selected.right() - 2, list->visualRect(row(1002)).center().y()));
  }

  // A list read again shows its first row at the top, whole, wherever the last reading was
  // scrolled to.
  void rereadListStartsAtItsFirstRow() {
    Rename& window = ReopenOnNumberedFiles(300);
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<quillmark::FileListView>(window, "filList");
    const int height = list->visualRect(list->model()->index(0, 0)).height();
    list->verticalScrollBar()->setValue(100 * height + height / 2);
    QVERIFY(list->indexAt(QPoint(1, 0)).row() == 100);

    QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton);

    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).top(), 0);
  }

  // A name too long for the list is cut short on screen; its tooltip shows it whole, so that two
  // names that differ only at the end can be told apart.
  void fileListTooltipShowsTheWholeName() {
    const QString stem = QStringLiteral("holiday pictures from the summer at the seaside, the second week, ");
    Rename& window = ReopenOnFolderWith({stem + "morning.jpg", stem + "evening.jpg"});
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* list = Find<QListView>(window, "filList");
    for (int row = 0; row < 2; ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const QString name = index.data().toString();
      QVERIFY(list->fontMetrics().horizontalAdvance(name) > list->viewport()->width());
      const QPoint at = list->visualRect(index).center();
      QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
      QApplication::sendEvent(list->viewport(), &help);
      QTRY_COMPARE(QToolTip::text(), name);
    }
    QToolTip::hideText();
  }

  // A folder that another program deleted cannot be opened: both lists stay on the folder they
  // show, the highlight goes back to it, its row stays as a locked folder's does, the file list
  // says why, and the folders that are still there still open.
  void openingADeletedFolderStaysWhereItWas() {
    QVERIFY(QDir(PathIn("c")).mkdir("Gone"));
    Rename& window = Reopen(PathIn("c"));
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* dirList = Find<DirList>(window, "dirList");
    auto* filList = Find<QListView>(window, "filList");
    QSignalSpy moves(dirList, &DirList::pathChanged);
    const QString shown = dirList->path();
    const QStringList rowsBefore = Rows(dirList);
    const QModelIndex gone = dirList->model()->match(dirList->model()->index(0, 0), Qt::DisplayRole, "Gone").value(0);
    QVERIFY(gone.isValid());

    QVERIFY(QDir(PathIn("c/Gone")).removeRecursively());
    const QPoint at = dirList->visualRect(gone).center();
    QTest::mouseClick(dirList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirList->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(dirList->path(), shown);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(Rows(filList), QStringList{});
    QCOMPARE(filList->accessibleDescription(), QStringLiteral("This folder cannot be read."));
    QCOMPARE(dirList->currentIndex().data(DirListModel::kPathRole).toString(), shown);
    QCOMPARE(dirList->selectionModel()->selectedIndexes(), QModelIndexList{dirList->currentIndex()});
    QCOMPARE(Rows(dirList), rowsBefore);
    // The folders that are still there still open.
    const QModelIndex tools = dirList->model()->match(dirList->model()->index(0, 0), Qt::DisplayRole, "Tools").value(0);
    QVERIFY(tools.isValid());
    QTest::mouseClick(dirList->viewport(), Qt::LeftButton, {}, dirList->visualRect(tools).center());
    QTest::mouseDClick(dirList->viewport(), Qt::LeftButton, {}, dirList->visualRect(tools).center());
    QCOMPARE(dirList->path(), Native(PathIn("c/Tools")));
  }

  // Both lists keep to the rules of Qt's item models through every change browsing makes.
  void bothListModelsKeepTheItemModelRules() {
    MakeFiles(PathIn("c"), {"b.txt", "a.txt"});
    Rename& window = Reopen(PathIn("c"));
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* dirList = Find<DirList>(window, "dirList");
    auto* filList = Find<QListView>(window, "filList");
    QAbstractItemModelTester dirRules(dirList->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester fileRules(filList->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    ClickRow(filList, "a.txt");
    QVERIFY(window.controller().OpenFolder(quillmark::FolderToOpen(PathIn("c/Tools"))));
    QCOMPARE(Rows(filList), QStringList{"tool.exe"});
    MakeFiles(PathIn("c/Tools"), {"new.txt"});
    QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton);
    QCOMPARE(Rows(filList), QStringList({"new.txt", "tool.exe"}));
    QVERIFY(window.controller().OpenFolder(quillmark::FolderToOpen(PathIn("d"))));
    QVERIFY(!window.controller().OpenFolder(quillmark::FolderToOpen(PathIn("e-without-medium"))));
    QCOMPARE(Rows(filList), QStringList{});
    QTest::mouseClick(Find(window, "refrsh"), Qt::LeftButton);
    QCOMPARE(Rows(filList), QStringList{"on-d.txt"});
  }

  void emptyDirectoryGivesAnEmptyList() {
    Rename& window = ReopenOnFolderWith({});
    QCOMPARE(Find<QListView>(window, "filList")->model()->rowCount(), 0);
  }
};

QTEST_MAIN(RenameListsTest)
#include "rename_lists_test.moc"
