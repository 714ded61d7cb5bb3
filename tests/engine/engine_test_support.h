#pragma once

#include <string>
#include <vector>

#include "platform/path_separator.h"
#include "engine/rename_table.h"
#include "tests/fake/fake_platform.h"

#include <gtest/gtest.h>

namespace quillmark::testing {

// A file list of the given names; `selected` holds the indexes that are selected.
inline FileListEntries MakeFileList(const std::vector<std::u16string>& names, const std::vector<int>& selected) {
  std::vector<FileListEntry> entries;
  for (const std::u16string& name : names) entries.push_back({name, false});
  for (const int index : selected) entries[static_cast<std::size_t>(index)].selected = true;
  return FileListEntries(std::move(entries));
}

// A directory path in this platform's notation, without a final separator.
inline std::u16string Dir(const std::u16string& name) { return std::u16string(1, kPathSeparator) + name; }

inline std::u16string InDir(const std::u16string& dir, const std::u16string& name) {
  return dir + kPathSeparator + name;
}

// A number in decimal digits, for making many names at once. Tests that check how the program
// writes a number spell the expected digits out instead.
inline std::u16string Digits(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

inline ShownMessage Ok(const std::u16string_view text) {
  return {std::u16string(text), MessageButtons::Ok, std::nullopt};
}

inline ShownMessage Confirm(const std::u16string_view text) {
  return {std::u16string(text), MessageButtons::OkCancel, std::u16string(u"Confirm Copy files")};
}

}  // namespace quillmark::testing

namespace quillmark::testing {
inline void PrintTo(const ShownMessage& message, std::ostream* os) {
  ::testing::internal::UniversalPrint(message.text, os);
  *os << (message.buttons == MessageButtons::Ok ? " [OK]" : " [OK/Cancel]");
  if (message.title) {
    *os << " title ";
    ::testing::internal::UniversalPrint(*message.title, os);
  }
}
inline void PrintTo(const FileCall& call, std::ostream* os) {
  *os << (call.operation == FileOperation::Rename ? "rename " : "copy ");
  ::testing::internal::UniversalPrint(call.from, os);
  *os << " -> ";
  ::testing::internal::UniversalPrint(call.to, os);
}
}  // namespace quillmark::testing
