// The batch command over the fake platform, from any common name, folder and selection.
// Input fields: the common name, choices (copy, answer, repeat, selection bits), the folder path,
// then the texts of the file list.
#include "engine/batch_rename.h"
#include "tests/fuzz/command_check.h"

using namespace quillmark;
using namespace quillmark::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::u16string commonName = input.Text();
  const std::vector<std::uint8_t> choices = input.Bytes();
  const std::u16string dirPath = input.Text();
  const FuzzList list = MakeList(input, choices, 2);
  const bool copy = ByteAt(choices, 0) & 1;
  const bool ok = (ByteAt(choices, 1) & 1) == 0;

  std::vector<ShownMessage> expected;
  CommandOutcome expectedOutcome = CommandOutcome::RereadFileList;
  std::vector<std::u16string> newNames;
  if (commonName.empty() || commonName == u"Type new name here") {
    expected.push_back(Notice(Ascii("Please enter a name for batch rename! ")));
    expectedOutcome = CommandOutcome::FocusCommonName;
  } else {
    int number = 0;
    for (const std::u16string& oldName : list.selected) {
      std::optional<std::u16string> extension = ExpectedExtension(oldName);
      if (!extension) {
        expected.push_back(Notice(oldName + Ascii(" unknown file extension ")));
        extension = u".unk";
      }
      newNames.push_back(commonName + Decimal(++number) + *extension);
    }
    ExpectConfirmation(expected, copy, list.selectedCount, ok);
  }
  const bool applied = expectedOutcome == CommandOutcome::RereadFileList && ok;

  // The answer is scripted only where a confirmation is due; the fake refuses one left over.
  FakePlatform platform;
  if (expectedOutcome == CommandOutcome::RereadFileList) {
    platform.answers = {ok ? MessageResult::Ok : MessageResult::Cancel};
  }
  const CommandOutcome outcome = RunBatchCommand(
      BatchRequest{commonName, copy ? ApplyMode::Copy : ApplyMode::Rename, list.list, dirPath}, platform, platform);

  CheckCommandRun(outcome, expectedOutcome, platform, expected, applied, dirPath, copy, list, newNames);
  return 0;
}
