#include "ui/help_text.h"

namespace quillmark {

QString HelpText() { return QString(); }

}  // namespace quillmark
