// The program's command path as a process of its own, for timing against another renaming tool
// from the outside: reads a folder as the window does (listing, natural order), selects every file
// and runs the filter or the batch command through the engine and the safe file operations, every
// confirmation answered with OK. Nothing else of the window is built.
//
//   quillmark_rename_driver FOLDER filter A B [copy]   (each A before the first dot becomes B)
//   quillmark_rename_driver FOLDER batch NAME [copy]   (NAME1.ext, NAME2.ext, ...)
//
// With "copy" the files are copied under their new names instead of renamed.
// Exits 0 when the command reached its confirmation and ran, 1 otherwise.
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/batch_rename.h"
#include "engine/filter_rename.h"
#include "platform/file_ops.h"
#include "platform/folder_listing.h"
#include "platform/name_codec.h"
#include "ui/model/file_list_snapshot.h"
#include "ui/model/natural_order.h"
#include "ui/model/row_set.h"

namespace {

using namespace quillmark;

class ConfirmingPlatform final : public Platform {
 public:
  MessageResult ShowMessage(std::u16string_view, MessageButtons, std::optional<std::u16string_view>) override {
    return MessageResult::Ok;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::u16string folder = NameFromBytes(argv[1]);
  std::optional<FolderListing> listing = ListFolder(folder);
  if (!listing) return 1;
  auto names = std::make_shared<NameList>(std::move(listing->files));
  NaturalSortBuffers buffers;
  SortNaturally(*names, buffers);
  RowSet selected(names->size());
  if (!names->empty()) selected.Mark(0, names->size() - 1, true);
  const FileListSnapshot list(names, std::move(selected));
  ConfirmingPlatform platform;
  CommandOutcome outcome = CommandOutcome::Nothing;
  const ApplyMode apply = std::strcmp(argv[argc - 1], "copy") == 0 ? ApplyMode::Copy : ApplyMode::Rename;
  if (std::strcmp(argv[2], "filter") == 0 && argc >= 5) {
    const FilterRequest request{
        NameFromBytes(argv[3]), NameFromBytes(argv[4]), FilterMode::Convert, apply, list, folder};
    outcome = RunFilterCommand(request, platform, SafeFileOperations());
  } else if (std::strcmp(argv[2], "batch") == 0) {
    const BatchRequest request{NameFromBytes(argv[3]), apply, list, folder};
    outcome = RunBatchCommand(request, platform, SafeFileOperations());
  }
  return outcome == CommandOutcome::RereadFileList ? 0 : 1;
}
