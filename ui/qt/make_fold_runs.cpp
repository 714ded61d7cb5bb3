// Writes ui/model/fold_runs.inc: how the natural order folds each 16-bit unit above ASCII (letter
// case ignored, accents dropped), taken from Qt's Unicode tables, so that the window model, which
// has no toolkit, orders names exactly as Qt would. The build uses the committed file; remake it
// after a Qt upgrade brings a newer Unicode version:
//   cmake --build <build dir> --target make_fold_runs
//   <build dir>/ui/qt/make_fold_runs > ui/model/fold_runs.inc
// fold_table_test (tests/ui/qt) fails when the committed file and Qt disagree.

#include <QChar>
#include <QString>
#include <cstdio>

namespace {

char16_t Folded(char16_t unit) {
  QChar character(unit);
  if (character.decompositionTag() == QChar::Canonical) character = character.decomposition().at(0);
  return character.toCaseFolded().unicode();
}

int FoldedAt(int unit) { return unit < 0x10000 ? Folded(static_cast<char16_t>(unit)) : -1; }

}  // namespace

int main() {
  std::printf("// Made by ui/qt/make_fold_runs.cpp; do not edit.\n");
  std::printf("// first, last, step, kind, target of first\n");
  for (int unit = 0x80; unit < 0x10000;) {
    const int target = FoldedAt(unit);
    if (target == unit) {
      ++unit;
      continue;
    }
    // The longest of three shapes: one target for the whole run, the same shift for each unit,
    // or the same shift for every other unit (upper and lower case alternating).
    int same = unit + 1;
    while (FoldedAt(same) == target) ++same;
    int shift = unit + 1;
    while (FoldedAt(shift) - shift == target - unit) ++shift;
    int everyOther = unit + 2;
    while (FoldedAt(everyOther) - everyOther == target - unit && FoldedAt(everyOther - 1) == everyOther - 1) {
      everyOther += 2;
    }
    const int sameLength = same - unit;
    const int shiftLength = shift - unit;
    const int everyOtherLength = (everyOther - unit) / 2;
    if (sameLength >= shiftLength && sameLength >= everyOtherLength) {
      std::printf("{0x%04X, 0x%04X, 1, FoldRun::Kind::Same, 0x%04X},\n", unit, same - 1, target);
      unit = same;
    } else if (shiftLength >= everyOtherLength) {
      std::printf("{0x%04X, 0x%04X, 1, FoldRun::Kind::Shift, 0x%04X},\n", unit, shift - 1, target);
      unit = shift;
    } else {
      std::printf("{0x%04X, 0x%04X, 2, FoldRun::Kind::Shift, 0x%04X},\n", unit, everyOther - 2, target);
      unit = everyOther - 1;
    }
  }
  return 0;
}
