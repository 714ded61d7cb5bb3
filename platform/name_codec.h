#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Turns a file name between the bytes a POSIX file system holds and the 16-bit text the program
// shows and computes with, without losing anything: every listed file keeps a text of its own, and
// that text leads back to exactly its bytes.
//
// Well-formed UTF-8 decodes as usual. Each byte that is not part of a well-formed sequence (a name
// written in another encoding, a cut sequence, an encoded surrogate) becomes one lone surrogate
// U+DC80 to U+DCFF and turns back into the same byte. No two byte strings share a text.
std::u16string NameFromBytes(std::string_view bytes);
// The same text, written onto the end of `text`.
void AppendNameFromBytes(std::string_view bytes, std::u16string& text);

// The bytes of a name. Refuses (nullopt) a text that no name decodes to: one holding NUL, a lone
// surrogate outside U+DC80 to U+DCFF, or escaped bytes that would read back as something else, so a
// typed name can never reach a file whose listed name is a different text.
std::optional<std::string> NameToBytes(std::u16string_view text);

}  // namespace quillmark
