#pragma once

// What the two command harnesses share: a file list made from the input, and the checks on what
// a command asked of the platform, with every expected message spelled out here, not taken from
// the program.

#include <algorithm>
#include <vector>

#include "engine/rename_table.h"
#include "platform/file_ops.h"
#include "tests/fake/fake_platform.h"
#include "tests/fuzz/fuzz_input.h"

namespace quillmark::fuzzing {

using testing::FakePlatform;
using testing::FileOperation;
using testing::ShownMessage;

// A list from the remaining fields, repeated so that a short input can select more files than a
// table holds (and more than a 16-bit count reaches). `choices` holds the repeat count and then
// the selection bits, which cycle over the list; without them every entry is selected. The
// repeated entries are not stored: a list of 33000 costs no more than one of 3.
class RepeatedList final : public FileList {
 public:
  RepeatedList(std::vector<std::u16string> texts, std::size_t total, std::vector<std::uint8_t> selectionBits)
      : texts_(std::move(texts)), total_(total), bits_(std::move(selectionBits)) {}
  int count() const override { return static_cast<int>(total_); }
  bool isSelected(int index) const override {
    if (bits_.empty()) return true;
    const std::size_t bit = static_cast<std::size_t>(index) % (8 * bits_.size());
    return (bits_[bit / 8] >> (bit % 8)) & 1;
  }
  std::u16string text(int index) const override { return texts_[static_cast<std::size_t>(index) % texts_.size()]; }

 private:
  std::vector<std::u16string> texts_;
  std::size_t total_;
  std::vector<std::uint8_t> bits_;
};

struct FuzzList {
  RepeatedList list;
  std::vector<std::u16string> selected;  // the first 999 selected texts, in list order
  int selectedCount = 0;                 // all of them
};

inline FuzzList MakeList(FuzzInput& input, const std::vector<std::uint8_t>& choices, std::size_t firstChoice) {
  std::vector<std::u16string> texts;
  while (!input.done()) texts.push_back(ListedName(input.Text()));
  // Mostly a few times, so that most runs are quick; two values go past the table's 999 entries
  // and past what a 16-bit number holds.
  const std::uint8_t repeatChoice = ByteAt(choices, firstChoice);
  const std::size_t repeats = repeatChoice == 0xFF ? 33000 : repeatChoice == 0xFE ? 1000 : 1 + repeatChoice % 4;
  const std::size_t total = texts.size() * repeats;
  std::vector<std::uint8_t> bits;
  if (choices.size() > firstChoice + 1)
    bits.assign(choices.begin() + static_cast<long>(firstChoice) + 1, choices.end());
  FuzzList result{RepeatedList(texts, total, bits), {}, 0};
  for (std::size_t i = 0; i < total; ++i) {
    if (!result.list.isSelected(static_cast<int>(i))) continue;
    ++result.selectedCount;
    if (result.selected.size() < 999) result.selected.push_back(texts[i % texts.size()]);
  }
  return result;
}

inline ShownMessage Notice(const std::u16string& text) { return {text, MessageButtons::Ok, std::nullopt}; }

// The confirmation with the count of every selected file, and the notice that follows any answer
// but OK.
inline void ExpectConfirmation(std::vector<ShownMessage>& expected, bool copy, int selectedCount, bool ok) {
  const std::u16string question =
      Ascii(copy ? "You are about to copy " : "You are about to rename ") + Decimal(selectedCount) + Ascii(" file(s).");
  expected.push_back({question, MessageButtons::OkCancel, Ascii("Confirm Copy files")});
  if (!ok) expected.push_back(Notice(Ascii("No files were copied")));
}

// Whatever the input, a command asks for at most 999 operations, each on the folder's prefix, and
// a new name that would leave the folder is one the path rule of the file operations refuses, so
// it never reaches the disk. With `newNames` set, the calls are exactly those, in table order.
inline void CheckFileCalls(const FakePlatform& platform, const std::u16string& dirPath, bool copy, const FuzzList& list,
                           const std::vector<std::u16string>* newNames) {
  QUILLMARK_FUZZ_CHECK(platform.fileCalls.size() <= 999);
  const std::u16string prefix = ExpectedPrefix(dirPath);
  for (const auto& call : platform.fileCalls) {
    QUILLMARK_FUZZ_CHECK(call.operation == (copy ? FileOperation::Copy : FileOperation::Rename));
    QUILLMARK_FUZZ_CHECK(call.from.starts_with(prefix) && call.to.starts_with(prefix));
    const std::u16string oldName = call.from.substr(prefix.size());
    const std::u16string newName = call.to.substr(prefix.size());
    // The old name is whatever the listing showed (never a separator); only the new one is typed.
    QUILLMARK_FUZZ_CHECK(IsPlainNameInSameFolder(call.from, call.to) == (!oldName.empty() && StaysInFolder(newName)));
  }
  if (newNames == nullptr) return;
  QUILLMARK_FUZZ_CHECK(platform.fileCalls.size() == list.selected.size());
  for (std::size_t k = 0; k < list.selected.size(); ++k) {
    QUILLMARK_FUZZ_CHECK(platform.fileCalls[k].from == prefix + list.selected[k]);
    QUILLMARK_FUZZ_CHECK(platform.fileCalls[k].to == prefix + (*newNames)[k]);
  }
}

// Everything a command run must show: the outcome, exactly the expected messages in order, and
// file operations only after an OK (then exactly `newNames`).
inline void CheckCommandRun(CommandOutcome outcome, CommandOutcome expectedOutcome, const FakePlatform& platform,
                            const std::vector<ShownMessage>& expected, bool applied, const std::u16string& dirPath,
                            bool copy, const FuzzList& list, const std::vector<std::u16string>& newNames) {
  QUILLMARK_FUZZ_CHECK(outcome == expectedOutcome);
  QUILLMARK_FUZZ_CHECK(platform.messages == expected);
  QUILLMARK_FUZZ_CHECK(platform.unexpectedMessages == 0);
  if (!applied) QUILLMARK_FUZZ_CHECK(platform.fileCalls.empty());
  CheckFileCalls(platform, dirPath, copy, list, applied ? &newNames : nullptr);
}

}  // namespace quillmark::fuzzing
