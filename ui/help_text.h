#pragma once

#include <QString>

namespace quillmark {

// The About window's help text as Text1 receives it: a short help on the two renaming tasks, then
// the user agreement and some tips, lines joined by "\r\n". The blanks at the ends of the first
// lines belong to the text.
QString HelpText();

}  // namespace quillmark
