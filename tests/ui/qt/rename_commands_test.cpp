// Both commands run from the window against real files in a fresh folder: what the controls hold
// reaches the engine, the files change on disk and the list is read again; and through the real
// message box. The rules of the commands, their input checks and what the window does after each
// are the engine's and the window model's, tested below the front end.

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

#include "ui/qt/qt_platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/ui/qt/qt_window_test.h"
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

// The texts the scripted platform was asked to show, in the order it was asked.
QStringList MessageTexts(const FakePlatform& platform) {
  QStringList texts;
  for (const auto& message : platform.messages) texts << ToQString(message.text);
  return texts;
}

// Both sides of a comparison are sorted, so neither the list's order nor the disk's order matters.
QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

// Answers each real message box as it opens, from a timer, as a user would.
class BoxAnswerer : public QObject {
 public:
  // Polls every 10 ms, so it runs inside any modal box's event loop. answered_ keeps a box from
  // being answered twice while it is still closing. Because a QPointer clears itself when its box
  // is deleted, a new box at the same address is still answered.
  explicit BoxAnswerer(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box == answered_) return;
      answered_ = box;
      answer_(box);
    });
    // Starts at construction, so the answerer must exist before the action that opens a box; it
    // stops when the answerer is destroyed.
    timer_.start(10);
  }

 private:
  std::function<void(QMessageBox*)> answer_;
  QTimer timer_;
  QPointer<QMessageBox> answered_;
};

}  // namespace

class RenameCommandsTest : public quillmark::testing::QtWindowTest {
  Q_OBJECT

 private:
  // A window on the test's folder holding `files`, with the scripted platform doing real file
  // operations; shown and active.
  Rename& Desk(const QStringList& files) {
    // Files are made before the window opens, so its first reading of the folder already lists
    // them.
    MakeFiles(folder(), files);
    platform().useRealFiles = true;
    OpenWindow({.files = &platform()});
    return ShownWindow();
  }
  void Select(const QStringList& names) {
    // Clicks each named row in turn, in the order given, with no modifier keys.
    for (const QString& name : names) ClickRow("filList", name);
  }
  void TypeIfAny(const char* box, const QString& text) {
    // An empty cell leaves the box untouched rather than clicking into it.
    if (!text.isEmpty()) Type(box, text);
  }
  // A file that appears behind the window's back shows only once the list is re-read.
  void AddFileBehindTheListsBack() { MakeFiles(folder(), {"zz late arrival.txt"}); }
  // The late file exists only on disk, so seeing it in the list shows the command read the folder
  // again.
  bool ListWasReread() { return Rows("filList").contains("zz late arrival.txt"); }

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
    // "spc" in chrA with "-" in chrB under convopt turns blanks into hyphens: "my old file.txt"
    // becomes "my-old-file.txt". The unselected "keep me.txt" stays as it is.
    QTest::newRow("blanks to hyphens, renamed")
        << three << QStringList{"my old file.txt", "read me"} << "spc"
        << "-"
        << "convopt" << false << QStringList{"keep me.txt", "my-old-file.txt", "read-me"}
        << QStringList{"You are about to rename 2 file(s)."};
    // A typed blank under delopt with copying on: "myoldfile.txt" is added beside "my old
    // file.txt", which stays.
    QTest::newRow("typed blank deleted, copied")
        << three << QStringList{"my old file.txt"} << " "
        << ""
        << "delopt" << true << QStringList{"keep me.txt", "my old file.txt", "myoldfile.txt", "read me"}
        << QStringList{"You are about to copy 1 file(s)."};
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

    Desk(files);
    Select(selected);
    TypeIfAny("chrA", chrA);
    TypeIfAny("chrB", chrB);
    Click(option.toLatin1());
    if (copy) Click("chkCopy");
    // The scripted answer to the confirmation; the scripted platform shows no real box.
    platform().answers = {MessageResult::Ok};
    AddFileBehindTheListsBack();
    // Added to the expected files because the command leaves it on disk untouched.
    onDisk << "zz late arrival.txt";

    Click("cmdFilter");

    QCOMPARE(MessageTexts(platform()), messages);
    QCOMPARE(FilesOnDisk(folder()), Sorted(onDisk));
    QVERIFY(ListWasReread());
    // The last message is the confirmation, and it offers Ok and Cancel.
    QCOMPARE(platform().messages.back().buttons, MessageButtons::OkCancel);
    QCOMPARE(platform().messages.back().title, std::u16string(u"Confirm Copy files"));
    QCOMPARE(Sorted(Rows("filList")), Sorted(onDisk));
  }

  void batchGivesNumberedNamesInListOrder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("messages");

    // The rows are selected in an order different from the list's, yet the numbers follow the
    // list: b.JPG becomes Trip1.JPG and Makefile becomes Trip4.unk. Makefile's missing extension
    // is reported before the confirmation.
    QTest::newRow("numbers follow the list, not the disk")
        << QStringList{"file10.txt", "file2.txt", "b.JPG", "Makefile"}
        << QStringList{"file10.txt", "Makefile", "b.JPG", "file2.txt"} << "Trip" << false
        << QStringList{"Trip1.JPG", "Trip2.txt", "Trip3.txt", "Trip4.unk"}
        << QStringList{"Makefile unknown file extension ", "You are about to rename 4 file(s)."};
    // Copying only y.gz gives Holiday1.gz and keeps both sources.
    QTest::newRow("copies leave the sources")
        << QStringList{"x.jpeg", "y.gz"} << QStringList{"y.gz"} << "Holiday" << true
        << QStringList{"Holiday1.gz", "x.jpeg", "y.gz"} << QStringList{"You are about to copy 1 file(s)."};
  }

  void batchGivesNumberedNamesInListOrder() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(QString, commonName);
    QFETCH(bool, copy);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, messages);

    Desk(files);
    Select(selected);
    Type("batxt", commonName);
    if (copy) Click("chkCopy");
    platform().answers = {MessageResult::Ok};
    AddFileBehindTheListsBack();
    onDisk << "zz late arrival.txt";

    Click("cmdBatchRename");

    QCOMPARE(MessageTexts(platform()), messages);
    QCOMPARE(FilesOnDisk(folder()), Sorted(onDisk));
    QVERIFY(ListWasReread());
    QCOMPARE(Sorted(Rows("filList")), Sorted(onDisk));
    // The copy holds "y.gz" because MakeFiles wrote each file's name as its content.
    if (copy) QCOMPARE(quillmark::testing::ContentOf(PathIn("Holiday1.gz")), QStringLiteral("y.gz"));
  }

  // Through the real message box: a refused filter box text, answered by a user who reads the box.
  void realMessageBoxShowsWhileTheTextStandsInTheBox() {
    quillmark::QtPlatform platform(u"Quillmark 2000");
    Rename window(platform, folder());
    // The platform gets the window only after the window exists, since the window is built on the
    // platform.
    platform.setWindow(&window);
    QVERIFY(quillmark::testing::ShowActive(window));
    auto* chrA = Find<QLineEdit>(window, "chrA");

    QStringList seen;
    // Records the box together with what chrA holds at that moment, then clicks Ok.
    BoxAnswerer answerer([&](QMessageBox* box) {
      seen << box->windowTitle() + ": " + box->text() + " [box holds " + chrA->text() + "]";
      box->button(QMessageBox::Ok)->click();
    });
    chrA->setFocus();
    // The second character makes the window refuse the text; keyClicks stays inside the box's
    // modal loop until the answerer clicks Ok.
    QTest::keyClicks(chrA, "ab");

    QCOMPARE(seen, QStringList{"Quillmark 2000: You can only filter one character at a time, for blank spaces type spc"
                               " [box holds ab]"});
    // Once the box is answered, the text box is empty.
    QCOMPARE(chrA->text(), QString());
  }

  // Cancel through the real confirmation box leaves the files alone.
  void realConfirmationCancelled() {
    // A single file, selected and given a common name, so that batch rename asks for confirmation.
    MakeFiles(folder(), {"beach.jpg"});
    quillmark::QtPlatform platform(u"Quillmark 2000");
    Rename window(platform, folder());
    platform.setWindow(&window);
    QVERIFY(quillmark::testing::ShowActive(window));
    ClickRow(Find<QListView>(window, "filList"), "beach.jpg");
    QTest::mouseClick(Find(window, "batxt"), Qt::LeftButton);
    QTest::keyClicks(Find(window, "batxt"), "Holiday");

    QStringList seen;
    BoxAnswerer answerer([&](QMessageBox* box) {
      seen << box->windowTitle() + ": " + box->text();
      // The confirmation offers Cancel; the notice that follows it has only Ok, so Ok is clicked
      // there.
      QAbstractButton* cancel = box->button(QMessageBox::Cancel);
      (cancel != nullptr ? cancel : box->button(QMessageBox::Ok))->click();
    });
    QTest::mouseClick(Find(window, "cmdBatchRename"), Qt::LeftButton);

    // Two boxes in order: the confirmation, then the notice shown after Cancel. The disk still
    // holds only the original file.
    QCOMPARE(seen, QStringList({"Confirm Copy files: You are about to rename 1 file(s).",
                                "Quillmark 2000: No files were copied"}));
    QCOMPARE(FilesOnDisk(folder()), QStringList{"beach.jpg"});
  }
};

// Creates the QApplication and runs the private slots; the .moc include is needed because a
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(RenameCommandsTest)
#include "rename_commands_test.moc"
