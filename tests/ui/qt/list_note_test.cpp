// The file list's note: a line in the list's place while it has no rows, which is no row.

#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/name_list.h"
#include "ui/qt/file_list_model.h"
#include "ui/qt/file_list_view.h"
#include "ui/qt/qt_controls.h"

using quillmark::FileListModel;
using quillmark::FileListView;
using quillmark::NameList;
using quillmark::QtControls;

class ListNoteTest : public QObject {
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
    // Only the top of the list, where a first row would stand, shows it.
    const int rowHeight = list->fontMetrics().height() + 4;
    QCOMPARE(noted.copy(0, rowHeight, noted.width(), noted.height() - rowHeight),
             empty.copy(0, rowHeight, empty.width(), empty.height() - rowHeight));
    controls.SetListNote("filList", u"");
    QCOMPARE(drawn(), empty);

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
};

QTEST_MAIN(ListNoteTest)
#include "list_note_test.moc"
