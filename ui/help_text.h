#pragma once

#include <QString>

namespace quillmark {

// The help text of the About window, lines joined by "\r\n".
QString HelpText();

}  // namespace quillmark
