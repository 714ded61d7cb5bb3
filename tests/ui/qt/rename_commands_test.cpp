// Both commands run from the window against real files in a fresh folder: what the controls hold
// reaches the engine, the files change on disk, and the window carries out what comes back (the
// list re-read, the filter boxes emptied, the focus on the common name).

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/qt/qt_platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/ui/qt/window_test_support.h"
#include "ui/qt/rename.h"

using quillmark::MessageButtons;
using quillmark::MessageResult;
using quillmark::Rename;
using quillmark::testing::ClickRow;
using quillmark::testing::FakePlatform;
using quillmark::testing::FilesOnDisk;
using quillmark::testing::Find;
using quillmark::testing::MakeFiles;
using quillmark::testing::Rows;
using quillmark::testing::ToQString;

namespace {

QStringList MessageTexts(const FakePlatform& platform) {
  QStringList texts;
  for (const auto& message : platform.messages) texts << ToQString(message.text);
  return texts;
}

QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

// A window on a fresh folder of files, with the scripted platform doing real file operations.
struct Desk {
  explicit Desk(const QStringList& files) {
    if (!folder.isValid()) qFatal("no temporary folder");
    MakeFiles(folder.path(), files);
    platform.useRealFiles = true;
    window = std::make_unique<Rename>(platform, folder.path(), platform);
    if (!quillmark::testing::ShowActive(*window)) qFatal("the window did not become active");
  }

  QListView* list() { return Find<QListView>(*window, "filList"); }
  QLineEdit* box(const char* name) { return Find<QLineEdit>(*window, name); }
  void Select(const QStringList& names) {
    for (const QString& name : names) ClickRow(list(), name);
  }
  void Click(const char* name) { QTest::mouseClick(Find(*window, name), Qt::LeftButton); }
  void Type(const char* name, const QString& text) {
    if (text.isEmpty()) return;
    QLineEdit* edit = box(name);
    QTest::mouseClick(edit, Qt::LeftButton);  // a click into batxt empties it first, as for a user
    QTest::keyClicks(edit, text);
  }
  // A file that appears behind the window's back shows only once the list is re-read.
  void AddFileBehindTheListsBack() { MakeFiles(folder.path(), {"zz late arrival.txt"}); }
  bool ListWasReread() { return Rows(list()).contains("zz late arrival.txt"); }

  QTemporaryDir folder;
  FakePlatform platform;
  std::unique_ptr<Rename> window;
};

// Answers each real message box as it opens, from a timer, as a user would.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box == answered_) return;
      answered_ = box;
      answer_(box);
    });
    timer_.start(10);
  }

 private:
  std::function<void(QMessageBox*)> answer_;
  QTimer timer_;
  QPointer<QMessageBox> answered_;
};

}  // namespace

class RenameCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void filterRenamesOrCopiesTheSelection_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("chrA");
    QTest::addColumn<QString>("chrB");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("messages");

    const QStringList three{"my old file.txt", "read me", "keep me.txt"};
    QTest::newRow("blanks to hyphens, renamed")
        << three << QStringList{"my old file.txt", "read me"} << "spc"
        << "-"
        << "convopt" << false << QStringList{"keep me.txt", "my-old-file.txt", "read-me"}
        << QStringList{"You are about to rename 2 file(s)."};
    QTest::newRow("typed blank deleted, copied")
        << three << QStringList{"my old file.txt"} << " "
        << ""
        << "delopt" << true << QStringList{"keep me.txt", "my old file.txt", "myoldfile.txt", "read me"}
        << QStringList{"You are about to copy 1 file(s)."};
    QTest::newRow("a taken name is skipped without a word")
        << QStringList{"a b.txt", "a-b.txt", "c d.txt"} << QStringList{"a b.txt", "c d.txt"} << "spc"
        << "-"
        << "convopt" << false << QStringList{"a b.txt", "a-b.txt", "c-d.txt"}
        << QStringList{"You are about to rename 2 file(s)."};
    QTest::newRow("A and B the same: a warning, then the count")
        << three << QStringList{"read me"} << "e"
        << "e"
        << "convopt" << false << Sorted(three)
        << QStringList{"Warning: A and B are the same!", "You are about to rename 1 file(s)."};
    QTest::newRow("no option chosen: nothing happens after the capture")
        << three << QStringList{"read me"} << "spc"
        << "-"
        << "" << false << Sorted(three) << QStringList{"Please check a filter option"};
  }

  void filterRenamesOrCopiesTheSelection() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(QString, chrA);
    QFETCH(QString, chrB);
    QFETCH(QString, option);
    QFETCH(bool, copy);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, messages);

    Desk desk(files);
    desk.Select(selected);
    desk.Type("chrA", chrA);
    desk.Type("chrB", chrB);
    if (!option.isEmpty()) desk.Click(option.toLatin1());
    if (copy) desk.Click("chkCopy");
    const bool confirmed = messages.last().startsWith("You are about");
    if (confirmed) desk.platform.answers = {MessageResult::Ok};
    desk.AddFileBehindTheListsBack();
    onDisk << "zz late arrival.txt";

    desk.Click("cmdFilter");

    QCOMPARE(MessageTexts(desk.platform), messages);
    QCOMPARE(FilesOnDisk(desk.folder.path()), Sorted(onDisk));
    QCOMPARE(desk.ListWasReread(), confirmed);
    if (confirmed) {
      QCOMPARE(desk.platform.messages.back().buttons, MessageButtons::OkCancel);
      QCOMPARE(desk.platform.messages.back().title, std::u16string(u"Confirm Copy files"));
      QCOMPARE(Sorted(Rows(desk.list())), Sorted(onDisk));
    }
  }

  void batchGivesNumberedNamesInListOrder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("numbers follow the list, not the disk")
        << QStringList{"file10.txt", "file2.txt", "b.JPG", "Makefile"}
        << QStringList{"file10.txt", "Makefile", "b.JPG", "file2.txt"} << "Trip" << false
        << QStringList{"Trip1.JPG", "Trip2.txt", "Trip3.txt", "Trip4.unk"}
        << QStringList{"Makefile unknown file extension ", "You are about to rename 4 file(s)."};
    QTest::newRow("copies leave the sources")
        << QStringList{"x.jpeg", "y.gz"} << QStringList{"y.gz"} << "Holiday" << true
        << QStringList{"Holiday1.gz", "x.jpeg", "y.gz"} << QStringList{"You are about to copy 1 file(s)."};
    QTest::newRow("nothing selected still asks")
        << QStringList{"a.txt"} << QStringList{} << "Name" << false << QStringList{"a.txt"}
        << QStringList{"You are about to rename 0 file(s)."};
  }

  void batchGivesNumberedNamesInListOrder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(QString, commonName);
    QFETCH(bool, copy);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, messages);

    Desk desk(files);
    desk.Select(selected);
    desk.Type("batxt", commonName);
    if (copy) desk.Click("chkCopy");
    desk.platform.answers = {MessageResult::Ok};
    desk.AddFileBehindTheListsBack();
    onDisk << "zz late arrival.txt";

    desk.Click("cmdBatchRename");

    QCOMPARE(MessageTexts(desk.platform), messages);
    QCOMPARE(FilesOnDisk(desk.folder.path()), Sorted(onDisk));
    QVERIFY(desk.ListWasReread());
    QCOMPARE(Sorted(Rows(desk.list())), Sorted(onDisk));
    if (copy) QCOMPARE(quillmark::testing::ContentOf(desk.folder.filePath("Holiday1.gz")), QStringLiteral("y.gz"));
  }

  // Cancel touches no file, says so, and the list is re-read all the same.
  void cancelTouchesNothingAndRereadsTheList_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("filter") << "cmdFilter";
    QTest::newRow("batch") << "cmdBatchRename";
  }

  void cancelTouchesNothingAndRereadsTheList() {
    QFETCH(QString, command);
    const QStringList files{"a b.txt", "c d.txt"};
    Desk desk(files);
    desk.Select(files);
    desk.Type("chrA", "spc");
    desk.Click("delopt");
    desk.Type("batxt", "New");
    desk.platform.answers = {MessageResult::Cancel};
    desk.AddFileBehindTheListsBack();

    desk.Click(command.toLatin1());

    QCOMPARE(MessageTexts(desk.platform).last(), QStringLiteral("No files were copied"));
    QVERIFY(desk.platform.fileCalls.empty());
    QCOMPARE(FilesOnDisk(desk.folder.path()), QStringList({"a b.txt", "c d.txt", "zz late arrival.txt"}));
    QVERIFY(desk.ListWasReread());
  }

  // The dot check empties both boxes, whichever held the dot, even a disabled chrB.
  void dotInAFilterBoxEmptiesBothAndStops_data() {
    QTest::addColumn<QString>("chrA");
    QTest::addColumn<QString>("chrB");
    QTest::addColumn<QString>("option");
    QTest::newRow("dot in chrA") << "."
                                 << "x"
                                 << "convopt";
    QTest::newRow("dot left in a disabled chrB") << "a"
                                                 << "."
                                                 << "delopt";
  }

  void dotInAFilterBoxEmptiesBothAndStops() {
    QFETCH(QString, chrA);
    QFETCH(QString, chrB);
    QFETCH(QString, option);
    Desk desk({"a.b.txt"});
    desk.Select({"a.b.txt"});
    desk.Type("chrA", chrA);
    desk.Type("chrB", chrB);
    desk.Click(option.toLatin1());
    desk.AddFileBehindTheListsBack();

    desk.Click("cmdFilter");

    QCOMPARE(MessageTexts(desk.platform), QStringList{"Invalid character. No dots allowed. Type spc for 'blankspace'"});
    QCOMPARE(desk.box("chrA")->text(), QString());
    QCOMPARE(desk.box("chrB")->text(), QString());
    QVERIFY(desk.platform.fileCalls.empty());
    QVERIFY(!desk.ListWasReread());
  }

  // A missing common name: the message, then batxt empty and focused; nothing captured.
  void missingCommonNameFocusesAnEmptyBox_data() {
    QTest::addColumn<bool>("focusedBefore");
    QTest::newRow("the placeholder") << false;
    QTest::newRow("an empty box that already has the focus") << true;
  }

  void missingCommonNameFocusesAnEmptyBox() {
    QFETCH(bool, focusedBefore);
    Desk desk({"a.txt"});
    desk.Select({"a.txt"});
    auto* batxt = desk.box("batxt");
    if (focusedBefore) desk.Click("batxt");
    desk.AddFileBehindTheListsBack();

    if (focusedBefore) {
      // The command's own focus move after its check comes while batxt already has the focus;
      // text typed meanwhile (here by the program) must still be gone afterwards.
      desk.platform.onMessage = [&](const auto&) { batxt->setText(QStringLiteral("typed meanwhile")); };
      QMetaObject::invokeMethod(Find<QPushButton>(*desk.window, "cmdBatchRename"), "click");
    } else {
      desk.Click("cmdBatchRename");
    }

    QCOMPARE(MessageTexts(desk.platform), QStringList{"Please enter a name for batch rename! "});
    QCOMPARE(QApplication::focusWidget(), batxt);
    QCOMPARE(batxt->text(), QString());
    QVERIFY(!desk.ListWasReread());
  }

  // Through the real message box: a refused filter box text, answered by a user who reads the box.
  void realMessageBoxShowsWhileTheTextStandsInTheBox() {
    QTemporaryDir folder;
    quillmark::QtPlatform platform(u"Quillmark 2000");
    Rename window(platform, folder.path());
    platform.setWindow(&window);
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* chrA = Find<QLineEdit>(window, "chrA");

    QStringList seen;
    BoxAnswerer answerer([&](QMessageBox* box) {
      seen << box->windowTitle() + ": " + box->text() + " [box holds " + chrA->text() + "]";
      box->button(QMessageBox::Ok)->click();
    });
    chrA->setFocus();
    QTest::keyClicks(chrA, "ab");

    QCOMPARE(seen, QStringList{"Quillmark 2000: You can only filter one character at a time, for blank spaces type spc"
                               " [box holds ab]"});
    QCOMPARE(chrA->text(), QString());
  }

  // Cancel through the real confirmation box leaves the files alone.
  void realConfirmationCancelled() {
    QTemporaryDir folder;
    MakeFiles(folder.path(), {"beach.jpg"});
    quillmark::QtPlatform platform(u"Quillmark 2000");
    Rename window(platform, folder.path());
    platform.setWindow(&window);
    QVERIFY(quillmark::testing::ShowActive(window));
    ClickRow(Find<QListView>(window, "filList"), "beach.jpg");
    QTest::mouseClick(Find(window, "batxt"), Qt::LeftButton);
    QTest::keyClicks(Find(window, "batxt"), "Holiday");

    QStringList seen;
    BoxAnswerer answerer([&](QMessageBox* box) {
      seen << box->windowTitle() + ": " + box->text();
      QAbstractButton* cancel = box->button(QMessageBox::Cancel);
      (cancel != nullptr ? cancel : box->button(QMessageBox::Ok))->click();
    });
    QTest::mouseClick(Find(window, "cmdBatchRename"), Qt::LeftButton);

    QCOMPARE(seen, QStringList({"Confirm Copy files: You are about to rename 1 file(s).",
                                "Quillmark 2000: No files were copied"}));
    QCOMPARE(FilesOnDisk(folder.path()), QStringList{"beach.jpg"});
  }
};

QTEST_MAIN(RenameCommandsTest)
#include "rename_commands_test.moc"
