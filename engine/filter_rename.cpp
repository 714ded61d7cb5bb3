#include "engine/filter_rename.h"

#include "engine/messages.h"

namespace quillmark {

namespace {

// The cells a name is worked in hold at most this many characters.
constexpr std::size_t kNameCells = 999;

constexpr std::u16string_view kBlankWord = u"spc";

std::u16string BlankForWord(const std::u16string& text) { return text == kBlankWord ? std::u16string(u" ") : text; }

}  // namespace

bool FilterBoxAccepts(const std::u16string& text) { return text.size() < 2 || text == u"sp" || text == kBlankWord; }

FilterBoxVerdict CheckFilterBox(const std::u16string& text, Platform& platform) {
  if (FilterBoxAccepts(text)) return FilterBoxVerdict::Keep;
  platform.ShowMessage(kOneCharacterOnly, MessageButtons::Ok);
  return FilterBoxVerdict::Empty;
}

std::u16string FilterName(const std::u16string& oldName, const std::u16string& a, const std::u16string& b,
                          FilterMode mode) {
  // Such a name cannot exist on the file systems we run on; leaving it whole is safer than
  // converting only its first part.
  if (oldName.size() > kNameCells) return oldName;
  // Only a one-character A can match anything.
  if (a.size() != 1) return oldName;

  const char16_t wanted = a.front();
  std::u16string result;
  result.reserve(oldName.size());
  bool dotSeen = false;
  for (const char16_t character : oldName) {
    if (character == u'.') dotSeen = true;
    if (!dotSeen && character == wanted) {
      if (mode == FilterMode::Convert) result += b;
    } else {
      result += character;
    }
  }
  return result;
}

CommandOutcome RunFilterCommand(const FilterRequest& request, Platform& platform, FileOperations& files) {
  if (request.chrA == u"." || request.chrB == u".") {
    platform.ShowMessage(kNoDotsAllowed, MessageButtons::Ok);
    return CommandOutcome::EmptyFilterBoxes;
  }

  const std::u16string a = BlankForWord(request.chrA);
  // Without a chosen option B stays unset, which equals only an empty A.
  std::optional<std::u16string> b;
  if (request.mode == FilterMode::Convert) b = BlankForWord(request.chrB);
  if (request.mode == FilterMode::Delete) b = std::u16string();

  if (b ? a == *b : a.empty()) {
    platform.ShowMessage(kSameAAndB, MessageButtons::Ok);
  }

  RenameTable table;
  CollectSelection(table, request.fileList, request.dirPath);

  if (!request.mode) {
    platform.ShowMessage(kChooseFilterOption, MessageButtons::Ok);
    return CommandOutcome::Nothing;
  }

  const int last = table.filledCount();
  for (int n = 1; n <= last; ++n) {
    RenameEntry& entry = table.entry(n);
    entry.newName = FilterName(entry.oldName, a, *b, *request.mode);
  }

  ApplyTable(table, request.apply, platform, files);
  return CommandOutcome::RereadFileList;
}

}  // namespace quillmark
