// The filter command over the fake platform, from any boxes, options, folder and selection.
// Input fields: chrA, chrB, choices (mode, copy, answer, repeat, selection bits), the folder path,
// then the texts of the file list.
#include "engine/filter_rename.h"
#include "tests/fuzz/command_check.h"

using namespace quillmark;
using namespace quillmark::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::u16string chrA = input.Text();
  const std::u16string chrB = input.Text();
  const std::vector<std::uint8_t> choices = input.Bytes();
  const std::u16string dirPath = input.Text();
  const FuzzList list = MakeList(input, choices, 3);
  const int modeChoice = ByteAt(choices, 0) % 3;  // none, Convert, Delete
  const bool copy = ByteAt(choices, 1) & 1;
  const bool ok = (ByteAt(choices, 2) & 1) == 0;

  std::optional<FilterMode> mode;
  if (modeChoice == 1) mode = FilterMode::Convert;
  if (modeChoice == 2) mode = FilterMode::Delete;
  std::vector<ShownMessage> expected;
  CommandOutcome expectedOutcome = CommandOutcome::RereadFileList;
  std::vector<std::u16string> newNames;
  bool applied = false;
  if (chrA == u"." || chrB == u".") {
    expected.push_back(Notice(Ascii("Invalid character. No dots allowed. Type spc for 'blankspace'")));
    expectedOutcome = CommandOutcome::EmptyFilterBoxes;
  } else {
    const std::u16string a = chrA == u"spc" ? u" " : chrA;
    std::optional<std::u16string> b;
    if (modeChoice == 1) b = chrB == u"spc" ? u" " : chrB;
    if (modeChoice == 2) b = u"";
    if (b ? a == *b : a.empty()) expected.push_back(Notice(Ascii("Warning: A and B are the same!")));
    if (!b) {
      expected.push_back(Notice(Ascii("Please check a filter option")));
      expectedOutcome = CommandOutcome::Nothing;
    } else {
      ExpectConfirmation(expected, copy, list.selectedCount, ok);
      applied = ok;
      for (const std::u16string& oldName : list.selected) {
        newNames.push_back(ExpectedFilterName(oldName, a, *b, modeChoice == 1));
      }
    }
  }

  // The answer is scripted only where a confirmation is due; the fake refuses one left over.
  FakePlatform platform;
  if (expectedOutcome == CommandOutcome::RereadFileList) {
    platform.answers = {ok ? MessageResult::Ok : MessageResult::Cancel};
  }
  const CommandOutcome outcome =
      RunFilterCommand(FilterRequest{chrA, chrB, mode, copy ? ApplyMode::Copy : ApplyMode::Rename, list.list, dirPath},
                       platform, platform);

  CheckCommandRun(outcome, expectedOutcome, platform, expected, applied, dirPath, copy, list, newNames);
  return 0;
}
