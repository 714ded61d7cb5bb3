/*
 * Builds the About window's help text from a fixed table of UTF-16 lines, held as string views so
 * nothing is copied until the text is asked for. HelpText joins the table in order into one
 * QString, with a CR LF pair between entries, keeping each entry's characters exactly as written,
 * including its blanks.
 */
#include "ui/help_text.h"

#include <string_view>

namespace quillmark {

namespace {

// The opening help keeps its original line breaks and trailing blanks, so each of its lines is one
// entry, written as a literal so that no editor or formatter trims the blanks. The notes after it
// are whole paragraphs that Text1 wraps to its width.
constexpr std::u16string_view kHelpLines[] = {
    u"The Quillmark 2000 is a simple",
    u"file naming utility. It is can perform two ",
    u"types of renaming tasks: Filter Renaming ",
    u"and Batch Renaming ",
    u"               ",
    u"1) Filter Rename:",
    u"The filter option allows you to convert a ",
    u"single character (A)  in the name of file ",
    u"to  another character (B)  or delete that ",
    u"character (A) from the files name. You ",
    u"can only enter a single character at a ",
    u"time except for blank spaces which can ",
    u"be represented as 'spc'    ",
    u"                     ",
    u"2) Batch Rename:                                  ",
    u"This feature allows you select several ",
    u"files and give them a common name ",
    u"plus a incremented number.   ",
    u"-------------------------------------------------",
    u"",
    u"            User Agreement",
    u"",
    u"Quillmark 2000 is free: you may use it, copy it and pass it on to friends, at home or at "
    u"work. There is nothing to pay and nothing to register.",
    u"",
    u"Quillmark 2000 changes the names of your files, and a renaming cannot be undone from within "
    u"the program. It comes as it is, without any warranty; its makers are not liable for files "
    u"that end up lost, misnamed or damaged. Try a task on a few spare files first, or tick "
    u"\"Rename To Copy\" to keep your originals as they are.",
    u"",
    u"By using Quillmark 2000 you accept this agreement. If you do not accept it, please close the "
    u"program and delete it.",
    u"",
    u"            Tips",
    u"",
    u"- Choose the drive, open the folder with a double-click, then click each file you want in "
    u"the file list. A second click on a file deselects it.",
    u"- No file is touched until you answer OK to the question that counts the files.",
    u"- Filter Rename changes only the part of a name before its first dot, so extensions are "
    u"safe. Type spc into a box for a blank, and choose Delete A to remove a character.",
    u"- Upper and lower case differ: with a small a as A, every capital A is left alone.",
    u"- A dot cannot be filtered: a dot in either box stops the task and empties both boxes.",
    u"- Batch Rename numbers the files 1, 2, 3 in the order of the file list and keeps each "
    u"file's own extension. A file without an extension of two to four characters gets .unk, "
    u"after a message that names it.",
    u"- Tick \"Rename To Copy\" to have each file copied under its new name instead; the "
    u"originals stay.",
    u"- Click \"Refresh \" to see files that other programs have added, removed or renamed.",
    u"",
    u"Happy renaming!",
};

}  // namespace

// Builds a new string on each call by walking kHelpLines once. An empty table would give an empty
// string.
QString HelpText() {
  QString text;
  // Tracks whether anything has been written yet, so the separator goes between entries and never
  // before the first.
  bool first = true;
  for (const std::u16string_view line : kHelpLines) {
    // The separator goes before each entry except the first, so the text ends without a trailing
    // CR LF. For example, entries "a", "", "b" give "a\r\n\r\nb": an empty entry becomes a blank
    // line between paragraphs.
    if (!first) text += u"\r\n";
    // Appends the entry's UTF-16 units unchanged, so the trailing blanks of the opening lines stay
    // in the text.
    text += QStringView(line);
    first = false;
  }
  return text;
}

}  // namespace quillmark
