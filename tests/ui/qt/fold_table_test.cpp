// The window model folds characters for the natural order without a toolkit, from a table made
// with Qt's Unicode data: for every 16-bit unit it must agree with Qt, letter case and accents.

#include <QChar>
#include <QString>
#include <QTest>

#include "ui/model/natural_order.h"

class FoldTableTest : public QObject {
  Q_OBJECT

 private slots:
  void everyUnitFoldsAsQtFoldsIt() {
    int differing = 0;
    for (int code = 0; code < 0x10000; ++code) {
      QChar character(static_cast<char16_t>(code));
      if (character.decompositionTag() == QChar::Canonical) character = character.decomposition().at(0);
      const char16_t expected = character.toCaseFolded().unicode();
      if (quillmark::FoldForOrder(static_cast<char16_t>(code)) != expected) {
        if (++differing <= 5) qWarning("U+%04X folds differently", code);
      }
    }
    QCOMPARE(differing, 0);
  }
};

QTEST_GUILESS_MAIN(FoldTableTest)
#include "fold_table_test.moc"
