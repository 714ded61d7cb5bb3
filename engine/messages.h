#pragma once

#include <string_view>

namespace quillmark {

// The texts of the engine's messages and confirmations, and the program's title, exactly as the user
// sees them (trailing blanks included). The controls' own texts are in the layout table
// (ui/model/window_layout.cpp), the progress window's in ui/model/command_progress.h, the reading
// note's in ui/model/reading_note.cpp.
inline constexpr std::u16string_view kApplicationTitle = u"Quillmark 2000";
inline constexpr std::u16string_view kConfirmTitle = u"Confirm Copy files";
inline constexpr std::u16string_view kConfirmRenamePrefix = u"You are about to rename ";
inline constexpr std::u16string_view kConfirmCopyPrefix = u"You are about to copy ";
inline constexpr std::u16string_view kConfirmSuffix = u" file(s).";
inline constexpr std::u16string_view kNothingCopied = u"No files were copied";

inline constexpr std::u16string_view kOneCharacterOnly =
    u"You can only filter one character at a time, for blank spaces type spc";
inline constexpr std::u16string_view kNoDotsAllowed = u"Invalid character. No dots allowed. Type spc for 'blankspace'";
inline constexpr std::u16string_view kSameAAndB = u"Warning: A and B are the same!";
inline constexpr std::u16string_view kChooseFilterOption = u"Please check a filter option";

inline constexpr std::u16string_view kCommonNamePlaceholder = u"Type new name here";
inline constexpr std::u16string_view kEnterCommonName = u"Please enter a name for batch rename! ";
inline constexpr std::u16string_view kUnknownExtension = u" unknown file extension ";
inline constexpr std::u16string_view kUnknownExtensionSuffix = u".unk";

}  // namespace quillmark
