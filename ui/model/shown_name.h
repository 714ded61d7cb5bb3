#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// How the file list shows a name so that two names that differ show differently, as `ls -b` does:
// each byte that is not UTF-8 (escaped by the name codec) as a backslash and three octal digits,
// a control character the same way, an invisible format character (a byte-order mark, a zero-width
// or direction mark) as \u and four hex digits, a blank at the end as \040, and a backslash itself
// doubled. Everything else shows as it is. Only for showing: commands act on the name itself.
std::u16string ShownName(std::u16string_view name);

}  // namespace quillmark
