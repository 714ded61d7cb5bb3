#pragma once

#include <string>

namespace quillmark {

// The process's current folder, absolute, as the lossless text the listing gives names (on POSIX
// each byte that is not UTF-8 escaped, as NameFromBytes does; on Windows the system's own text), so
// that it leads back to exactly this folder and not to a sibling whose name decodes alike. Empty
// when it cannot be found (it was removed).
std::u16string CurrentFolder();

}  // namespace quillmark
